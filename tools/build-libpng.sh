#!/usr/bin/env bash
# Builds a static libpng (and, with --zlib, a static zlib first) from Debian's own source
# packages, libpng1.6 and zlib, with Debian's patches applied (or the upstream tarball of the
# same version where the mirror serves only that), for any CMake toolchain, and installs it
# into PREFIX (lib/ and include/).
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
# Debian 12 or 13; the packages it needs come from tools/packages/build-libpng.txt (installing
# them needs root, or sudo).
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

# Debian source packages, from the deb-src entries of the running release's own suites: the
# machine's deb entries of those suites (tools/apt-sources.sh reads them from the one-line and
# the deb822 files) with their type changed. apt reads them from a setup of this script's own,
# build/apt-src (its sources, its lists, its cache), brought up to date on every run: nothing
# under /etc/apt or /var/lib/apt changes, whatever way the script ends. Newest version first
# (as Debian orders versions), each version is taken
#   - as Debian's source package when all its files download (`apt-get source`, unpacked by
#     `dpkg-source -x` with Debian's patches applied), else
#   - as the upstream tarball alone (the .orig of the same version, without Debian's patches),
#     when the mirror serves it but not the rest (a mirror may lack a new upload's .dsc);
# else the next older version is tried. The line "taking ..." says which it took. Prints the
# unpacked folder.
. "$here/apt-sources.sh"
apt_dir=$(mkdir -p "$here/../build/apt-src" && realpath "$here/../build/apt-src")
apt_src=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts"
         -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
         -o APT::Sandbox::User="$(id -un)")
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
apt_release_src_lines > "$apt_dir/sources.list"
[ -s "$apt_dir/sources.list" ] ||
  die "apt has no source of the running release ($(apt_codename)) to take deb-src entries from"
say "deb-src entries for $(awk '{ printf "%s ", $(NF - 1) }' "$apt_dir/sources.list")from apt's own sources"
apt-get "${apt_src[@]}" update -qq
orig_is() { # $1 = file, $2 = ALGORITHM:checksum as apt prints it
  local algo=${2%%:*}
  [ -f "$1" ] && [ "$(${algo,,}sum "$1" 2>/dev/null | cut -d ' ' -f 1)" = "${2#*:}" ]
}
fetch_source() { # $1 = source package, $2 = pinned Debian version or ""
  local v dsc dir uri file hash
  for v in ${2:-$(apt-cache "${apt_src[@]}" showsrc "$1" | awk '/^Version:/ { print $2 }' | apt_newest_first)}; do
    dsc="$work/${1}_${v#*:}.dsc"
    dir="$work/$1-${v#*:}"
    [ -f "$dsc" ] || (cd "$work" && apt-get "${apt_src[@]}" source -qq --download-only "$1=$v" >/dev/null 2>&1) || true
    if [ -f "$dsc" ]; then
      rm -rf "$dir"
      dpkg-source -x "$dsc" "$dir" >/dev/null
      say "taking $1 $v: Debian's source package, with Debian's patches" >&2
      echo "$dir"
      return 0
    fi
    # The upstream tarball of the same version, with apt's own downloader and its checksum (a
    # failed `apt-get source` may have left it in $work already; --print-uris leaves out what is
    # there, so it is asked from an empty folder).
    mkdir -p "$work/uris"
    read -r uri file _ hash < <(cd "$work/uris" && apt-get "${apt_src[@]}" source -qq --print-uris "$1=$v" 2>/dev/null |
                                 grep -E "^'[^']*\.orig\.tar\.[a-z0-9]+' " | tr -d "'") || true
    if [ -n "${file:-}" ] && { orig_is "$work/$file" "$hash" ||
        /usr/lib/apt/apt-helper download-file "$uri" "$work/$file" "$hash" >/dev/null 2>&1; }; then
      rm -rf "$dir"
      mkdir -p "$dir"
      tar -xf "$work/$file" -C "$dir" --strip-components=1
      say "taking $1 $v: the upstream tarball $file only, without Debian's patches" \
          "(the rest of Debian's source package could not be downloaded)" >&2
      echo "$dir"
      return 0
    fi
    rm -f "$work/${file:-none}"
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
