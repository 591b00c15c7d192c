# cmake/web-release.cmake: writes the page's service worker <PAGE_DIR>/sw.js from SOURCE, with
# the release it serves: 16 hex digits of a SHA-256 over the names and contents of the page's
# own files, FILES (names in PAGE_DIR, separated by commas). Any change to one of them, a new
# gribanol.wasm above all, makes a new worker, and with it a new cache.
#   cmake -DSOURCE=src/toolkit/web/sw.js -DPAGE_DIR=build/web/page \
#         -DFILES=index.html,gribanol.js,gribanol.wasm -P cmake/web-release.cmake
string(REPLACE "," ";" _files "${FILES}")
set(_sums "")
foreach(f IN LISTS _files)
  file(SHA256 "${PAGE_DIR}/${f}" _sum)
  string(APPEND _sums "${f} ${_sum}\n")
endforeach()
string(SHA256 _release "${_sums}")
string(SUBSTRING "${_release}" 0 16 GRIBANOL_RELEASE)
configure_file("${SOURCE}" "${PAGE_DIR}/sw.js" @ONLY)
