#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS]     (default 60 per target; BMD_FUZZ_SECONDS also works)
# Seeds come from fuzz/corpus/<target>/ and the built-in jacket texts; new inputs are kept
# in build-fuzz/corpus/, never in the repository. A crash fails the script and leaves
# its input in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-${BMD_FUZZ_SECONDS:-60}}"
build=build-fuzz
cxx="$(command -v clang++-14 || command -v clang++ || true)"
if [ -z "$cxx" ]; then
  echo "fuzz.sh: clang++ is missing (scripts/install-deps.sh installs clang-14)" >&2
  exit 1
fi
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
ninja -C "$build" jacket_text_fuzzer dib_reader_fuzzer vcd_psd_fuzzer cc_user_data_fuzzer

mkdir -p "$build/artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}:allocator_may_return_null=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
status=0
for target in jacket_text_fuzzer dib_reader_fuzzer vcd_psd_fuzzer cc_user_data_fuzzer; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  seeds="fuzz/corpus/${target%_fuzzer}"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  if [ "$target" = jacket_text_fuzzer ]; then
    cp -n res/jackets/IDR_* "$corpus"/ 2>/dev/null || true
  fi
  echo "== $target for ${seconds} s"
  if ! "$build/$target" "$corpus" -max_total_time="$seconds" -max_len=16384 \
      -rss_limit_mb=2560 -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" 2>"$build/$target.log"; then
    tail -60 "$build/$target.log" >&2
    echo "fuzz.sh: $target failed; see $build/$target.log and $build/artifacts/" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$build/$target.log" || true
  fi
done
exit $status
