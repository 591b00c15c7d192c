# CMake toolchain file: the game for web browsers, with Debian's emscripten (em++ 3.1.x).
#
# Usage:
#   cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DGRIBANOL_GUI=web \
#         -DGRIBANOL_WASM_PREFIX=<prefix where tools/build-libpng.sh installed libpng and zlib>
#
# Libraries are searched in Emscripten's sysroot and in GRIBANOL_WASM_PREFIX only.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(GRIBANOL_WASM_PREFIX "" CACHE PATH "Prefix holding libpng and zlib built for WebAssembly")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GRIBANOL_WASM_PREFIX)
if(GRIBANOL_WASM_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${GRIBANOL_WASM_PREFIX}")
endif()

# em++'s JavaScript passes need Debian's acorn module, which a Node.js from outside Debian does
# not look for by itself: every compile and link step gets it on NODE_PATH.
if(EXISTS /usr/share/nodejs/acorn)
  set(_gribanol_node env "NODE_PATH=/usr/share/nodejs:$ENV{NODE_PATH}")
  set(CMAKE_C_COMPILER_LAUNCHER ${_gribanol_node})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_gribanol_node})
  set(CMAKE_C_LINKER_LAUNCHER ${_gribanol_node})
  set(CMAKE_CXX_LINKER_LAUNCHER ${_gribanol_node})
endif()

# Every byte of code goes over the network with the page: optimise for size in every build type
# that optimises, here and in the libraries built with this file (tools/build-libpng.sh). Cache
# entries, because CMake's compiler modules append -O3 to the defaults.
foreach(_lang C CXX)
  set(CMAKE_${_lang}_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "Flags of Release builds")
  set(CMAKE_${_lang}_FLAGS_MINSIZEREL "-Oz -DNDEBUG" CACHE STRING "Flags of MinSizeRel builds")
  set(CMAKE_${_lang}_FLAGS_RELWITHDEBINFO "-Oz -g -DNDEBUG" CACHE STRING "Flags of RelWithDebInfo builds")
endforeach()
