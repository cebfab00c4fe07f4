#!/usr/bin/env bash
# make fuzz: builds the libFuzzer targets with clang in build-fuzz/ and runs each of them, side by
# side, for FUZZ_SECONDS (default 60) from the seed corpus in fuzz/corpus/TARGET/. New inputs go
# to build-fuzz/fuzz/corpus/TARGET/, crashes to build-fuzz/fuzz/crashes/TARGET/.
# Without clang and libFuzzer it says so and stops without failing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
targets=(input_script progress_file player_files)

libfuzzer_works() {
  command -v clang++ >/dev/null 2>&1 || return 1
  local probe
  probe=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1
  local works=$?
  rm -rf "$probe"
  return $works
}

if ! libfuzzer_works; then
  echo "fuzz: skipped: clang++ with libFuzzer is not available (Debian packages clang and libclang-rt-14-dev)"
  exit 0
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DTESSERAVOLTIX_SANITIZE=ON -DTESSERAVOLTIX_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_targets

pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/fuzz/corpus/$target" "$build/fuzz/crashes/$target"
  echo "fuzz: $target for $seconds s"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/fuzz/crashes/$target/" "$build/fuzz/corpus/$target" "fuzz/corpus/$target" \
    >"$build/fuzz/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for n in "${!targets[@]}"; do
  target=${targets[$n]}
  if wait "${pids[$n]}"; then
    echo "fuzz: $target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz/$target.log" | grep -o '[0-9]*$') runs, nothing found"
  else
    failed=1
    echo "fuzz: $target FOUND A PROBLEM; the end of $build/fuzz/$target.log:"
    tail -n 40 "$build/fuzz/$target.log"
    for crash in "$build/fuzz/crashes/$target"/*; do
      [[ -e "$crash" ]] || continue
      echo "fuzz: replay: $build/fuzz/fuzz_$target $crash"
      echo "fuzz: once fixed, keep it as a regression test: cp $crash fuzz/regressions/$target/"
    done
  fi
done
exit $failed
