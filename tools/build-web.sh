#!/usr/bin/env bash
# Builds the game's web page with Debian's Emscripten: first libpng and zlib for WebAssembly
# from Debian's source packages (into build/wasm-deps, once), then the page, with the CMake
# preset "web" (build/web/page, with its tests) or "web-play" (build/web-play/page).
# Usage: tools/build-web.sh PRESET [more CMake options]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 PRESET [CMake options]" >&2; exit 2; }
preset=$1
shift
deps="$root/build/wasm-deps"
toolchain="$root/cmake/emscripten.cmake"
say() { printf '[build-web] %s\n' "$*"; }

bash "$root/tools/install-deps.sh" web
# Debian's em++ runs its JavaScript passes with node; a Node.js from outside Debian needs to be
# told where Debian's modules (acorn) are.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The Closure Compiler from npm, pinned by tools/web/package-lock.json, into build/npm. npm comes
# with Node.js where Node.js is not Debian's own (NodeSource's, which conflicts with Debian's
# npm package); else it is Debian's npm package.
if ! command -v npm >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends npm
fi
npm_dir="$root/build/npm"
if ! cmp -s "$root/tools/web/package-lock.json" "$npm_dir/package-lock.json" ||
   [ ! -x "$npm_dir/node_modules/google-closure-compiler-linux/compiler" ]; then
  mkdir -p "$npm_dir"
  cp "$root/tools/web/package.json" "$root/tools/web/package-lock.json" "$npm_dir/"
  (cd "$npm_dir" && npm ci --no-audit --no-fund)
fi

if [ -f "$root/tools/build-libpng.sh" ]; then
  bash "$root/tools/build-libpng.sh" --toolchain "$toolchain" --zlib "$deps"
elif [ ! -f "$deps/lib/libpng.a" ] || [ ! -f "$deps/lib/libz.a" ]; then
  # libpng and zlib compiled file by file with emcc from Debian's sources, with Debian's
  # patches; only what decoding needs of zlib (no gz* file functions).
  src="$deps-src"
  mkdir -p "$src" "$deps/lib" "$deps/include"
  if ! apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Version:'; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources
    else
      printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    fi | $sudo tee /etc/apt/sources.list.d/gribanol-src.sources >/dev/null
    $sudo apt-get update -q
  fi
  fetch() { # $1 = source package; prints the unpacked folder
    local v
    for v in $(apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -u -r -V); do
      [ -f "$src/${1}_${v#*:}.dsc" ] || (cd "$src" && apt-get source -q --download-only "$1=$v" >&2) || continue
      rm -rf "$src/$1"
      dpkg-source -x "$src/${1}_${v#*:}.dsc" "$src/$1" >&2
      echo "$src/$1"
      return 0
    done
    return 1
  }
  z=$(fetch zlib)
  p=$(fetch libpng1.6)
  say "compiling $(basename "$z") and $(basename "$p") for WebAssembly"
  cp "$z/zconf.h.in" "$deps/include/zconf.h"
  cp "$z/zlib.h" "$deps/include/"
  cp "$p/scripts/pnglibconf.h.prebuilt" "$deps/include/pnglibconf.h"
  cp "$p/png.h" "$p/pngconf.h" "$deps/include/"
  rm -rf "$src/obj" && mkdir "$src/obj"
  for f in adler32 crc32 inffast inflate inftrees zutil; do
    emcc -Oz -c "$z/$f.c" -I"$deps/include" -o "$src/obj/z_$f.o"
  done
  for f in png pngerror pngget pngmem pngread pngrio pngrtran pngrutil pngset pngtrans; do
    emcc -Oz -c "$p/$f.c" -I"$deps/include" -o "$src/obj/p_$f.o"
  done
  emar rcs "$deps/lib/libz.a" "$src"/obj/z_*.o
  emar rcs "$deps/lib/libpng.a" "$src"/obj/p_*.o
fi

cd "$root"
cmake --preset "$preset" "$@"
cmake --build --preset "$preset" -j"$(nproc)"
