#!/usr/bin/env bash
# The web stage: builds the page with Emscripten (libpng and zlib built for WebAssembly from
# Debian's source packages), reports the size of the page's files, then plays the page in
# headless Chromium through CTest (the preset "web", build/web), servers that misbehave
# included, and audits it with Lighthouse and axe-core (npm, tools/web). Screenshots land in
# build/web/screenshots/, Lighthouse's reports in build/web/lighthouse/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/web"
started=$SECONDS
say() { printf '[web] %s\n' "$*"; }
trap 'say "finished in $((SECONDS - started)) s (exit code $?)"' EXIT

bash "$root/tools/build-web.sh" web

say "the page's own files (bytes, raw and gzip -9):"
for f in index.html gribanol.js gribanol.wasm; do
  printf '[web]   %-14s %8d %8d\n' "$f" "$(wc -c < "$build/page/$f")" "$(gzip -9c "$build/page/$f" | wc -c)"
done

cd "$root"
# The zip for static web hosts, which the test "web_e2e_package" unpacks and plays.
cpack --config build/web/CPackConfig.cmake -B build/web/packages
ctest --preset web -j"$(nproc)"
