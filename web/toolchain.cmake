# Builds vek for the browser with Debian's Emscripten:
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=web/toolchain.cmake -DVEK_CONTENT_DIR=build/game
# (scripts/web.sh does this, with the native build that makes the content).
find_program(VEK_EMCC emcc REQUIRED)
get_filename_component(VEK_EMCC_REAL ${VEK_EMCC} REALPATH)
get_filename_component(VEK_EMSCRIPTEN_ROOT ${VEK_EMCC_REAL} DIRECTORY)
include(${VEK_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
set(VEK_PLATFORM browser CACHE STRING "Platform layer: desktop, console or browser")
# emcc's optimising link runs node scripts that need Debian's node modules,
# which the installed node does not find by itself.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
