#!/bin/sh
# run.sh PROGRAM [ARGUMENT...]: runs the program, an ARM executable through the emulator that
# TESSERAVOLTIX_ARM_EMULATOR names where one is named (say "qemu-arm -cpu arm11mpcore -L
# /usr/arm-linux-gnueabi"; its words are split at spaces), as the suite's child processes do:
# these machines cannot run one by themselves. The exit status is the program's.
is_arm_elf() {
  [ "$(od -An -c -j1 -N3 "$1" 2>/dev/null | tr -d ' ')" = "ELF" ] &&
    [ "$(od -An -tu1 -j18 -N1 "$1" | tr -d ' ')" = 40 ]
}
if [ -n "${TESSERAVOLTIX_ARM_EMULATOR:-}" ] && is_arm_elf "$1"; then
  exec $TESSERAVOLTIX_ARM_EMULATOR "$@"
fi
exec "$@"
