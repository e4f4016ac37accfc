#!/usr/bin/env bash
# Builds the scene loader's libFuzzer target with clang in build-fuzz and runs it for a while
# (default 60 s) on a seed corpus made from content/. Usage: tools/fuzz_loader.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
dir=build-fuzz
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DMK_FUZZ=ON -DMK_BENCH=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
    >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log" >&2; exit 1; }
fi
cmake --build "$dir" --target fuzz_loader -- -j"${MK_JOBS:-$(nproc)}"
corpus="$dir/fuzz-corpus"
mkdir -p "$corpus" "$dir/fuzz-artifacts"
cp content/scenes/*.json "$corpus/" 2>/dev/null || true
cp content/templates/*.json "$corpus/" 2>/dev/null || true
echo "==> fuzzing the loader for ${seconds}s"
"$dir/tests/engine/data/fuzz_loader" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$dir/fuzz-artifacts/" -print_final_stats=1 "$corpus" 2>&1 | tail -n 15
