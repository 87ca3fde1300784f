#!/usr/bin/env bash
# Processor time of paced play: the game on SDL's clock in its window on a
# real X server (Xvfb) with the dummy audio driver, as a share of one core at
# the title and in the busy stage, with the window at 1x and at 2x (the
# largest scale that fits the server's screen). Each figure is the processor
# time of all threads between two run lengths, divided by the wall time
# between them, so start-up cancels; peak RSS comes from the longer run. A
# figure, not a test: it depends on the machine.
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
stop_xvfb() {
  [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2> /dev/null || true
  [ -z "$XVFB_PID" ] || wait "$XVFB_PID" 2> /dev/null || true
  XVFB_PID=""
}
cleanup() {
  stop_xvfb
  rm -rf "$WORK"
}
trap cleanup EXIT

# start_xvfb WxH: an X server with a screen of that size on a free display
# (-noreset: a server that resets as its last client leaves refuses the next
# one for a moment).
start_xvfb() {
  local display=90
  while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display + 1))
  done
  Xvfb ":$display" -screen 0 "$1x24" -nolisten tcp -noreset > "$WORK/xvfb.txt" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
  done
  [ -e "/tmp/.X11-unix/X$display" ] || { cat "$WORK/xvfb.txt" >&2; exit 2; }
  export DISPLAY=":$display"
}
export SDL_AUDIODRIVER=dummy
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

# window scale and the screen it is the largest for (the window keeps 64
# rows of room for a title bar); scene name, game folder, script, the two
# frame counts
SCREENS=("1 640x544" "2 1280x1024")
SCENES=(
  "title $GAME bench/scripts/title.txt 300 900"
  "busy-stage $WORK/busy-game $WORK/busy-game.txt 900 1500"
)
printf '%-11s %6s %8s %10s %8s\n' scene window "cpu %" "frames/s" "rss MB"
for screen in "${SCREENS[@]}"; do
  read -r scale size <<< "$screen"
  start_xvfb "$size"
  for line in "${SCENES[@]}"; do
    read -r name dir script n1 n2 <<< "$line"
    paced "$dir" "$script" "$n1"
    cpu1=$(field cpu_ms) ms1=$(field ms)
    paced "$dir" "$script" "$n2"
    cpu2=$(field cpu_ms) ms2=$(field ms) rss=$(field peak_rss_kb)
    awk -v n="$name" -v s="${scale}x" -v f=$((n2 - n1)) -v c1="$cpu1" -v c2="$cpu2" \
      -v a="$ms1" -v b="$ms2" -v r="$rss" \
      'BEGIN { printf "%-11s %6s %8.1f %10.1f %8.1f\n", n, s, 100 * (c2 - c1) / (b - a),
               f / ((b - a) / 1000), r / 1024 }'
  done
  stop_xvfb
done
