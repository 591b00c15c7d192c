#!/usr/bin/env bash
# Builds a static libpng (and, with --zlib, a static zlib first) from Debian's own source
# packages, libpng1.6 and zlib, with Debian's patches applied, for any CMake toolchain, and
# installs it into PREFIX (lib/ and include/).
#
# Usage: tools/build-libpng.sh [--toolchain FILE] [--zlib | --zlib-prefix DIR] [--work DIR] PREFIX
#
#   --toolchain FILE   CMake toolchain file (mingw-w64, Emscripten, ...); none: the host compiler
#   --zlib             build zlib from Debian's zlib source package into PREFIX too, and link
#                      libpng against it
#   --zlib-prefix DIR  take zlib from DIR/include and DIR/lib (for mingw-w64: the sysroot
#                      /usr/x86_64-w64-mingw32 of libz-mingw-w64-dev); neither option: CMake
#                      finds zlib itself
#   --work DIR         folder for the sources and the builds (default: PREFIX-src)
#
# The compiler and its flags come from the toolchain file or from the usual environment:
# CC=clang CFLAGS="-fsanitize=address,fuzzer-no-link" builds instrumented libraries.
# GRIBANOL_LIBPNG_VERSION / GRIBANOL_ZLIB_VERSION pin a Debian version.
# Nothing is done when PREFIX already holds a build made with the same options and flags.
# Debian 12; the packages it needs come from tools/packages/build-libpng.txt; adding the
# deb-src entry and installing packages need root (or sudo).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
say() { printf '[build-libpng] %s\n' "$*"; }
die() { printf '[build-libpng] error: %s\n' "$*" >&2; exit 1; }

toolchain="" zlib=no zlib_prefix="" work=""
while [ $# -gt 1 ]; do
  case "$1" in
    --toolchain) toolchain=$(realpath "$2"); shift 2 ;;
    --zlib) zlib=yes; shift ;;
    --zlib-prefix) zlib_prefix=$(realpath "$2"); shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) die "unknown option $1" ;;
  esac
done
[ $# -eq 1 ] && [ -n "$1" ] || die "usage: $0 [--toolchain FILE] [--zlib | --zlib-prefix DIR] [--work DIR] PREFIX"
mkdir -p "$1"
prefix=$(realpath "$1")
work=$(mkdir -p "${work:-$prefix-src}" && realpath "${work:-$prefix-src}")

# What this build is made of; a PREFIX built from the same recipe is left as it is.
stamp="$prefix/gribanol-build.txt"
recipe="toolchain=$toolchain zlib=$zlib zlib_prefix=$zlib_prefix CC=${CC:-} CFLAGS=${CFLAGS:-}"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ] && [ -f "$prefix/include/png.h" ]; then
  say "already built in $prefix"
  exit 0
fi
rm -f "$stamp"

bash "$here/install-deps.sh" build-libpng
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

# Debian source packages. The deb-src entry goes into a file of its own (the machine's own
# lists stay untouched), copied from debian.sources with its type changed, or Debian's default
# mirrors without it; apt-get update runs once, only when apt knows no source package yet.
# `apt-get source --download-only` fetches the .dsc with the upstream tarball and Debian's
# changes, newest version first (a mirror may lack the newest security upload's files);
# `dpkg-source -x` unpacks them with Debian's patches applied. Prints the unpacked folder.
fetch_source() { # $1 = source package, $2 = pinned Debian version or ""
  local list=/etc/apt/sources.list.d/gribanol-src.sources v dsc dir
  if [ -z "$(apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/')" ]; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources
    else
      printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\nTypes: deb-src\nURIs: http://deb.debian.org/debian-security\nSuites: bookworm-security\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    fi | $sudo tee "$list" >/dev/null
    $sudo apt-get update -qq >&2
  fi
  for v in ${2:-$(apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -u -r -V)}; do
    dsc="$work/${1}_${v#*:}.dsc"
    [ -f "$dsc" ] || (cd "$work" && apt-get source -qq --download-only "$1=$v" >/dev/null 2>&1) || true
    if [ -f "$dsc" ]; then
      dir="$work/$1-${v#*:}"
      rm -rf "$dir"
      dpkg-source -x "$dsc" "$dir" >/dev/null
      echo "$dir"
      return 0
    fi
    say "could not download $1 $v; trying an older version" >&2
  done
  die "no version of $1 could be downloaded"
}

cmake_args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
            -DCMAKE_POSITION_INDEPENDENT_CODE=ON)
[ -z "$toolchain" ] || cmake_args+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
configure_and_build() { # $1 = source folder, $2 = build folder, $3 = target, then CMake options
  local src=$1 bld=$2 target=$3
  shift 3
  rm -rf "$bld"
  cmake -S "$src" -B "$bld" -Wno-dev -Wno-deprecated "${cmake_args[@]}" "$@" >/dev/null
  cmake --build "$bld" --target "$target" -j"$(nproc)" >/dev/null
}

if [ "$zlib" = yes ]; then
  src=$(fetch_source zlib "${GRIBANOL_ZLIB_VERSION:-}")
  say "building zlib from $(basename "$src")"
  # Debian's repacked tarball drops win32/, whose resource file the CMake project names for
  # its DLL; an empty one lets it configure (only the static library is built).
  mkdir -p "$src/win32" && touch "$src/win32/zlib1.rc"
  configure_and_build "$src" "$work/zlib-build" zlibstatic
  # Only the static library and its two headers: a shared libz in PREFIX would be found first.
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$(find "$work/zlib-build" -maxdepth 1 -name '*.a' | head -n 1)" "$prefix/lib/libz.a"
  cp "$src/zlib.h" "$work/zlib-build/zconf.h" "$prefix/include/"
  zlib_prefix=$prefix
fi
zlib_args=()
[ -z "$zlib_prefix" ] || zlib_args=(-DZLIB_LIBRARY="$zlib_prefix/lib/libz.a"
                                    -DZLIB_INCLUDE_DIR="$zlib_prefix/include")

src=$(fetch_source libpng1.6 "${GRIBANOL_LIBPNG_VERSION:-}")
say "building libpng from $(basename "$src")${toolchain:+ with $(basename "$toolchain")}"
configure_and_build "$src" "$work/libpng-build" all -DPNG_SHARED=OFF -DPNG_STATIC=ON \
  -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF "${zlib_args[@]}"
cmake --install "$work/libpng-build" >/dev/null
[ -f "$prefix/include/png.h" ] || die "libpng's install left no png.h in $prefix"
echo "$recipe" > "$stamp"
say "installed into $prefix: $(cd "$prefix/lib" && echo lib*.a)"
