#!/usr/bin/env bash
# check.sh: `make arm-check`. Cross-builds the headless program (no window) and the test suite for
# Debian armhf and runs the suite under qemu's user-mode emulator, the corpus of playthroughs
# among it (tests/corpus); then builds the headless program for Debian armel with the handheld's
# processor flags (cmake/toolchains/armel.cmake) and plays the corpus on qemu's ARM11 MPCore.
# Everything goes into build-arm/. JOBS (default: the processor count) builds and tests side by side.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${JOBS:-$(nproc)}
out=build-arm
configure=(-DCMAKE_BUILD_TYPE=Release -DTESSERAVOLTIX_WINDOW=OFF)

echo "arm-check: armhf, the headless program and the suite"
cmake -S . -B "$out/armhf" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armhf.cmake "${configure[@]}" \
  -DTESSERAVOLTIX_TESTS=ON >/dev/null
cmake --build "$out/armhf" -j "$jobs" >"$out/armhf-build.log" 2>&1 || { tail -50 "$out/armhf-build.log"; exit 1; }
# Left to the native suite: the page's build and its browser tests, which build the page and start
# the native program.
TESSERAVOLTIX_ARM_EMULATOR=qemu-arm ctest --test-dir "$out/armhf" --output-on-failure -j "$jobs" \
  -E '^web\.(page|browser)'
tools/skipped-tests.sh "$out/armhf"

echo "arm-check: armel for the handheld's processor, the corpus on an ARM11 MPCore"
tools/arm/armel-sysroot.sh "$out/armel-sysroot"
cmake -S . -B "$out/armel" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armel.cmake \
  -DTESSERAVOLTIX_ARMEL_SYSROOT="$PWD/$out/armel-sysroot" "${configure[@]}" -DTESSERAVOLTIX_TESTS=OFF >/dev/null
cmake --build "$out/armel" -j "$jobs" --target TESSERAVOLTIX_2DS >"$out/armel-build.log" 2>&1 ||
  { tail -50 "$out/armel-build.log"; exit 1; }
status=0
for script in tests/corpus/*.script; do
  TESSERAVOLTIX_ARM_EMULATOR="qemu-arm -cpu arm11mpcore -L /usr/arm-linux-gnueabi" \
    tests/corpus/check.sh "$(basename "$script" .script)" "$out/armel/TESSERAVOLTIX_2DS" || status=1
done
[[ $status -eq 0 ]] && echo "arm-check: passed (armhf suite under qemu, corpus equal on armhf and on armel arm11mpcore)"
exit "$status"
