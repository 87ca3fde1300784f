#!/usr/bin/env bash
# The browser build's tests, run by the native build's CTest:
#   web_test.sh build  BUILD_DIR WEB_DIR   builds the page and vek-replay for
#                                          node from BUILD_DIR's game folder
#   web_test.sh replay BUILD_DIR WEB_DIR   every shipped solution played by
#                                          vek-replay in node and natively:
#                                          the same result line, status and
#                                          replay file
#   web_test.sh page   BUILD_DIR WEB_DIR   the page in Chromium (page_test.js);
#                                          its screenshots go to WEB_DIR/shots
# Exits 77 (the test is skipped) where Emscripten, Chromium or puppeteer-core
# cannot be had on this machine.
set -euo pipefail
cd "$(dirname "$0")/../.."
skip() { echo "SKIPPED: $*"; exit 77; }
[ $# -eq 3 ] || { echo "usage: web_test.sh build|replay|page BUILD_DIR WEB_DIR" >&2; exit 2; }
step=$1 build=$(realpath -m "$2") web=$(realpath -m "$3")

case $step in
build)
  command -v emcc >/dev/null || skip "Emscripten is not installed"
  BUILD_DIR=$build WEB_DIR=$web JOBS=${JOBS:-$(nproc)} bash scripts/web.sh page
  ;;

replay)
  [ -f "$web/vek-replay.js" ] || skip "no vek-replay for node in $web"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  count=0 differ=0
  for script in content/solutions/*/*.txt; do
    set=$(basename "$(dirname "$script")") stage=$(basename "$script" .txt)
    args=(--dir "$build/game" --set "$set" --stage "$stage")
    native=0 node=0
    "$build/vek-replay" "${args[@]}" --write-replay "$work/native.dat" "$script" \
      >"$work/native.txt" 2>&1 || native=$?
    node "$web/vek-replay.js" "${args[@]}" --write-replay "$work/node.dat" "$script" \
      >"$work/node.txt" 2>&1 || node=$?
    count=$((count + 1))
    if [ "$native" != "$node" ] || ! cmp -s "$work/native.txt" "$work/node.txt" ||
        ! cmp -s "$work/native.dat" "$work/node.dat"; then
      differ=$((differ + 1))
      echo "set $set stage $stage: native (status $native): $(cat "$work/native.txt")"
      echo "set $set stage $stage: node   (status $node): $(cat "$work/node.txt")"
    fi
    rm -f "$work"/*.dat
  done
  echo "$count solutions, $differ played differently in node"
  [ "$count" -gt 0 ] && [ "$differ" -eq 0 ]
  ;;

page)
  [ -f "$web/page/index.html" ] || skip "no page in $web"
  chromium=/usr/lib/chromium/chromium
  [ -x "$chromium" ] || skip "Chromium is not installed"
  command -v npm >/dev/null || skip "npm is not installed"
  # puppeteer-core drives the installed Chromium (plain puppeteer would
  # download a browser of its own); version 24 still runs on node 20.
  modules=$web/test-node
  if [ ! -f "$modules/node_modules/puppeteer-core/package.json" ]; then
    npm install --prefix "$modules" --no-save --no-audit --no-fund --loglevel=error \
      puppeteer-core@24 >/dev/null || skip "puppeteer-core could not be installed from npm"
  fi
  log=$(mktemp)
  node web/serve.js "$web/page" --port 0 >"$log" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$log"' EXIT
  for _ in $(seq 100); do
    grep -q "http://" "$log" && break
    sleep 0.1
  done
  url=$(grep -o "http://127.0.0.1:[0-9]*/" "$log") || { cat "$log"; exit 1; }
  VEK_PUPPETEER=$modules/node_modules/puppeteer-core VEK_CHROMIUM=$chromium \
    node tests/web/page_test.js "$url" "$web/shots" "$build/game"
  ;;

*)
  echo "usage: web_test.sh build|replay|page BUILD_DIR WEB_DIR" >&2
  exit 2
  ;;
esac
