#!/usr/bin/env bash
# vek in the browser:
#   bash scripts/web.sh                    install what is needed, build the page
#                                          into build-web/page/
#   bash scripts/web.sh serve [--port N]   serve it at http://127.0.0.1:8080/
#                                          (this machine only; Ctrl+C stops it)
#   bash scripts/web.sh page               only build the page, from a native
#                                          game folder that is already built
# The page packs the content of the native build's game folder (build/game),
# which is built first (the content only); both builds are incremental.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
WEB_DIR=${WEB_DIR:-build-web}
JOBS=${JOBS:-$(nproc)}

if [ "${1:-}" = "serve" ]; then
  shift
  if [ ! -f "$WEB_DIR/page/index.html" ]; then
    echo "vek: no page in $WEB_DIR/page: build it first with bash scripts/web.sh" >&2
    exit 1
  fi
  exec node web/serve.js "$WEB_DIR/page" "$@"
fi

if [ "${1:-}" != "page" ]; then
  bash scripts/install-deps.sh --web
  TARGETS="vek-content" BUILD_DIR="$BUILD_DIR" bash scripts/build.sh
fi
cmake -S . -B "$WEB_DIR" -DCMAKE_TOOLCHAIN_FILE="$PWD/web/toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVEK_CONTENT_DIR="$(realpath -m "$BUILD_DIR/game")" >/dev/null
cmake --build "$WEB_DIR" -j "$JOBS"
echo "the page is in $WEB_DIR/page; serve it with: bash scripts/web.sh serve"
