#!/usr/bin/env bash
# Runs a 32-bit Windows program under wine in its own prefix, with wine's
# null graphics driver so that dialogs work without a display.
#   run_under_wine.sh PREFIX PROGRAM ARG...
# Exits 77 (the test is skipped) when wine cannot run 32-bit programs here.
set -uo pipefail
prefix=$1 program=$2
shift 2

skip() { echo "SKIPPED: $*"; exit 77; }
command -v wine >/dev/null || skip "wine is not installed"
loader32=/usr/lib/wine/wine
[ -x "$loader32" ] || skip "wine32 is not installed"

# Some kernels refuse 32-bit executables; qemu-user then runs wine's 32-bit
# half. Without a reserved address range every 32-bit start takes minutes.
export QEMU_RESERVED_VA=0x7fff0000
if ! "$loader32" --version >/dev/null 2>&1; then
  bash "$(dirname "$0")/../../scripts/enable-i386-binfmt.sh" ||
    skip "this machine cannot run 32-bit programs"
  "$loader32" --version >/dev/null 2>&1 || skip "wine's 32-bit loader does not start"
fi

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/.vek-ready" ]; then
  started=$(date +%s)
  rm -rf "$prefix"
  wine wineboot --init >/dev/null 2>&1 &&
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 &&
    wineserver -w || { echo "FAILED: could not make the wine prefix"; exit 1; }
  touch "$prefix/.vek-ready"
  echo "wine prefix made in $(( $(date +%s) - started )) s"
fi

# The last argument is the program's scratch folder, made fresh. Paths are
# handed to the program in Windows form, on drive Z:, wine's view of /.
scratch=${!#}
rm -rf "$scratch" && mkdir -p "$scratch"
args=()
for arg in "$@"; do
  if [[ $arg == /* ]]; then arg="Z:${arg//\//\\}"; fi
  args+=("$arg")
done
started=$(date +%s)
wine "$program" "${args[@]}"
status=$?
wineserver -w
echo "wine run took $(( $(date +%s) - started )) s"
exit $status
