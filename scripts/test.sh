#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: a normal
# build, and a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
JOBS=${JOBS:-$(nproc)}

echo "== normal build"
BUILD_DIR=build bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$JOBS"

echo "== sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)"
BUILD_DIR=build-asan BUILD_TYPE=Debug bash scripts/build.sh -DVEK_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS"
