#!/usr/bin/env bash
# Installs what is needed, builds everything and starts the game from its folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --game
bash scripts/build.sh
cd build/game
exec ./vek
