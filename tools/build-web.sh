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

# libpng and zlib from Debian's source packages, with cmake/emscripten.cmake (size-optimised).
bash "$root/tools/build-libpng.sh" --toolchain "$toolchain" --zlib "$deps"

cd "$root"
cmake --preset "$preset" "$@"
cmake --build --preset "$preset" -j"$(nproc)"
