#!/usr/bin/env bash
# Installs the Debian packages vek needs to build, play and test.
# Idempotent and quiet when everything is already there. With --game only what
# building and playing the game needs (no cross toolchain, no wine); with
# --web that and Emscripten, for the page (scripts/web.sh).
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-mixer1.2-dev
  libgtest-dev googletest clang
  libvorbis-dev libfreetype-dev fonts-dejavu-core libpng-dev
)
# For the tests only: the real window under a virtual X server driven by
# xdotool, the package's menu entry check, the benchmarks, and callgrind for
# the instruction budgets.
TEST_PACKAGES=(xvfb xdotool x11-utils desktop-file-utils libbenchmark-dev valgrind)
# Extra packages for the Windows plug-ins' cross build and tests.
PLUGIN_PACKAGES=(gcc-mingw-w64-i686-win32 g++-mingw-w64-i686-win32)
# Wine runs the plug-ins' test against the real 32-bit DLLs, through qemu-user
# where the kernel refuses 32-bit programs. Best effort: without it only that
# test is skipped.
PLUGIN_WINE_PACKAGES=(wine wine64 wine32:i386 qemu-user-static)
# The page: Emscripten builds it, its tests drive Chromium. Best effort in the
# test command: without them the web tests are skipped.
WEB_PACKAGES=(emscripten)
WEB_TEST_PACKAGES=(chromium)

# The determinism check's 32-bit build: the multilib compiler and Debian's
# i386 SDL, SDL_mixer and libpng libraries (the amd64 headers serve both).
# Best effort: without them that build is reported as skipped.
MATRIX_PACKAGES=(g++-multilib libsdl1.2debian:i386 libsdl-mixer1.2:i386 libpng16-16:i386)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
updated=no

# Installs those of the given packages that are missing.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "installing: ${missing[*]}"
  if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
    updated=no
  fi
  if [ $updated = no ]; then
    $SUDO apt-get update -qq
    updated=yes
  fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
    --no-install-recommends "${missing[@]}" >/dev/null
}

if [ "${1:-}" = "--game" ]; then
  install_missing "${PACKAGES[@]}"
  exit 0
fi
if [ "${1:-}" = "--web" ]; then
  install_missing "${PACKAGES[@]}" "${WEB_PACKAGES[@]}"
  exit 0
fi
install_missing "${PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${PLUGIN_PACKAGES[@]}"
install_missing "${PLUGIN_WINE_PACKAGES[@]}" || echo "wine could not be installed: the plug-ins' wine test will be skipped"
install_missing "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" ||
  echo "emscripten or chromium could not be installed: the web tests will be skipped"
install_missing "${MATRIX_PACKAGES[@]}" ||
  echo "the 32-bit libraries could not be installed: the i686 replay build will be skipped"
