#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh                 the normal build in build/
#   BMD_SANITIZE=1 scripts/test.sh  the same with ASan and UBSan in build-asan/
# Extra arguments go to ctest (for example -R SettingsStore).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build_dir=build
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${BMD_SANITIZE:-0}" = 1 ]; then
  build_dir=build-asan
  cmake_args+=(-DBMD_SANITIZE=ON -DBMD_BUILD_BENCH=OFF)
  # Leak detection is off: Qt's and GStreamer's plugin loaders keep process-lifetime
  # allocations that LeakSanitizer reports as leaks; address and UB checks stay on.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake -S . -B "$build_dir" "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

source scripts/test-services.sh
start_test_services
trap stop_test_services EXIT

ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"
