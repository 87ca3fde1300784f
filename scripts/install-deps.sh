#!/usr/bin/env bash
# Installs the Debian packages vek needs to build, play and test.
# Idempotent and quiet when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-mixer1.2-dev
  libgtest-dev googletest
  libvorbis-dev libfreetype-dev fonts-dejavu-core libpng-dev
)
# Extra packages for the Windows plug-ins' cross build and tests.
PLUGIN_PACKAGES=()

missing=()
for p in "${PACKAGES[@]}" "${PLUGIN_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
    --no-install-recommends "${missing[@]}" >/dev/null
fi
