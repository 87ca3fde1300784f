#!/usr/bin/env bash
# Renders screenshots of every scene through vek-headless, as PNG files for
# review of the generated content:  bash scripts/content-shots.sh [OUT_DIR]
# (PNG needs ImageMagick's convert; without it the BMP files are kept.)
# Each tour runs on a fresh copy of build/game with a few small stages built
# here, so the real game folder stays as it is. The button scripts are the
# ones the scene tour test checks; each tour prints the scenes its trace
# shows (scene numbers: 1 title, 2 stage, 3 option, 4 ending, 5 logo,
# 6 stage select, 7 story), so a changed timing shows at once.
# Also writes the sprite and tile sheets as PNG files, for a closer look.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build}
GAME=$BUILD/game
OUT=$(realpath -m "${1:-$BUILD/shots}")
for f in "$GAME/vek-headless" "$BUILD/vek-map"; do
  [ -x "$f" ] || { echo "build first: $f is missing" >&2; exit 1; }
done
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

to_png() {  # to_png BMP NAME
  if command -v convert > /dev/null; then
    convert "$1" "$OUT/$2.png"
  else
    cp "$1" "$OUT/$2.bmp"
  fi
}

# ---- Stages: 15 rows of 20 two-character cells per grid ----
dots=$(printf '%.0s..' {1..20})
grid() {  # grid ROW TEXT: 15 empty rows, row ROW (0 = top) replaced by TEXT
  for r in {0..14}; do
    if [ "$r" = "$1" ]; then echo "$2"; else echo "$dots"; fi
  done
}
# stage ENEMY_ROW ITEM_ROW [AIR_ROW]: a floor and a ledge of the group's
# tiles, scenery, a row of enemies and one of objects on the floor, and
# objects in the air.
stage() {
  echo "start 1 1"
  echo "layer1"
  grid 10 "${dots:0:24}20212021${dots:0:8}" | head -13
  echo "${dots:0:30}0102030405"
  echo "1011101110111011101110111011101110111011"
  echo "layer2"
  grid 12 "0102030405060708090a${dots:0:20}"
  echo "items"
  grid 12 "$2" | sed "8s/.*/${3:-$dots}/"
  echo "enemies"
  grid 13 "$1"
}
STAGES=$WORK/stages
mkdir -p "$STAGES/0" "$STAGES/1" "$STAGES/2"
walk=$(stage "........10${dots:0:30}" "$dots")
echo "$walk" > "$STAGES/1/1.stage"
echo "$walk" > "$STAGES/1/2.stage"
echo "$walk" > "$STAGES/2/1.stage"
echo "$walk" > "$STAGES/0/1.stage"
# Every enemy kind, and every kind of map object in group 1 around its
# anchor, for the map viewer.
all=$(stage "................10..21..32..43..54..67.." \
  "A1P1B1C1S1X1^1>1v1<1U1R1D1L1s0G0g0@-+1**" "....}}..{{..[]..@+..-1..s1G1g1${dots:0:10}")
for s in 11 21 31 41; do echo "$all" > "$STAGES/1/$s.stage"; done
# Two critters and the bonus target between them on the bottom row: the
# banners under the hero's feet.
stage "......10..40..10${dots:0:24}" "$dots" > "$STAGES/1/5.stage"
BASE=$WORK/base
cp -r "$(realpath "$GAME")" "$BASE"
mkdir -p "$BASE/replay/0" "$BASE/replay/1" "$BASE/replay/2"
"$BUILD/vek-map" build "$STAGES" "$BASE" > /dev/null

# ---- Tours ----
# tour NAME SCRIPT SHOT...: runs SCRIPT (runner input lines) on a copy of
# the base folder; each SHOT is FRAME:NAME. With KEEP=1 the tour's folder
# becomes the base of the next tours (its records and replays stay).
tour() {
  local name=$1 script=$2
  shift 2
  local dir="$WORK/$name"
  rm -rf "$dir"
  cp -r "$BASE" "$dir"
  [ -n "${PREPARE:-}" ] && (cd "$dir" && eval "$PREPARE")
  printf '%s' "$script" > "$dir/input.txt"
  local args=(--dir "$dir" --input "$dir/input.txt" --trace "$dir/trace.txt")
  for s in "$@"; do args+=(--shot "${s%%:*}:$dir/${s#*:}.bmp"); done
  "$dir/vek-headless" "${args[@]}" > /dev/null || true
  echo "$name: scenes $(sed -n 's/^\([0-9]*\) scene \([0-9]*\)$/\2@\1/p' "$dir/trace.txt" | tr '\n' ' ')"
  for s in "$@"; do
    [ -f "$dir/${s#*:}.bmp" ] && to_png "$dir/${s#*:}.bmp" "${s#*:}"
  done
  if [ "${KEEP:-0}" = 1 ]; then
    rm -rf "$BASE" && mv "$dir" "$BASE"
  fi
  return 0
}
SKIP_LOGO=$'5 B\n6\n10 B\n11\n'
QUIT='START L R'
lines() { printf '%s\n' "$@"; }
# settings WORD=VALUE...: a PREPARE command that stores settings words into
# save/config (120 the title's stage, 123 the stage to resume, 126 the set).
settings() {
  local cmd="" w v
  for a in "$@"; do
    w=${a%%=*} v=$(printf '%08x' $((${a#*=} & 0xffffffff)))
    cmd+="printf '\\x${v:6:2}\\x${v:4:2}\\x${v:2:2}\\x${v:0:2}' |"
    cmd+=" dd of=save/config bs=1 seek=$((4 * w)) conv=notrunc 2>/dev/null; "
  done
  echo "$cmd"
}
FIRST_STAGE=$(settings 120=1 123=-1 126=0)

# The logo's two pictures, the title's dropping logo, the settled title.
tour logo "$(lines "470 $QUIT")" 100:01-logo-1 300:02-logo-2 380:03-title-logo-drops 460:04-title

# The story, stage 1 walked to its enemy and cleared with new records,
# stage 2, the ending's three pages.
KEEP=1 tour start "$SKIP_LOGO$(lines '400 B' 401 '450 B' 451 '500 B' 501 '560 RIGHT' \
  '1200 RIGHT B' '1201 RIGHT' '1700 B' 1701 '1800 B' 1801 '1900 B' 1901 '2000 B' 2001 \
  "2050 $QUIT")" \
  430:05-story-1 470:06-story-2 560:07-stage-intro 620:08-stage-intro-go 700:09-stage-hud \
  1000:10-result-record 1770:11-ending-1 1850:12-ending-2 1950:13-ending-3

# The story left alone: after its two pages only the backdrop and the way on.
PREPARE=$FIRST_STAGE tour story-wait "$SKIP_LOGO$(lines '400 B' 401 "1100 $QUIT")" \
  1050:05b-story-after-the-pages

# Stage 5 walked through: "LAST ONE!" and "BONUS!" under the hero's feet on
# the bottom row.
PREPARE=$(settings 120=5 123=-1 126=0) tour banners "$SKIP_LOGO$(lines '400 B' 401 \
  '590 RIGHT' "800 $QUIT")" 625:09b-last-one 650:09c-bonus

# Stage 1's time record played back: input display, a result without record.
tour replay "$SKIP_LOGO$(lines '400 LEFT' 401 '410 LEFT' 411 '420 DOWN' 421 '430 DOWN' 431 \
  '440 B' 441 '1000 B' 1001 '1600 B' 1601 "1800 $QUIT")" \
  660:14-replay-play 950:15-replay-result

# Stage select, the pause menu, the map viewer, the options with the tests
# and the gallery, and the demonstration play of the recorded stage 1.
PREPARE="$FIRST_STAGE cp replay/1/replay_data_1.dat replay/0/replay_data_1.dat" \
  tour menus "$SKIP_LOGO$(lines '400 DOWN' 401 '410 DOWN' 411 '420 DOWN' 421 '430 B' 431 \
  '480 B' 481 '700 X' 701 '720 DOWN' 721 '730 DOWN' 731 '740 B' 741 '800 Y' 801 \
  '850 DOWN' 851 '860 B' 861 '900 RIGHT' 901 '1000 B' 1001 \
  '1050 DOWN' 1051 '1060 DOWN' 1061 '1070 DOWN' 1071 '1080 DOWN' 1081 '1090 DOWN' 1091 \
  '1100 B' 1101 '1150 B' 1151 '1160 DOWN' 1161 '1170 B' 1171 '1180 Y' 1181 \
  '1190 DOWN' 1191 '1200 DOWN' 1201 '1210 DOWN' 1211 '1220 DOWN' 1221 '1230 B' 1231 \
  '1240 RIGHT' 1241 '1250 RIGHT' 1251 '1260 RIGHT' 1261 '1270 RIGHT' 1271 \
  '1280 RIGHT' 1281 '1290 RIGHT' 1291 '1300 Y' 1301 '1310 DOWN' 1311 '1320 DOWN' 1321 \
  '1330 B' 1331 '1380 DOWN' 1381 '1390 DOWN' 1391 '1400 DOWN' 1401 '1410 DOWN' 1411 \
  '1420 B' 1421 '1900 B' 1901 "2000 $QUIT")" \
  470:16-stage-select 710:17-pause-resume 725:18-pause-retry 735:19-pause-quit \
  880:20-viewer 1140:21-option 1165:22-option-sound-test 1235:23-gallery-0 1245:24-gallery-1 \
  1255:25-gallery-2 1265:26-gallery-3 1275:27-gallery-4 1325:28-option-save \
  1700:29-demonstration 1880:30-demonstration-result

# The second set: its title logo, its course badge, the option picture.
PREPARE=$(settings 120=1 123=-1 126=1) tour second-set "$SKIP_LOGO$(lines '400 B' 401 '450 Y' 451 '700 X' 701 '720 DOWN' 721 \
  '730 DOWN' 731 '740 B' 741 '800 UP' 801 '810 UP' 811 '820 B' 821 "900 $QUIT")" \
  399:31-second-title 690:32-second-stage 880:33-second-option
# The map viewer on the first stage of groups 2 to 5: backdrops, tile
# looks, every enemy kind and every map object.
for s in 11 21 31 41; do
  PREPARE=$(settings 120=$s 123=-1 126=0) \
    tour "viewer-$s" "$SKIP_LOGO$(lines '400 DOWN' 401 '410 B' 411 '500 B' 501 "600 $QUIT")" \
    480:34-viewer-stage-$s
done

# ---- Sheets ----
for f in player/ri0 player/atk player/atkf player/cutin enm/e32 enm/e48 enm/e64 map/map0_1 \
  map/map0_2 map/item0 sys/fonts3 sys/fonts2 sys/input sys/menu title/scl title/on_off \
  sys/stagestart; do
  to_png "$GAME/image/$f.bmp" "sheet-${f//\//-}"
done
echo "$OUT"
