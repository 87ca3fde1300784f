#!/usr/bin/env bash
# Lets this machine run 32-bit x86 programs through qemu-user when its kernel
# refuses them ("Exec format error"): registers qemu-i386-static for i386 ELF
# files with binfmt_misc. Needs root and the qemu-user-static package.
set -euo pipefail
qemu=/usr/bin/qemu-i386-static
binfmt=/proc/sys/fs/binfmt_misc
[ -x "$qemu" ] || { echo "qemu-user-static is not installed"; exit 1; }
[ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
[ -e "$binfmt/qemu-i386" ] && exit 0
# i386 ELF executables and shared objects (e_type 2 or 3, e_machine 3).
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
printf '%s' ":qemu-i386:M::$magic:$mask:$qemu:F" > "$binfmt/register"
