#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test three times: a
# normal build, a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (both of the desktop platform, with the real window under Xvfb and the
# .deb), and an optimised clang build of the console platform (replays must
# play the same in every build). The normal build's tests also build the page
# with Emscripten (build-web), play every solution with vek-replay in node and
# play the page in Chromium.
# Between the two, the Windows plug-ins are cross-built as 32-bit DLLs, their
# export tables checked, and the DLLs tested under wine. Then the reliability
# checks: every reader of a file fuzzed for FUZZ_SECONDS (20) each, the
# same replay results from every build this machine can make, and a soak of
# SOAK_ROUNDS (10) rounds of the fifty stages under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
JOBS=${JOBS:-$(nproc)}

echo "== normal build (and the page)"
BUILD_DIR=build bash scripts/build.sh -DVEK_WEB_TESTS=ON
ctest --test-dir build --output-on-failure -j "$JOBS"

echo "== instruction budgets (callgrind, bench/measure.sh)"
bash bench/measure.sh --check --quick build

echo "== Windows plug-ins: 32-bit DLLs, their exports and imports, the DLLs under wine"
cmake -S plugins -B build-win32 -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/plugins/cmake/mingw-i686.cmake" >/dev/null
cmake --build build-win32 -j "$JOBS"
ctest --test-dir build-win32 -V |
  sed -n -e '/^[0-9]*: \(Test command\|Working Directory\|Test timeout\)/d' -e 's/^[0-9]*: //p' \
    -e '/Test *#\|tests passed/p'

echo "== sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)"
BUILD_DIR=build-asan BUILD_TYPE=Debug bash scripts/build.sh -DVEK_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS"

echo "== clang build (-O2), console platform"
CC=clang CXX=clang++ BUILD_DIR=build-clang BUILD_TYPE=Release bash scripts/build.sh \
  -DVEK_PLATFORM=console -DVEK_PROBE_SMOKE=ON
ctest --test-dir build-clang --output-on-failure -j "$JOBS"

echo "== fuzzing: every reader of a file, ${FUZZ_SECONDS:-20} s each (libFuzzer, ASan, UBSan)"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"

echo "== one replay result on every build"
# The page's vek-replay for node joins the builds where the browser build made it.
node_runner=()
if [ -f build-web/vek-replay.js ] && command -v node >/dev/null; then
  node_runner=(--runner "node=node $PWD/build-web/vek-replay.js")
fi
bash scripts/determinism.sh "${node_runner[@]}"

echo "== soak: the fifty stages from the title's Replay item, ${SOAK_ROUNDS:-10} rounds (sanitizer build)"
bash scripts/soak.sh "${SOAK_ROUNDS:-10}"

echo "reliability: fuzzing, determinism and soak passed"
