#!/usr/bin/env bash
# One replay result on every build: builds vek-replay in every configuration
# this machine can make, plays the same attempts with each and compares what
# they give, byte for byte, with the first build's.
#
#   scripts/determinism.sh [--runner NAME=COMMAND]...
#
# Builds (in build-det/ unless noted): g++ -O0, g++ -O2 (the normal build,
# build/), g++ -O3 -march=native, clang -O2, clang -O3 of the console
# platform (build-clang/, when there), the sanitizer build (build-asan/, when
# there) and a 32-bit i686 g++ -O2 build against Debian's i386 SDL libraries
# (skipped when they are not installed: scripts/install-deps.sh installs them
# where it can). Each
# --runner adds a ready vek-replay command taking vek-replay's arguments, for
# example a browser build's NAME=node COMMAND="node build-web/vek-replay.js".
#
# Attempts: every shipped solution as it is, the same with a pause of 40
# frames inserted (a paused attempt records the same replay), and every
# fifth solution slowed to half speed (it mostly fails: misses and frame
# limits); each script is played with --write-replay, and every replay it
# writes is played back. Compared: the result line of every run and every
# replay file.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
OUT=${OUT:-build-det}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

runners=()  # "name=command"
while [ $# -gt 0 ]; do
  case $1 in
    --runner) runners+=("$2"); shift 2 ;;
    *) echo "usage: scripts/determinism.sh [--runner NAME=COMMAND]..." >&2; exit 2 ;;
  esac
done

# The game folder (maps and targets) of the normal build, which is also the
# g++ -O2 build.
if [ ! -x build/vek-replay ] || [ ! -d build/game/data/1 ]; then
  BUILD_DIR=build bash scripts/build.sh
fi
GAME=$PWD/build/game
mkdir -p "$OUT"

# Configures and builds only vek-replay in $OUT/NAME with extra CMake arguments.
# Its compiler's messages go to $OUT/NAME.log.
build_replay() {
  local name=$1
  shift
  if ! { cmake -S . -B "$OUT/$name" -DVEK_TESTS=OFF -DVEK_CONTENT=OFF "$@" &&
    cmake --build "$OUT/$name" -j "$JOBS" --target vek-replay; } >"$OUT/$name.log" 2>&1; then
    cat "$OUT/$name.log" >&2
    return 1
  fi
  echo "$PWD/$OUT/$name/vek-replay"
}

# The i686 build: Debian's i386 runtime libraries with the (architecture
# neutral) headers of the amd64 development packages.
build_i686() {
  local dir=$OUT/i686 lib=/usr/lib/i386-linux-gnu
  for f in libSDL-1.2.so.0 libSDL_mixer-1.2.so.0 libpng16.so.16 libz.so.1; do
    [ -e "$lib/$f" ] || return 1
  done
  echo 'int main(){return 0;}' >"$OUT/m32.cpp"
  g++ -m32 "$OUT/m32.cpp" -o "$OUT/m32" 2>/dev/null && "$OUT/m32" || return 1
  mkdir -p "$dir/i386/pkgconfig"
  ln -sf "$lib/libSDL-1.2.so.0" "$dir/i386/libSDL.so"
  ln -sf "$lib/libSDL_mixer-1.2.so.0" "$dir/i386/libSDL_mixer.so"
  ln -sf "$lib/libpng16.so.16" "$dir/i386/libpng16.so"
  ln -sf "$lib/libz.so.1" "$dir/i386/libz.so"
  local libs=$PWD/$dir/i386
  printf 'Name: sdl\nDescription: SDL\nVersion: 1.2.15\nLibs: -L%s -lSDL\nCflags: -I/usr/include/SDL -D_GNU_SOURCE=1 -D_REENTRANT\n' \
    "$libs" >"$dir/i386/pkgconfig/sdl.pc"
  printf 'Name: SDL_mixer\nDescription: SDL_mixer\nVersion: 1.2.12\nRequires: sdl\nLibs: -L%s -lSDL_mixer\nCflags: -I/usr/include/SDL\n' \
    "$libs" >"$dir/i386/pkgconfig/SDL_mixer.pc"
  PKG_CONFIG_LIBDIR=$libs/pkgconfig build_replay i686 -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="-m32 -O2" -DCMAKE_CXX_FLAGS="-m32 -O2" \
    -DPNG_LIBRARY="$libs/libpng16.so" -DPNG_PNG_INCLUDE_DIR=/usr/include \
    -DZLIB_LIBRARY="$libs/libz.so" -DZLIB_INCLUDE_DIR=/usr/include
}

builds=() skipped=()
builds+=("gcc-O0=$(CC=gcc CXX=g++ build_replay gcc-O0 -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O0)")
builds+=("gcc-O2=$PWD/build/vek-replay")
builds+=("gcc-O3-native=$(CC=gcc CXX=g++ build_replay gcc-O3-native -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS='-O3 -march=native')")
builds+=("clang-O2=$(CC=clang CXX=clang++ build_replay clang-O2 -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS=-O2)")
if [ -x build-clang/vek-replay ]; then
  builds+=("clang-O3-console=$PWD/build-clang/vek-replay")
else
  skipped+=("clang-O3-console (no build-clang/)")
fi
if [ -x build-asan/vek-replay ]; then
  builds+=("sanitizer=$PWD/build-asan/vek-replay")
else
  skipped+=("sanitizer (no build-asan/)")
fi
if i686=$(build_i686 2>/dev/null); then
  builds+=("i686=$i686")
else
  skipped+=("i686 (no 32-bit compiler or i386 SDL libraries, or the build failed: $OUT/i686.log)")
fi
builds+=("${runners[@]}")

# ---- The attempts ----
cases=$OUT/cases
rm -rf "$cases"
mkdir -p "$cases"
# Inserts a pause of 40 frames before the first frame F >= 30 at which the
# script neither changes its buttons (at F - 1 or F) nor holds B, X or Y:
# X in frame F, B on Resume 40 frames later; the later lines move on by 40.
add_pause() {
  awk '
    { frame[NR] = $1; $1 = ""; held[NR] = $0; n = NR }
    END {
      f = 30
      for (;;) {
        h = ""; clash = 0
        for (i = 1; i <= n; i++) {
          if (frame[i] <= f - 1) h = held[i]
          if (frame[i] == f - 1 || frame[i] == f) clash = 1
        }
        if (!clash && h !~ / (B|X|Y)( |$)/) break
        f++
      }
      for (i = 1; i <= n; i++) if (frame[i] < f - 1) print frame[i] held[i]
      print (f - 1) h " X"; print f h; print (f + 39) h " B"; print (f + 40) h
      for (i = 1; i <= n; i++) if (frame[i] > f) print (frame[i] + 40) held[i]
    }' "$1"
}
for sol in content/solutions/*/*.txt; do
  s=$(basename "$(dirname "$sol")") n=$(basename "$sol" .txt)
  grep -v '^[[:space:]]*\(#\|$\)' "$sol" | sed 's/#.*//' >"$cases/$s-$n.txt"
  add_pause "$cases/$s-$n.txt" >"$cases/$s-$n-paused.txt"
  if [ $((n % 5)) = 0 ]; then
    awk '{ $1 = $1 * 2; print }' "$cases/$s-$n.txt" >"$cases/$s-$n-slow.txt"
  fi
done

# Plays every attempt with one vek-replay command into DIR.
play_all() {
  local cmd=$1 dir=$2 c name s n out
  rm -rf "$dir"
  mkdir -p "$dir"
  for c in "$cases"/*.txt; do
    name=$(basename "$c" .txt)
    s=${name%%-*} n=${name#*-}
    n=${n%%-*}
    out=$($cmd --dir "$GAME" --set "$s" --stage "$n" --write-replay "$dir/$name.dat" "$c" 2>&1) ||
      true
    echo "$out" >"$dir/$name.result"
    if [ -f "$dir/$name.dat" ]; then
      $cmd --dir "$GAME" --set "$s" --stage "$n" "$dir/$name.dat" >"$dir/$name.playback" 2>&1 ||
        true
    fi
  done
}

first="" failed=()
for b in "${builds[@]}"; do
  name=${b%%=*} cmd=${b#*=}
  start=$SECONDS
  play_all "$cmd" "$OUT/results/$name"
  files=$(ls "$OUT/results/$name" | wc -l)
  if [ -z "$first" ]; then
    first=$name
    verdict="reference"
  elif diff -r -q "$OUT/results/$first" "$OUT/results/$name" >"$OUT/results/$name.diff"; then
    verdict="identical"
  else
    verdict="DIFFERENT: $(wc -l <"$OUT/results/$name.diff") files (see $OUT/results/$name.diff)"
    failed+=("$name")
  fi
  printf '%-14s %4d result lines and replays in %4ds: %s\n' "$name" "$files" $((SECONDS - start)) \
    "$verdict"
done
cleared=$(grep -l '^cleared' "$OUT/results/$first"/*.result | wc -l)
# A pause is invisible to play: the paused attempts record the plain ones' replays.
for p in "$OUT/results/$first"/*-paused.dat; do
  if ! cmp -s "$p" "${p%-paused.dat}.dat"; then
    echo "$(basename "$p") differs from the attempt without the pause"
    failed+=("pause")
  fi
done
echo "$(ls "$cases" | wc -l) attempts ($cleared cleared), ${#builds[@]} builds compared"
for s in "${skipped[@]}"; do
  echo "skipped: $s"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "replays differ in: ${failed[*]}"
  exit 1
fi
