#!/usr/bin/env bash
# A soak: all fifty stages back to back from the title's Replay item, ROUNDS
# times (default 10) in one run of the game, under AddressSanitizer with leak
# detection, with the process's resident memory sampled every half second.
# Fails on a leak or any sanitizer report, when a round does not play all
# fifty stages, or when the mean peak memory of the last third of the rounds
# is above that of the first third by more than GROWTH_KB (default 4096).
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

# One round from the title's entry at frame E: in the first round Right
# (stage 50 wraps to 1; the title keeps stage 1 from then on), Down twice to
# Replay, B; then B every 60 frames to confirm each result, up to frame
# E + LENGTH.
round() {
  local e=$1 length=$2 first=$3 f
  [ "$first" = first ] && printf '%d RIGHT\n%d\n' $((e + 100)) $((e + 101))
  printf '%d DOWN\n%d\n%d DOWN\n%d\n%d B\n%d\n' $((e + 110)) $((e + 111)) $((e + 120)) \
    $((e + 121)) $((e + 130)) $((e + 131))
  for ((f = e + 210; f < e + length; f += 60)); do
    printf '%d B\n%d\n' "$f" $((f + 1))
  done
}
scenes() { [ -f "$1" ] && sed -n 's/^\([0-9]*\) scene \([0-9]*\)$/\1 \2/p' "$1"; }

# Probe runs find where each round begins: the title's entries. The first
# round can take longer than the later ones (its result screens differ), so
# rounds are probed one more at a time until one takes as long as the one
# before it; the later rounds take that length. The probes play the same as
# the soak in any build (replays play the same everywhere), so the faster
# normal build plays them when there is one.
PROBE_GAME=$GAME
[ -x build/game/vek-headless ] && [ -d build/game/data/1 ] && PROBE_GAME=$PWD/build/game
entries=(13)
# The input: the title twice (as after start-up), then rounds from the given
# title entries, the last one open-ended.
rounds_input() {
  local at=("$@") i
  printf '5 B\n6\n10 B\n11\n'
  for ((i = 0; i + 1 < ${#at[@]}; i++)); do
    round "${at[i]}" $((at[i + 1] - at[i])) "$([ $i = 0 ] && echo first)"
  done
  round "${at[${#at[@]} - 1]}" 200000 "$([ ${#at[@]} = 1 ] && echo first)"
}
length=0
for ((probe = 1; probe <= 4; probe++)); do
  rounds_input "${entries[@]}" >"$work/probe.txt"
  rm -rf "$work/probe" "$work/probe.trace"
  cp -r "$work/game" "$work/probe"
  ASAN_OPTIONS=detect_leaks=0 "$PROBE_GAME/vek-headless" --dir "$work/probe" \
    --input "$work/probe.txt" --trace "$work/probe.trace" --frames 2000000 >/dev/null 2>&1 &
  pid=$!
  # Done once the title has been entered after every probed round.
  while kill -0 $pid 2>/dev/null; do
    [ "$(scenes "$work/probe.trace" | awk '$2 == 1 { n++ } END { print n + 0 }')" -gt $probe ] &&
      break
    sleep 0.5
  done
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  mapfile -t found < <(scenes "$work/probe.trace" | awk '$2 == 1 { print $1 }')
  if [ "${found[0]:-}" != 13 ] || [ ${#found[@]} -le $probe ]; then
    echo "soak: probe $probe: the rounds did not go from the title back to it (title at: ${found[*]:-none})"
    exit 1
  fi
  entries=("${found[@]:0:probe+1}")
  last=$((entries[probe] - entries[probe - 1]))
  [ "$last" = "$length" ] && break
  length=$last
done
# Where round r begins.
round_start() {
  local r=$1 known=${#entries[@]}
  if [ "$r" -lt "$known" ]; then echo "${entries[$r]}"; else
    echo $((entries[known - 1] + (r - known + 1) * length)); fi
}

# The soak.
end=$(round_start "$ROUNDS")
{
  printf '5 B\n6\n10 B\n11\n'
  for ((r = 0; r < ROUNDS; r++)); do
    round "$(round_start $r)" $(($(round_start $((r + 1))) - $(round_start $r))) \
      "$([ $r = 0 ] && echo first)"
  done
  printf '%d START L R\n' $((end + 100))
} >"$work/soak.txt"
# A frame bound past the end: the runner then plays without drawing.
bound=$((end + 1000))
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
    # The mean peak of the last third of the rounds against that of the first
    # third: the peaks of the sanitizer allocator wander by several MB from
    # round to round without a trend, so single rounds are not compared.
    k = int(rounds / 3); if (k < 1) k = 1
    early = 0; late = 0
    for (r = 1; r <= k; r++) { early += peak[r] / k; late += peak[rounds - k + r] / k }
    grow = late - early
    printf "soak: growth from the first %d rounds to the last %d: %d kB (limit %d kB)\n", k, k, grow, limit
    exit grow > limit
  }' "$work/rss" || ok=no
[ $ok = yes ] || exit 1
echo "soak: no leak, no growth"
