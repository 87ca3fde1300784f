#!/usr/bin/env bash
# Processor time of paced play: the game on SDL's clock, drawing to a real X
# server (Xvfb, 640 x 480) with the dummy audio driver, as a share of one core
# at the title and in the busy stage. Each figure is the processor time of
# all threads between two run lengths, divided by the wall time between them,
# so start-up cancels. A figure, not a test: it depends on the machine.
#   bash bench/paced.sh [BUILD_DIR]      # default build/; needs Xvfb
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build}")
BENCH=$BUILD/bench/vek-bench
GAME=$BUILD/game
[ -x "$BENCH" ] || { echo "build first: $BENCH is missing" >&2; exit 2; }
command -v Xvfb > /dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }
WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
  [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2> /dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A display number nobody uses.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 640x480x24 -nolisten tcp -noreset > "$WORK/xvfb.txt" 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
[ -e "/tmp/.X11-unix/X$display" ] || { cat "$WORK/xvfb.txt" >&2; exit 2; }
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

# The busy stage as stage 1 of the game: through the title and the story
# (the presses of scripts/stage.txt), then the busy stage's script from frame
# 600 on.
cp -r "$GAME" "$WORK/busy-game"
"$BUILD/vek-map" compile bench/stages/busy.stage "$WORK/busy-game" 1 1
{
  grep -v -e '^#' -e 'START L R' bench/scripts/stage.txt
  grep -v '^#' bench/scripts/busy.txt | awk '{ $1 = $1 + 600; print }'
} > "$WORK/busy-game.txt"

# field NAME: a value of vek-bench's output line.
field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" "$WORK/run.txt"; }

# paced DIR SCRIPT FRAMES: one paced run, its figures in run.txt.
paced() {
  "$BENCH" game "$1" "$2" "$3" --paced > "$WORK/run.txt"
  grep -q "alive=1" "$WORK/run.txt" || { echo "run ended early: $*" >&2; exit 1; }
}

# scene name, game folder, script, the two frame counts
SCENES=(
  "title $GAME bench/scripts/title.txt 300 900"
  "busy-stage $WORK/busy-game $WORK/busy-game.txt 900 1500"
)
printf '%-11s %8s %10s\n' scene "cpu %" "frames/s"
for line in "${SCENES[@]}"; do
  read -r name dir script n1 n2 <<< "$line"
  paced "$dir" "$script" "$n1"
  cpu1=$(field cpu_ms) ms1=$(field ms)
  paced "$dir" "$script" "$n2"
  cpu2=$(field cpu_ms) ms2=$(field ms)
  awk -v n="$name" -v f=$((n2 - n1)) -v c1="$cpu1" -v c2="$cpu2" -v a="$ms1" -v b="$ms2" \
    'BEGIN { printf "%-11s %8.1f %10.1f\n", n, 100 * (c2 - c1) / (b - a), f / ((b - a) / 1000) }'
done
