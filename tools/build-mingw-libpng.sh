#!/usr/bin/env bash
# Cross-build a static libpng for 64-bit Windows (mingw-w64) from Debian's own
# libpng1.6 source package, and install it into PREFIX.
#
# Usage: tools/build-mingw-libpng.sh PREFIX [BUILD_DIR]
#
#   PREFIX     where lib/libpng16.a and include/png.h are installed; pass it to
#              CMake as -DGRIBANOL_MINGW_PREFIX=PREFIX together with
#              -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#   BUILD_DIR  work folder for the source and the build
#              (default: <parent of PREFIX>/gribanol-libpng-build)
#
# Meant for Debian 12 (bookworm), run as root: it installs the missing build
# packages with apt-get and adds a deb-src entry so that "apt-get source" can
# fetch libpng1.6. zlib comes from Debian's libz-mingw-w64-dev (static libz.a).
# Does nothing when PREFIX already holds the library and its headers.
#
# The newest source version apt knows is tried first; if the mirror cannot
# serve it, the next older one is built, with a warning. Set
# GRIBANOL_LIBPNG_VERSION=<Debian version> to pin one. libpng's install puts
# libpng16.a plus a libpng.a symlink to it in PREFIX/lib (FindPNG finds either).

set -euo pipefail

log() { printf '[build-mingw-libpng] %s\n' "$*"; }
die() { printf '[build-mingw-libpng] ERROR: %s\n' "$*" >&2; exit 1; }

if [[ $# -lt 1 || $# -gt 2 || -z "$1" ]]; then
  echo "usage: $0 PREFIX [BUILD_DIR]" >&2
  exit 2
fi

REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TOOLCHAIN="$REPO_ROOT/cmake/mingw-w64-x86_64.cmake"
[[ -f "$TOOLCHAIN" ]] || die "toolchain file not found: $TOOLCHAIN"

mkdir -p "$1"
PREFIX="$(cd "$1" && pwd)"
BUILD_DIR="${2:-$(dirname "$PREFIX")/gribanol-libpng-build}"
mkdir -p "$BUILD_DIR"
BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"

SYSROOT=/usr/x86_64-w64-mingw32
SRC_PKG=libpng1.6

# --- 0. Already done? --------------------------------------------------------
have_install() {
  { [[ -f "$PREFIX/lib/libpng16.a" ]] || [[ -f "$PREFIX/lib/libpng.a" ]]; } &&
    [[ -f "$PREFIX/include/png.h" ]] &&
    [[ -f "$PREFIX/include/pngconf.h" ]] &&
    [[ -f "$PREFIX/include/pnglibconf.h" ]]
}
if have_install; then
  log "static libpng and its headers are already in $PREFIX: nothing to do."
  exit 0
fi

log "prefix:    $PREFIX"
log "build dir: $BUILD_DIR"
log "toolchain: $TOOLCHAIN"

if [[ -r /etc/os-release ]]; then
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  if [[ "$codename" != bookworm ]]; then
    log "WARNING: this is '${codename:-unknown}', not Debian 12 (bookworm); going on anyway."
  fi
fi

need_root() {
  [[ "$(id -u)" -eq 0 ]] || die "$1 needs root (run this script as root)."
}

apt_lists_empty() {
  ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null
}

# --- 1. Build packages -------------------------------------------------------
PACKAGES=(dpkg-dev g++-mingw-w64-x86-64 libz-mingw-w64-dev cmake)
missing=()
for p in "${PACKAGES[@]}"; do
  if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)" != installed ]]; then
    missing+=("$p")
  fi
done
if [[ ${#missing[@]} -gt 0 ]]; then
  need_root "installing ${missing[*]}"
  if apt_lists_empty; then
    log "apt package lists are empty: running apt-get update"
    apt-get update
  fi
  log "installing missing packages: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
else
  log "packages already installed: ${PACKAGES[*]}"
fi

[[ -f "$SYSROOT/lib/libz.a" && -f "$SYSROOT/include/zlib.h" ]] ||
  die "static zlib not found ($SYSROOT/lib/libz.a, $SYSROOT/include/zlib.h)"

# --- 2. deb-src entry --------------------------------------------------------
SRC_LIST_DIR=/etc/apt/sources.list.d
OUR_SOURCES="$SRC_LIST_DIR/gribanol-src.sources"

have_deb_src() {
  # deb822 files with "Types: ... deb-src", or one-line "deb-src ..." entries.
  local f
  for f in "$SRC_LIST_DIR"/*.sources; do
    [[ -f "$f" ]] || continue
    grep -Eqi '^Types:.*\bdeb-src\b' "$f" && return 0
  done
  for f in /etc/apt/sources.list "$SRC_LIST_DIR"/*.list; do
    [[ -f "$f" ]] || continue
    grep -Eq '^[[:space:]]*deb-src[[:space:]]' "$f" && return 0
  done
  return 1
}

have_source_lists() {
  compgen -G '/var/lib/apt/lists/*_Sources*' >/dev/null
}

if have_deb_src; then
  log "a deb-src entry is already configured"
else
  need_root "adding a deb-src entry"
  stanzas="$(mktemp)"
  if [[ -f "$SRC_LIST_DIR/debian.sources" ]]; then
    # Same stanzas as debian.sources (URIs, Suites, Components, Signed-By),
    # one per paragraph, for those whose Types has "deb"; Types: deb-src only.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
      {
        out = ""; deb = 0; n = split($0, line, "\n")
        for (i = 1; i <= n; i++) {
          if (line[i] ~ /^[[:space:]]*#/) continue
          if (line[i] ~ /^Types:/) {
            if (line[i] ~ /[[:space:]]deb([[:space:]]|$)/) deb = 1
            line[i] = "Types: deb-src"
          }
          out = out line[i] "\n"
        }
        if (deb) { sub(/\n$/, "", out); print out }
      }' "$SRC_LIST_DIR/debian.sources" > "$stanzas"
  fi
  if grep -q '^Types: deb-src' "$stanzas"; then
    log "writing $OUR_SOURCES (deb-src twin of $SRC_LIST_DIR/debian.sources)"
  else
    log "writing $OUR_SOURCES (default Debian bookworm mirrors)"
    cat > "$stanzas" <<'EOF2'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF2
  fi
  { echo "# Added by tools/build-mingw-libpng.sh: source packages for apt-get source."
    cat "$stanzas"; } > "$OUR_SOURCES"
  rm -f "$stanzas"
  sed 's/^/    /' "$OUR_SOURCES"
  log "running apt-get update for the source lists"
  apt-get update
fi

if ! have_source_lists; then
  need_root "apt-get update"
  log "no source package lists downloaded yet: running apt-get update"
  apt-get update
fi

# --- 3. Fetch the Debian source package --------------------------------------
# Newest version first. If a mirror lacks the files of one version (seen: the
# newest security upload's .dsc answering 404), fall back to the next one,
# loudly. GRIBANOL_LIBPNG_VERSION=<debian version> pins one version.
SRC_DIR="$BUILD_DIR/src"
mkdir -p "$SRC_DIR"
if [[ -n "${GRIBANOL_LIBPNG_VERSION:-}" ]]; then
  VERSIONS=("$GRIBANOL_LIBPNG_VERSION")
else
  mapfile -t VERSIONS < <(apt-cache showsrc "$SRC_PKG" 2>/dev/null |
                          awk '/^Version:/ { print $2 }' | sort -u -r -V)
fi
[[ ${#VERSIONS[@]} -gt 0 ]] || die "apt knows no source package $SRC_PKG (deb-src lists missing?)"
log "source versions known to apt: ${VERSIONS[*]}"

fetch_version() { # $1 = Debian version; 0 when its .dsc is in $SRC_DIR
  local v="$1" dsc="$SRC_DIR/${SRC_PKG}_${1#*:}.dsc" dl_dir rc=0
  if [[ -f "$dsc" ]]; then
    log "source package already downloaded: $dsc"
    return 0
  fi
  log "downloading source package $SRC_PKG $v"
  if [[ "$(id -u)" -eq 0 ]] && getent passwd _apt >/dev/null; then
    # apt drops to the _apt user to download; give it a folder it owns under
    # /tmp (reachable whatever the build dir is), so it needs no unsandboxed
    # fallback, then move the files into place.
    dl_dir="$(mktemp -d /tmp/gribanol-apt-src.XXXXXX)"
    chown _apt "$dl_dir"
    (cd "$dl_dir" && apt-get source --download-only "$SRC_PKG=$v") || rc=$?
    if [[ $rc -eq 0 ]]; then
      chown -R "$(id -u):$(id -g)" "$dl_dir"
      mv -f "$dl_dir"/* "$SRC_DIR"/
    fi
    rm -rf "$dl_dir"
  else
    (cd "$SRC_DIR" && apt-get source --download-only "$SRC_PKG=$v") || rc=$?
  fi
  [[ $rc -eq 0 && -f "$dsc" ]]
}

VERSION=""
for v in "${VERSIONS[@]}"; do
  if fetch_version "$v"; then
    VERSION="$v"
    break
  fi
  log "WARNING: could not download $SRC_PKG $v; trying the next older version"
done
[[ -n "$VERSION" ]] || die "could not download any version of $SRC_PKG (${VERSIONS[*]})"
if [[ "$VERSION" != "${VERSIONS[0]}" ]]; then
  log "WARNING: building $SRC_PKG $VERSION, not the newest known version ${VERSIONS[0]}"
fi
UPSTREAM_VERSION="${VERSION#*:}"
UPSTREAM_VERSION="${UPSTREAM_VERSION%-*}"
DSC="$SRC_DIR/${SRC_PKG}_${VERSION#*:}.dsc"

# --- 4. Unpack with Debian's patches -----------------------------------------
UNPACKED="$SRC_DIR/libpng-$UPSTREAM_VERSION"
rm -rf "$UNPACKED"
log "unpacking with dpkg-source -x (applies Debian's patches) into $UNPACKED"
(cd "$SRC_DIR" && dpkg-source -x "$DSC" "$UNPACKED")
[[ -f "$UNPACKED/CMakeLists.txt" ]] || die "no CMakeLists.txt in $UNPACKED"

# --- 5. Configure, build, install --------------------------------------------
CMAKE_BUILD="$BUILD_DIR/build-$UPSTREAM_VERSION"
rm -rf "$CMAKE_BUILD"
log "configuring libpng $UPSTREAM_VERSION (static only, Release) in $CMAKE_BUILD"
cmake -S "$UNPACKED" -B "$CMAKE_BUILD" \
  -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DPNG_SHARED=OFF \
  -DPNG_STATIC=ON \
  -DPNG_EXECUTABLES=OFF \
  -DPNG_TESTS=OFF \
  -DZLIB_LIBRARY="$SYSROOT/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$SYSROOT/include"

jobs="$(nproc 2>/dev/null || echo 2)"
log "building with $jobs jobs"
start=$SECONDS
cmake --build "$CMAKE_BUILD" --parallel "$jobs"
log "build took $((SECONDS - start)) s"

log "installing into $PREFIX"
cmake --install "$CMAKE_BUILD"

have_install || die "install finished but libpng or its headers are missing in $PREFIX"
log "done:"
ls -l "$PREFIX"/lib/libpng*.a "$PREFIX"/include/png*.h | sed 's/^/    /'
log "use: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DGRIBANOL_MINGW_PREFIX=$PREFIX ..."
