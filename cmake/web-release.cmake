# cmake/web-release.cmake: writes SOURCE into PAGE_DIR under its own name with the release
# it belongs to, @GRIBANOL_RELEASE@: 16 hex digits of a SHA-256 over the names and contents of
# FILES (names in PAGE_DIR, separated by commas), one "name sha256\n" line each. The service
# worker sw.js is stamped with the page's other files: any change to one of them, a new
# gribanol.wasm above all, makes a new worker, and with it a new cache. index.html is stamped
# with gribanol.js, which it checks before running it.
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
get_filename_component(_name "${SOURCE}" NAME)
configure_file("${SOURCE}" "${PAGE_DIR}/${_name}" @ONLY)
