#!/usr/bin/env bash
# The code that crosses threads under ThreadSanitizer: the ad networks (the mobile network's
# callback thread and the reward handed to the loop), the main-thread queue, and the scene loads
# prepared on a worker with the loading screen that shows them. Only those test files are built
# (their own binaries, see mk_tsan_test), in build-tsan/, with line tables for the reports' stacks
# rather than full debug information, to keep CI short.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
mk_ensure_deps

dir=build-tsan
if [ ! -f "$dir/build.ninja" ]; then
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER="$MK_CC" \
    -DCMAKE_CXX_COMPILER="$MK_CXX" -DMK_TSAN=ON -DMK_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log" >&2; exit 1; }
fi
echo "==> building $dir (ads, main-thread queue, scene load and loading screen tests)"
cmake --build "$dir" --target ads_tests core_tsan_tests loading_tsan_tests -- -j"${MK_JOBS:-$(nproc)}"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
echo "==> running them under ThreadSanitizer"
"$dir/tests/engine/ads/ads_tests"
"$dir/tests/engine/core/core_tsan_tests"
"$dir/tests/game/mission/loading_tsan_tests"
