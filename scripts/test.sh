#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh                 the normal build in build/
#   BMD_SANITIZE=1 scripts/test.sh  the same with ASan and UBSan in build-asan/
# Extra arguments go to ctest (for example -R SettingsStore).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# Line tables only (-g1): back traces keep file and line, and the build takes far less
# time than with full debug information. Benchmarks are not built here: no test runs
# them (configure with -DBMD_BUILD_BENCH=ON, the default of a plain cmake, for them).
build_dir=build
opt=-O2
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBMD_BUILD_BENCH=OFF)
if [ "${BMD_SANITIZE:-0}" = 1 ]; then
  build_dir=build-asan
  opt=-O1
  cmake_args+=(-DBMD_SANITIZE=ON)
  # Leak detection is off: Qt's and GStreamer's plugin loaders keep process-lifetime
  # allocations that LeakSanitizer reports as leaks; address and UB checks stay on.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake_args+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$opt -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$opt -g1 -DNDEBUG")
cmake -S . -B "$build_dir" "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

source scripts/test-services.sh
start_test_services
trap stop_test_services EXIT

# A test that fails is run once more, and fails the run only if it fails again. Tests of
# real playback wait on what reaches the screen and the sound server; on a starved
# two-core machine a few of them (VideoCD menus after an item change, DVD jumps) still
# miss a deadline now and then, and the project's notes name them. A fault that shows
# every time still fails the run.
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@"
