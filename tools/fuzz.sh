#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a while (default 20 s
# each) on seed corpora from content/ and the tests: the scene loader with the game's registry,
# the preference file and the console's script reader. Usage: tools/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_loader fuzz_prefs fuzz_script)
dir=build-fuzz
# clang 14 cannot emit UBSan's function-type check together with libFuzzer's coverage tables for
# some functions ("Cannot represent a difference across sections"), so that one check is off here;
# the sanitizer test build keeps it. Line tables are all a finding's stack needs, and far cheaper
# to build than full debug information.
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMK_FUZZ=ON -DMK_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log" >&2; exit 1; }
fi
cmake --build "$dir" --target "${targets[@]}" -- -j"${MK_JOBS:-$(nproc)}"

seed() {  # seed TARGET CORPUS: the files a run starts from
  case $1 in
    fuzz_loader) cp content/scenes/*.json "$2/"; find content/templates -name '*.json' -exec cp {} "$2/" \; ;;
    fuzz_prefs) printf 'marksman-prefs 1\ni LEVEL_Sniper 3\nf sens 3f400000\ns name sniper\nend 3 00000000\n' >"$2/prefs" ;;
    fuzz_script) printf 'wait 4\npress play\nbuttons\nscreen\nstatus\nexpect status gameStatus == BEGIN\nlog 3\nquit\n' >"$2/menu"
                 printf 'frames 2\ntap 10 10\ndrag 0 0 100 100 0.1\nkey space\nprefs\nsetpref K 3\ntimescale 0.5\n' >"$2/input" ;;
  esac
}
export ASAN_OPTIONS=detect_leaks=1
for t in "${targets[@]}"; do
  corpus="$dir/corpus-$t"
  mkdir -p "$corpus" "$dir/artifacts"
  seed "$t" "$corpus"
  echo "==> fuzzing $t for ${seconds}s"
  "$dir/tests/fuzz/$t" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$dir/artifacts/$t-" -print_final_stats=1 "$corpus" 2>&1 | tail -n 8
done
