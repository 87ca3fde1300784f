#!/usr/bin/env bash
# Fuzzes every reader of a file the game and its tools take in, with
# libFuzzer: builds the fuzz targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, every report fatal) into build-fuzz/, seeds
# each target from the shipped files and its kept inputs, and runs each one
# for SECONDS (default 20). A finding (a crash, a sanitizer report, an input
# that runs longer than 10 s, a memory blow-up) fails the run; its input is
# kept in build-fuzz/findings/TARGET/. Prints inputs run, inputs a second
# and inputs per second of processor time for each target.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# The corpus of each target grows in build-fuzz/corpus/TARGET/ from run to
# run. The maps, pictures and sounds come from the game folder of the normal
# build (GAME_BUILD, default build/; built when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
EACH=${1:-20}
shift || true
ALL=(fuzz_settings fuzz_debug_switches fuzz_progress fuzz_replay fuzz_input_script
  fuzz_map_text fuzz_stage_text fuzz_stage_play fuzz_desktop_files)
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=("${ALL[@]}")
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
mkdir -p "$FUZZ_DIR"
# Absolute paths only: a target works in a scratch folder of its own.
FUZZ_DIR=$(cd "$FUZZ_DIR" && pwd)
ROOT=$PWD
GAME_BUILD=${GAME_BUILD:-build}
JOBS=${JOBS:-$(nproc)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

if [ ! -x "$GAME_BUILD/vek-replay" ] || [ ! -d "$GAME_BUILD/game/data/1" ]; then
  BUILD_DIR=$GAME_BUILD bash scripts/build.sh
fi
GAME=$(cd "$GAME_BUILD/game" && pwd)
CC=clang CXX=clang++ cmake -S . -B "$FUZZ_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEK_FUZZ=ON \
  -DVEK_TESTS=OFF -DVEK_CONTENT=OFF >/dev/null
cmake --build "$FUZZ_DIR" -j "$JOBS" --target "${TARGETS[@]}" >/dev/null

# ---- Seeds from the shipped files, made anew each run ----
SEEDS=$FUZZ_DIR/seeds
rm -rf "$SEEDS"
for t in "${ALL[@]}"; do mkdir -p "$SEEDS/$t"; done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Bytes of little-endian 32-bit words, and of one byte.
words() {
  local v
  for v in "$@"; do
    v=$(printf '%08x' $((v & 0xffffffff)))
    printf "\\x${v:6:2}\\x${v:4:2}\\x${v:2:2}\\x${v:0:2}"
  done
}
byte() { printf "\\x$(printf '%02x' $(($1 & 255)))"; }
half() { byte "$1"; byte $(($1 >> 8)); }

# The settings as a first start writes them, and as the stages leave them.
mkdir -p "$scratch/run/save"
printf '0 START L R\n' >"$scratch/quit.txt"
"$GAME/vek-headless" --dir "$scratch/run" --input "$scratch/quit.txt" >/dev/null 2>&1
config=$scratch/run/save/config
for scene in 1 2 3 4 5 6 7; do
  # Two button steps: Down for 30 frames, then B for 11.
  { byte $((scene - 1)); byte 2; byte 29; byte 2; byte 0; byte 10; byte 0; byte 2
    cat "$config"; } >"$SEEDS/fuzz_settings/scene$scene"
done
{ byte 2; byte 0; head -c 10 "$config"; } >"$SEEDS/fuzz_settings/short-config"

printf 'DebugDisp=1\nDebugStageProduction=1\n' >"$SEEDS/fuzz_debug_switches/both"
printf 'x=7 DebugDisp\r\nDebugStageProduction=12abc\n' >"$SEEDS/fuzz_debug_switches/odd"

# Progress files of fresh attempts at stages of every set.
for ss in 0:1 1:1 1:10 1:50 2:1 2:2 1:51 0:0; do
  { half 4096; words 256 48 "${ss%%:*}" "${ss##*:}" 0 3 3; head -c 4068 /dev/zero
    cat "$GAME/save/target"; } >"$SEEDS/fuzz_progress/set${ss%%:*}-stage${ss##*:}"
done

# Every shipped solution as the replay it records, cut after the clear.
for sol in content/solutions/*/*.txt; do
  set_no=$(basename "$(dirname "$sol")") stage=$(basename "$sol" .txt)
  out=$("$GAME_BUILD/vek-replay" --dir "$GAME" --set "$set_no" --stage "$stage" \
    --write-replay "$scratch/r.dat" "$sol" || true)
  frames=${out##*frames=}
  [ -f "$scratch/r.dat" ] || continue
  { if [ "$set_no" = 0 ]; then byte 0; else byte "$stage"; fi
    head -c $((4 * (frames + 1))) "$scratch/r.dat"; } >"$SEEDS/fuzz_replay/$set_no-$stage"
  rm -f "$scratch/r.dat"
done

for f in content/solutions/*/*.txt; do
  cp "$f" "$SEEDS/fuzz_input_script/$(basename "$(dirname "$f")")-$(basename "$f")"
done
for f in content/stages/*/*.stage; do
  cp "$f" "$SEEDS/fuzz_stage_text/$(basename "$(dirname "$f")")-$(basename "$f")"
done

# The four map files of a few stages: their visible rows and the header
# (bytes 24000 to 30084), placed at word 6000.
for ss in 0:1 1:1 1:17 1:33 1:50; do
  d=$GAME/data/${ss%%:*} n=${ss##*:}
  { byte 0; half 6000; half 6084; half 6000; half 6084; half 6000; half 6084; half 6000
    for f in "$d/1_$n.map" "$d/2_$n.map" "$d/i1_$n.map" "$d/e1_$n.map"; do
      dd if="$f" bs=4 skip=6000 count=1521 status=none
    done
  } >"$SEEDS/fuzz_map_text/set${ss%%:*}-stage$n"
done
# Cells of shipped stages as the stage-play target's cell codes.
for n in 1 9 18 27 36 45; do
  dd if="$GAME/data/1/i1_$n.map" of="$SEEDS/fuzz_stage_play/items$n" bs=400 skip=60 count=3 \
    status=none
  dd if="$GAME/data/1/1_$n.map" of="$SEEDS/fuzz_stage_play/tiles$n" bs=400 skip=70 count=1 \
    status=none
done

# ---- The runs ----
max_len() {
  case $1 in
    fuzz_settings) echo 4200 ;;
    fuzz_debug_switches) echo 1024 ;;
    fuzz_desktop_files) echo 8192 ;;
    fuzz_progress) echo 8200 ;;
    fuzz_replay) echo 144001 ;;
    fuzz_map_text) echo 32768 ;;
    fuzz_stage_play) echo 4096 ;;
    *) echo 16384 ;;
  esac
}
failed=()
summary=""
for t in "${TARGETS[@]}"; do
  corpus=$FUZZ_DIR/corpus/$t findings=$FUZZ_DIR/findings/$t log=$FUZZ_DIR/logs/$t.log
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  inputs=("$corpus" "$ROOT/tests/fuzz/seeds/$t" "$SEEDS/$t")
  [ -d "tests/fuzz/regressions/$t" ] && inputs+=("$ROOT/tests/fuzz/regressions/$t")
  options=(-max_total_time="$EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    -max_len="$(max_len "$t")" -len_control=0 -artifact_prefix="$findings/")
  [ -f "tests/fuzz/dicts/$t.dict" ] && options+=(-dict="$ROOT/tests/fuzz/dicts/$t.dict")
  status=0
  TIMEFORMAT='%U %S'
  { time VEK_FUZZ_GAME=$GAME "$FUZZ_DIR/tests/fuzz/$t" "${options[@]}" "${inputs[@]}" \
    >"$log" 2>&1 || status=$?; } 2>"$log.cpu"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  rate=$([ -n "$took" ] && [ "$took" -gt 0 ] && echo $((${runs:-0} / took)) || echo "?")
  # Inputs per second of processor time: what the target does on a core of
  # its own, whatever else the machine runs (the wall-clock rate drops with
  # every process it shares the cores with).
  cpu_rate=$(awk -v runs="${runs:-0}" '{ cpu = $1 + $2 } END { print (cpu > 0 ? int(runs / cpu) : "?") }' \
    "$log.cpu")
  line=$(printf '%-22s %10s inputs %8s inputs/s %8s per processor second' "$t" "${runs:-?}" \
    "$rate" "$cpu_rate")
  if [ $status -ne 0 ]; then
    failed+=("$t")
    line+="  FINDING: $(ls "$findings" | tr '\n' ' ')(log: $log)"
    grep -m1 -E 'ERROR: (AddressSanitizer|libFuzzer|UndefinedBehaviorSanitizer)|runtime error' "$log" || true
  fi
  echo "$line"
  summary+="$line"$'\n'
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}; the inputs are in $FUZZ_DIR/findings/"
  exit 1
fi
