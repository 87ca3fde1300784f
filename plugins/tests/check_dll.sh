#!/usr/bin/env bash
# Shows a DLL's export table and imports, and checks them: exactly the given
# names exported, undecorated (no leading underscore, no @N), and imports only
# from KERNEL32, USER32 and msvcrt.
#   check_dll.sh OBJDUMP DLL EXPORT...
set -euo pipefail
objdump=$1 dll=$2
shift 2
dump=$("$objdump" -p "$dll")

# Export rows of the name pointer table look like "[   0] +base[   1] 0000 InquireFunction".
exports=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^[[:space:]]*\[ *[0-9]*\].*[[:space:]]\([^[:space:]]*\)$/\1/p' | sort)
imports=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -f)
echo "$(basename "$dll") exports: $(echo $exports)"
echo "$(basename "$dll") imports: $(echo $imports)"

want=$(printf '%s\n' "$@" | sort)
status=0
if [ "$exports" != "$want" ]; then
  echo "FAILED: expected exports: $(echo $want)"
  status=1
fi
for dll_name in $imports; do
  case "${dll_name,,}" in
    kernel32.dll | user32.dll | msvcrt.dll) ;;
    *) echo "FAILED: imports $dll_name"; status=1 ;;
  esac
done
[ -n "$imports" ] || { echo "FAILED: no import table found"; status=1; }
exit $status
