#!/usr/bin/env bash
# A soak: all fifty stages back to back from the title's Replay item, ROUNDS
# times (default 10) in one run of the game, under AddressSanitizer with leak
# detection, with the process's resident memory sampled every half second.
# Fails on a leak or any sanitizer report, when a round does not play all
# fifty stages, or when the memory of the later rounds grows past the second
# round's by more than GROWTH_KB (default 4096).
#
#   scripts/soak.sh [ROUNDS]
#
# Uses the sanitizer build (build-asan/, built when missing) with its game
# folder, and the solutions of the shipped stages as the record replays.
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-10}
GROWTH_KB=${GROWTH_KB:-4096}
BUILD=${SOAK_BUILD:-build-asan}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
if [ ! -x "$BUILD/game/vek-headless" ] || [ ! -x "$BUILD/vek-replay" ]; then
  BUILD_DIR=$BUILD BUILD_TYPE=Debug bash scripts/build.sh -DVEK_SANITIZE=ON
fi
GAME=$PWD/$BUILD/game
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The game folder with every solution as its stage's time-record replay, and
# settings that leave the title on stage 50 (Right then offers stage 1).
cp -r "$GAME" "$work/game"
rm -f "$work/game/save/config" "$work/game/save/work.sav"
for n in $(seq 1 50); do
  "$BUILD/vek-replay" --dir "$GAME" --set 1 --stage "$n" \
    --write-replay "$work/game/replay/1/replay_data_$n.dat" "content/solutions/1/$n.txt" >/dev/null
done
printf '5 B\n6\n10 B\n11\n400 LEFT\n401\n450 START L R\n' >"$work/prepare.txt"
ASAN_OPTIONS=detect_leaks=0 "$GAME/vek-headless" --dir "$work/game" --input "$work/prepare.txt" \
  >/dev/null 2>&1

# One round from the title's entry at frame E: Right (stage 50 wraps to 1),
# Down twice to Replay, B; then B every 60 frames to confirm each result,
# up to frame E + LENGTH.
round() {
  local e=$1 length=$2 f
  printf '%d RIGHT\n%d\n%d DOWN\n%d\n%d DOWN\n%d\n%d B\n%d\n' $((e + 100)) $((e + 101)) \
    $((e + 110)) $((e + 111)) $((e + 120)) $((e + 121)) $((e + 130)) $((e + 131))
  for ((f = e + 210; f < e + length; f += 60)); do
    printf '%d B\n%d\n' "$f" $((f + 1))
  done
}
scenes() { [ -f "$1" ] && sed -n 's/^\([0-9]*\) scene \([0-9]*\)$/\1 \2/p' "$1"; }

# A first run of one round finds its length: from the title's first entry to
# its entry after the fiftieth stage.
{ printf '5 B\n6\n10 B\n11\n'; round 13 200000; } >"$work/probe.txt"
cp -r "$work/game" "$work/probe"
ASAN_OPTIONS=detect_leaks=0 "$GAME/vek-headless" --dir "$work/probe" --input "$work/probe.txt" \
  --trace "$work/probe.trace" --frames 200000 >/dev/null 2>&1 &
probe=$!
# The probe is done once the title follows the stages.
while kill -0 $probe 2>/dev/null; do
  if [ "$(scenes "$work/probe.trace" | awk '$2 == 2 { n++ } END { print n + 0 }')" -ge 51 ] &&
    scenes "$work/probe.trace" | awk '$2 == 2 { s = 1 } s && $2 == 1 { f = 1 } END { exit !f }'; then
    kill $probe
    break
  fi
  sleep 1
done
wait $probe 2>/dev/null || true
first=$(scenes "$work/probe.trace" | awk '$2 == 1 { print $1; exit }')
again=$(scenes "$work/probe.trace" | awk '$2 == 2 { s = 1 } s && $2 == 1 { print $1; exit }')
if [ "$first" != 13 ] || [ -z "$again" ]; then
  echo "soak: the probe round did not go from the title at frame 13 back to it"
  exit 1
fi
length=$((again - first))

# The soak.
{
  printf '5 B\n6\n10 B\n11\n'
  for ((r = 0; r < ROUNDS; r++)); do round $((first + r * length)) "$length"; done
  printf '%d START L R\n' $((first + ROUNDS * length + 100))
} >"$work/soak.txt"
# A frame bound past the end: the runner then plays without drawing.
bound=$((first + ROUNDS * length + 1000))
start=$SECONDS
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$GAME/vek-headless" --dir "$work/game" --input "$work/soak.txt" --trace "$work/soak.trace" \
  --frames "$bound" >"$work/soak.out" 2>"$work/soak.err" &
pid=$!
: >"$work/rss"
while kill -0 $pid 2>/dev/null; do
  rss=$(awk '/^VmRSS/ { print $2 }' /proc/$pid/status 2>/dev/null || true)
  [ -n "$rss" ] && echo "$((SECONDS - start)) $rss" >>"$work/rss"
  sleep 0.5
done
status=0
wait $pid || status=$?
took=$((SECONDS - start))

ok=yes
if [ $status -ne 0 ] || grep -q 'ERROR: \(Leak\|Address\)Sanitizer\|runtime error' "$work/soak.err"; then
  echo "soak: the game ended with status $status:"
  grep -m 20 -E 'ERROR|SUMMARY|runtime error|#[0-9] ' "$work/soak.err" || true
  ok=no
fi
stages=$(scenes "$work/soak.trace" | awk '$2 == 2 { n++ } END { print n + 0 }')
titles=$(scenes "$work/soak.trace" | awk '$2 == 1 { n++ } END { print n + 0 }')
if [ "$stages" -ne $((51 * ROUNDS)) ] || [ "$titles" -ne $((ROUNDS + 1)) ]; then
  echo "soak: $stages stage starts and $titles title entries; $((51 * ROUNDS)) and $((ROUNDS + 1)) expected"
  ok=no
fi
# Resident memory by round: the samples of each round's share of the run.
samples=$(wc -l <"$work/rss")
echo "soak: $ROUNDS rounds of 50 stages, $(sed -n 's/^frames //p' "$work/soak.out") frames in ${took}s"
awk -v rounds="$ROUNDS" -v n="$samples" -v limit="$GROWTH_KB" '
  { r = int((NR - 1) * rounds / n) + 1; if ($2 > peak[r]) peak[r] = $2 }
  END {
    line = "soak: peak resident memory by round (MB):"
    for (r = 1; r <= rounds; r++) line = line sprintf(" %.1f", peak[r] / 1024)
    print line
    grow = 0
    for (r = 3; r <= rounds; r++) if (peak[r] - peak[2] > grow) grow = peak[r] - peak[2]
    printf "soak: growth after the second round: %d kB (limit %d kB)\n", grow, limit
    exit grow > limit
  }' "$work/rss" || ok=no
[ $ok = yes ] || exit 1
echo "soak: no leak, no growth"
