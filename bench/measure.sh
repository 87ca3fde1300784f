#!/usr/bin/env bash
# Measures every bench scene: instructions per frame of the game thread under
# callgrind (the difference of two run lengths, so start-up and the way to the
# scene cancel), unpaced speed as a multiple of real time (62.5 frames a
# second), peak RSS and the time to the first frame.
#   bash bench/measure.sh [--check] [--quick] [BUILD_DIR]
# --check: exit 1 when a scene is over its instruction budget (the test command
#          runs it so); --quick: instructions only (no timing runs).
# Scenes: stage fixtures in bench/stages/ played with bench/scripts/NAME.txt
# (frames of play), and runner scripts in bench/scripts/ played by the whole
# program from start-up.
set -euo pipefail
cd "$(dirname "$0")/.."
CHECK=0 QUICK=0
while [ $# -gt 0 ]; do
  case "$1" in
    --check) CHECK=1 ;;
    --quick) QUICK=1 ;;
    *) break ;;
  esac
  shift
done
BUILD=$(realpath "${1:-build}")
BENCH=$BUILD/bench/vek-bench
GAME=$BUILD/game
[ -x "$BENCH" ] || { echo "build first: $BENCH is missing" >&2; exit 2; }
command -v valgrind > /dev/null || { echo "valgrind is missing" >&2; exit 2; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# name, how it runs (stage: drawn fixture; logic: fixture undrawn; game: the
# program from start-up; seen: the same with the ending seen), fixture or
# script, the two frame counts of the instruction count, the last frame of the
# timing runs, and the budget in instructions per frame.
SCENES=(
  "busy-stage   stage busy    100 250 1100 1600000"
  "simple-stage stage simple  100 250 1100 1200000"
  "play-logic   logic busy    100 250 1100  100000"
  "logo         game  logo     30 170  170 1600000"
  "title        game  title   300 450 1300 1600000"
  "story        game  story   520 670 1520 1600000"
  "stage-select game  select  520 670 1520 1600000"
  "option       game  option  520 670 1520 1600000"
  "gallery      game  gallery 600 750 1500 1600000"
  "ending       seen  ending  600 750 1250 1600000"
  "game-stage   game  stage   800 950 1800 1200000"
  "pause        game  pause   750 900 1700 1600000"
)

# run KIND NAME FRAMES: the vek-bench command line of one run.
run_args() {
  case "$1" in
    stage) echo "stage $GAME bench/stages/$2.stage bench/scripts/$2.txt $3" ;;
    logic) echo "stage $GAME bench/stages/$2.stage bench/scripts/$2.txt $3 --no-draw" ;;
    game) echo "game $GAME bench/scripts/$2.txt $3" ;;
    seen) echo "game $GAME bench/scripts/$2.txt $3 --ending-seen" ;;
  esac
}

# Instructions of the main thread of one run under callgrind.
instructions() {
  local out=$WORK/cg.out
  rm -f "$out"*
  # shellcheck disable=SC2046
  valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$out" \
    "$BENCH" $(run_args "$@") > "$WORK/run.txt" 2> "$WORK/valgrind.txt" ||
    { cat "$WORK/valgrind.txt" >&2; return 1; }
  grep -q "alive=1" "$WORK/run.txt" || { echo "run ended early: $* $(cat "$WORK/run.txt")" >&2; return 1; }
  sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out-01"
}

# field NAME: a value of the last vek-bench output line.
field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" "$WORK/run.txt"; }

# best_ms KIND FIXTURE FRAMES: the shortest of three runs, in milliseconds;
# the last run's figures stay in run.txt.
best_ms() {
  local best="" ms
  for _ in 1 2 3; do
    # shellcheck disable=SC2046
    "$BENCH" $(run_args "$@") > "$WORK/run.txt"
    ms=$(field ms)
    best=$(awk -v a="$ms" -v b="${best:-$ms}" 'BEGIN { print (a < b ? a : b) }')
  done
  echo "$best"
}

printf '%-13s %14s %10s %8s %9s %12s\n' scene "instr/frame" budget speed "rss MB" "first ms"
over=0
for line in "${SCENES[@]}"; do
  read -r name kind fixture n1 n2 n3 budget <<< "$line"
  i1=$(instructions "$kind" "$fixture" "$n1")
  i2=$(instructions "$kind" "$fixture" "$n2")
  per=$(( (i2 - i1) / (n2 - n1) ))
  speed=- rss=- first=-
  if [ "$QUICK" = 0 ]; then
    # The best of three runs of each length: other work on the machine only
    # ever slows a run down.
    ms1=$(best_ms "$kind" "$fixture" "$n1")
    ms3=$(best_ms "$kind" "$fixture" "$n3")
    speed=$(awk -v f=$((n3 - n1)) -v a="$ms1" -v b="$ms3" \
      'BEGIN { d = b - a; if (d <= 0) print "-"; else printf "%.1fx", f / (d / 1000) / 62.5 }')
    rss=$(awk -v k="$(field peak_rss_kb)" 'BEGIN { printf "%.1f", k / 1024 }')
    first=$(field first_frame_ms)
  fi
  mark=""
  if [ "$per" -gt "$budget" ]; then
    mark=" OVER"
    over=1
  fi
  printf '%-13s %14s %10s %8s %9s %12s%s\n' "$name" "$per" "$budget" "$speed" "$rss" "$first" "$mark"
done
if [ "$CHECK" = 1 ] && [ "$over" = 1 ]; then
  echo "instruction budget exceeded" >&2
  exit 1
fi
