#!/usr/bin/env bash
# Renders screenshots of every scene through vek-headless, as PNG files for
# review of the generated content:  bash scripts/content-shots.sh [OUT_DIR]
# (PNG needs ImageMagick's convert; without it the BMP files are kept.)
# Runs on a copy of build/game, so the real game folder's saves stay as they
# are. Scenes that are not in the build yet end their tour early: their
# shots are simply missing.
set -euo pipefail
cd "$(dirname "$0")/.."
GAME=${GAME_DIR:-build/game}
OUT=$(realpath -m "${1:-build/shots}")
[ -x "$GAME/vek-headless" ] || { echo "build first: $GAME/vek-headless is missing" >&2; exit 1; }
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# press FRAME BUTTON...: hold the buttons for one frame.
script=""
press() {
  local f=$1
  shift
  script+="$f $*"$'\n'"$((f + 1))"$'\n'
}

# tour NAME FRAMES SHOT...: runs the current script on a fresh copy of the
# game folder; each SHOT is FRAME:NAME.
tour() {
  local name=$1 frames=$2
  shift 2
  local dir="$WORK/$name"
  rm -rf "$dir"
  cp -r "$(realpath "$GAME")" "$dir"
  [ -n "${PREPARE:-}" ] && (cd "$dir" && eval "$PREPARE")
  printf '%s' "$script" > "$dir/input.txt"
  local args=(--dir "$dir" --input "$dir/input.txt" --frames "$frames")
  for s in "$@"; do args+=(--shot "${s%%:*}:$dir/${s#*:}.bmp"); done
  "$dir/vek-headless" "${args[@]}" > /dev/null || true
  for s in "$@"; do
    local bmp="$dir/${s#*:}.bmp"
    if [ -f "$bmp" ] && command -v convert > /dev/null; then
      convert "$bmp" "$OUT/${s#*:}.png"
      echo "$OUT/${s#*:}.png"
    elif [ -f "$bmp" ]; then  # without ImageMagick: keep the BMP
      cp "$bmp" "$OUT/"
      echo "$OUT/${s#*:}.bmp"
    fi
  done
  script=""
}

# Logo and title: the logo runs 360 frames, the title's logo settles by 450.
tour title 470 100:logo-1 300:logo-2 365:title-start 460:title

# Stage select: the title's fourth item.
press 440 DOWN; press 450 DOWN; press 460 DOWN; press 470 B
tour select 560 550:stage-select

# Options, then the gallery (item 5).
for f in 440 450 460 470 480; do press $f DOWN; done
press 490 B
for f in 560 570 580 590 600; do press $f DOWN; done
press 610 B; press 680 RIGHT
tour option 760 550:option 650:gallery-0 750:gallery-1

# Stage 1: the story pictures, the stage intro, play, pause.
press 440 B
press 560 B
press 640 B
press 900 RIGHT; press 920 B; press 960 X
tour stage 1000 520:story-1 600:story-2 700:stage-intro 760:stage-ready 880:stage-play 980:stage-pause

# Demonstration play: a replay with its input display.
for f in 440 450 460 470; do press $f DOWN; done
press 480 B
tour demo 900 700:demo-replay 880:demo-replay-2

# The ending through the option scene, once it counts as seen: a first run
# writes save/config, then word 100 (ending seen) is set.
PREPARE='printf "0 START L R\n" > q.txt && ./vek-headless --dir . --input q.txt > /dev/null &&
  [ -f save/config ] && printf "\x01\x00\x00\x00" | dd of=save/config bs=1 seek=400 conv=notrunc 2>/dev/null'
for f in 440 450 460 470 480; do press $f DOWN; done
press 490 B
for f in 560 570 580 590 600 610; do press $f DOWN; done
press 620 B
press 800 B; press 900 B
tour ending 1000 700:ending-1 850:ending-2 990:ending-3
PREPARE=""
