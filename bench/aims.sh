#!/usr/bin/env bash
# Every performance aim with its figure, in one table: builds the release benches in build/
# (or --build DIR), then runs each aim's bench several times and prints, per aim, the median and
# the range over the runs, the aim's value and whether it is met. Headless benches are pinned to
# the core that is idlest just before each run; the ones that draw with Mesa's software renderer
# run unpinned (its threads need several cores). The load average is printed before every bench.
#
#   bench/aims.sh            3 runs of each, 7 start-up rounds (about 4 minutes)
#   bench/aims.sh --quick    1 run of each, 3 start-up rounds (about 1.5 minutes)
#   bench/aims.sh --runs N   N runs of each (start-up: 2N + 1 rounds)
#   bench/aims.sh --cpu N    pin to core N instead of the idlest one
#   bench/aims.sh --only 1,4 only those aims (1-5; keep: the figures that met theirs before)
#
# Not part of CI: it times things, and the figures are only as quiet as the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh

dir=build
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) dir=$2; shift 2 ;;
    -h | --help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) args+=("$1"); shift ;;  # for bench/aims.py, which checks them
  esac
done

benches=(bench_soldiers bench_physics bench_startup bench_bare_window bench_mission bench_render
  bench_shot bench_scene_load bench_sniper_load)
mk_ensure_deps
mk_configure "$dir"
if ! grep -q '^MK_BENCH:BOOL=ON' "$dir/CMakeCache.txt"; then
  echo "aims.sh: $dir is configured without the benches (MK_BENCH=OFF)" >&2
  exit 1
fi
echo "==> building the benches in $dir" >&2
cmake --build "$dir" --target "${benches[@]}" -- -j"${MK_JOBS:-$(nproc)}" >&2

# Start-up and the mission view are drawn: they need a display (a virtual one when there is none).
mk_virtual_display -screen 0 1920x1080x24 >&2
python3 bench/aims.py --bin "$dir/bench" ${args[@]+"${args[@]}"}
