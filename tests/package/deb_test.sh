#!/usr/bin/env bash
# The .deb of a build, installed into a scratch root and played there:
#   deb_test.sh BUILD_DIR
# Makes the package with cpack, checks its dependencies and files, unpacks it
# into a scratch root, then runs the installed game with SDL's dummy drivers
# and a scratch HOME / XDG_DATA_HOME: it must start from another folder, keep
# everything it writes in the player's data folder (filled with the shipped
# target table and demonstration replay) and save there when it is told to
# quit (SIGTERM arrives as a window-close request). Also: --help, and one
# clear line when the video cannot start or content is missing.
set -euo pipefail
BUILD=$(realpath "$1")
WORK=$(mktemp -d)
GAME_PID=
trap '[ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null; rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" > "$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log"; fail "cpack could not make the package"; }
DEB=$(ls "$WORK"/out/*.deb)
echo "package: $(basename "$DEB"), $(stat -c %s "$DEB") bytes"
DEPENDS=$(dpkg-deb --field "$DEB" Depends)
echo "depends: $DEPENDS"
for lib in libsdl1.2debian libsdl-mixer1.2; do
  [[ $DEPENDS == *$lib* ]] || fail "the package does not depend on $lib"
done

ROOT=$WORK/root
dpkg-deb -x "$DEB" "$ROOT"
for f in bin/vek bin/vek-map bin/vek-replay share/vek/image/title/title.bmp \
  share/vek/sound/bgm/01.ogg share/vek/sound/se/jump.wav share/vek/data/1/1_50.map \
  share/vek/save/target share/vek/replay/0/replay_data_1.dat share/vek/icon/vek.bmp \
  share/applications/vek.desktop share/icons/hicolor/128x128/apps/vek.png; do
  [ -e "$ROOT/usr/$f" ] || fail "the package has no /usr/$f"
done
for f in save/config save/work.sav config; do
  [ ! -e "$ROOT/usr/share/vek/$f" ] || fail "the package ships the player's $f"
done
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$ROOT/usr/share/applications/vek.desktop" || fail "bad menu entry"
fi

"$ROOT/usr/bin/vek" --help > "$WORK/help.txt" || fail "vek --help failed"
grep -q "usage: vek" "$WORK/help.txt" || fail "vek --help printed no usage"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# play HOME XDG_DATA_HOME [OPTION...]: runs the installed game from another
# folder until it has written its key file, then asks it to quit; its exit
# status.
play() {
  mkdir -p "$WORK/elsewhere"
  (cd "$WORK/elsewhere" && exec env HOME="$1" XDG_DATA_HOME="$2" "$ROOT/usr/bin/vek" "${@:3}") \
    > "$WORK/out.txt" 2> "$WORK/err.txt" &
  GAME_PID=$!
  local keys=${2:-$1/.local/share}/vek/config/keys.txt waited=0
  until [ -e "$keys" ]; do
    kill -0 "$GAME_PID" 2>/dev/null || { cat "$WORK/err.txt"; fail "the game ended before it played"; }
    [ $waited -lt 600 ] || fail "no $keys after 60 s"
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -TERM "$GAME_PID"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=
  return $status
}
# saved_in DATA: what the game keeps in DATA/vek after a run.
saved_in() {
  local data=$1/vek
  [ "$(stat -c %s "$data/save/config" 2>/dev/null)" = 4096 ] || fail "no save/config in $data"
  cmp -s "$data/save/target" "$ROOT/usr/share/vek/save/target" || fail "no target table in $data"
  cmp -s "$data/replay/0/replay_data_1.dat" "$ROOT/usr/share/vek/replay/0/replay_data_1.dat" ||
    fail "no demonstration replay in $data"
  grep -q "^B = z$" "$data/config/keys.txt" || fail "no key file in $data"
  for d in replay/1 replay/2; do [ -d "$data/$d" ] || fail "no $d in $data"; done
}

play "$WORK/home" "$WORK/xdg" || fail "the game ended with status $? after SIGTERM"
saved_in "$WORK/xdg"
[ -z "$(ls -A "$WORK/home" 2>/dev/null)" ] || fail "the game wrote into HOME although XDG_DATA_HOME is set"
[ -z "$(ls -A "$WORK/elsewhere")" ] || fail "the game wrote into the folder it was started from"
[ -z "$(find "$ROOT" -newer "$WORK/out.txt" -print -quit)" ] || fail "the game wrote into its installation"
echo "saves with XDG_DATA_HOME: $(cd "$WORK/xdg/vek" && find . -type f | sort | tr '\n' ' ')"

# play_clock CONFIG: the play clock (words 107..110) in frames.
play_clock() {
  read -r f s m h < <(od -An -tu4 -j $((4 * 107)) -N16 "$1")
  echo $((((h * 60 + m) * 60 + s) * 60 + f))
}
# Without XDG_DATA_HOME the data folder is ~/.local/share/vek; a second
# start goes on from the first one's saves (its play clock keeps counting).
DATA2=$WORK/home2/.local/share
play "$WORK/home2" "" || fail "the game ended with status $? after SIGTERM"
saved_in "$DATA2"
first=$(play_clock "$DATA2/vek/save/config")
rm "$DATA2/vek/config/keys.txt"  # written again: the sign that the second start plays
play "$WORK/home2" "" --fullscreen --scale 3 || fail "the second start ended with status $?"
second=$(play_clock "$DATA2/vek/save/config")
[ "$first" -gt 0 ] && [ "$second" -gt "$first" ] ||
  fail "the second start did not go on from the first one's play clock ($first, then $second)"
echo "saves without XDG_DATA_HOME: ~/.local/share/vek, play clock $first then $second frames"
grep -q "^mode = fullscreen$" "$DATA2/vek/config/display.txt" &&
  grep -q "^scale = 3$" "$DATA2/vek/config/display.txt" ||
  fail "the command line's choice is not remembered in config/display.txt"

# No video: one clear line, a failure status.
status=0
HOME=$WORK/home3 SDL_VIDEODRIVER=none "$ROOT/usr/bin/vek" > /dev/null 2> "$WORK/err.txt" || status=$?
[ $status -eq 1 ] && [ "$(wc -l < "$WORK/err.txt")" = 1 ] &&
  grep -q "cannot start the video" "$WORK/err.txt" ||
  { cat "$WORK/err.txt"; fail "no clear message without video (status $status)"; }
echo "no video: $(cat "$WORK/err.txt")"

# Missing content: one clear line naming it, a failure status.
mv "$ROOT/usr/share/vek/sound" "$ROOT/usr/share/vek/sound.away"
status=0
HOME=$WORK/home3 "$ROOT/usr/bin/vek" > /dev/null 2> "$WORK/err.txt" || status=$?
[ $status -ne 0 ] || fail "the game started without its music"
[ "$(wc -l < "$WORK/err.txt")" = 1 ] && grep -q "cannot find the music" "$WORK/err.txt" ||
  { cat "$WORK/err.txt"; fail "no clear message about the missing music"; }
echo "missing content: $(cat "$WORK/err.txt")"
echo "package test passed"
