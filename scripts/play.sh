#!/usr/bin/env bash
# Installs what is needed, builds the game and its content (not the tests) and
# starts it from its folder; arguments go to the game (vek --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --game
TARGETS="vek vek-content" bash scripts/build.sh
exec build/game/vek "$@"
