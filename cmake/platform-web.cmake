# cmake/platform-web.cmake: the game as a web page (GRIBANOL_GUI=web), built with cmake/emscripten.cmake.
# The page's files land in <build>/page: index.html, gribanol.js, gribanol.wasm and the icon;
# the game reads dico.txt and 01.png .. 07.png from beside them.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "GRIBANOL_GUI=web needs the Emscripten toolchain: -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake")
endif()

set(_web ${PROJECT_SOURCE_DIR}/src/toolkit/web)
set(GRIBANOL_PAGE_DIR ${CMAKE_BINARY_DIR}/page)

# The C++ half of the toolkit (toolkit_web.h names its files); the DOM half is toolkit_web.js, and
# files_web.js holds the files for files_web.cpp.
add_library(gribanol_web STATIC ${_web}/toolkit_web.cpp ${_web}/drawing_web.cpp)
target_include_directories(gribanol_web PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(gribanol_web PUBLIC gribanol_toolkit_common)
gribanol_warnings(gribanol_web)

add_executable(gribanol ${_web}/main_web.cpp)
target_link_libraries(gribanol PRIVATE gribanol_core gribanol_web gribanol_files)
gribanol_warnings(gribanol)
set_target_properties(gribanol PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GRIBANOL_PAGE_DIR}
  SUFFIX .js LINK_DEPENDS "${_web}/toolkit_web.js;${_web}/files_web.js;${_web}/pre.js")

# Small files: size-optimised code, no exceptions or RTTI (the game uses neither), the small
# allocator, a page-only runtime, no file system (files_web.cpp reads what the page fetched). ASYNCIFY lets TkWaitEvent and the box wait for the page's
# events; only the calls that lead to them are instrumented (none of them is indirect).
# The stack is sized here, not left to Emscripten's default, which shrank from 5 MiB (Debian
# 12's 3.1.6) to 64 KiB (Debian 13's 3.1.69); the setting was renamed in 3.1.25. The runtime
# stays alive while the game waits for an event: noExitRuntime must be one of the Module
# properties the page passes in (pre.js sets it), or 3.1.69 ends the runtime at the first wait;
# so must instantiateWasm, by which pre.js hands over the code that the page asked for as it
# started, and onRuntimeInitialized, by which it starts the game (GbStart, main_web.cpp).
# toolkit_web.js asks GbNextFocus (toolkit_web.cpp) for the control Tab moves the focus to, also
# while the game waits for an event: it does not wait itself.
if(EMSCRIPTEN_VERSION VERSION_LESS 3.1.25)
  set(_stack_setting TOTAL_STACK)
else()
  set(_stack_setting STACK_SIZE)
endif()
foreach(t gribanol gribanol_web gribanol_toolkit_common gribanol_core gribanol_files gribanol_text)
  if(TARGET ${t})
    target_compile_options(${t} PRIVATE -Oz -fno-exceptions -fno-rtti)
  endif()
endforeach()
target_link_options(gribanol PRIVATE -Oz -fno-exceptions -fno-rtti
  "SHELL:--js-library ${_web}/toolkit_web.js" "SHELL:--js-library ${_web}/files_web.js"
  --pre-js ${_web}/pre.js
  -sENVIRONMENT=web -sMALLOC=emmalloc -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 "-sASYNCIFY_IMPORTS=['GbWaitEvent','GbMessageBox']"
  -s${_stack_setting}=1048576 "-sINCOMING_MODULE_JS_API=['preRun','noExitRuntime','instantiateWasm','onRuntimeInitialized']"
  "-sEXPORTED_FUNCTIONS=['_GbStart','_GbNextFocus']" -sTEXTDECODER=2 -sSUPPORT_ERRNO=0
  -sDYNAMIC_EXECUTION=0 -sFILESYSTEM=0)

# The Closure Compiler shrinks the JavaScript to half (tools/build-web.sh installs it from npm,
# pinned by tools/web/package-lock.json); Debian packages only a closure-compiler of 2013.
set(GRIBANOL_WEB_CLOSURE "" CACHE FILEPATH
  "The Closure Compiler for em++ --closure 1 (npm's google-closure-compiler-linux); empty: none")
if(GRIBANOL_WEB_CLOSURE)
  if(NOT EXISTS ${GRIBANOL_WEB_CLOSURE})
    message(FATAL_ERROR "GRIBANOL_WEB_CLOSURE=${GRIBANOL_WEB_CLOSURE} does not exist: run tools/build-web.sh, which installs it")
  endif()
  target_link_options(gribanol PRIVATE --closure 1)
  set_target_properties(gribanol PROPERTIES CXX_LINKER_LAUNCHER
    "${CMAKE_CXX_LINKER_LAUNCHER};EM_CLOSURE_COMPILER=${GRIBANOL_WEB_CLOSURE}")
endif()

# index.html, stamped with the release of gribanol.js (cmake/web-release.cmake), which it
# checks before it runs the script.
add_custom_command(OUTPUT ${GRIBANOL_PAGE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${_web}/index.html -DPAGE_DIR=${GRIBANOL_PAGE_DIR}
    -DFILES=gribanol.js -P ${PROJECT_SOURCE_DIR}/cmake/web-release.cmake
  DEPENDS gribanol ${_web}/index.html ${PROJECT_SOURCE_DIR}/cmake/web-release.cmake
  VERBATIM)
configure_file(${_web}/manifest.webmanifest ${GRIBANOL_PAGE_DIR}/manifest.webmanifest COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/src/toolkit/gtk/gribanol-48.png ${GRIBANOL_PAGE_DIR}/gribanol.png COPYONLY)
# The icons of the installed page (tools/make_icon.sh draws them for the hicolor theme too).
foreach(s 192 512)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/icons/${s}x${s}/gribanol.png
    ${GRIBANOL_PAGE_DIR}/gribanol-${s}.png COPYONLY)
endforeach()

# The service worker, stamped with a hash of the page's other files (cmake/web-release.cmake);
# the target gribanol stands for its two files, gribanol.js and gribanol.wasm.
set(_released index.html gribanol.js gribanol.wasm gribanol.png manifest.webmanifest
  gribanol-192.png gribanol-512.png)
list(TRANSFORM _released PREPEND ${GRIBANOL_PAGE_DIR}/ OUTPUT_VARIABLE _released_paths)
list(JOIN _released "," _released_names)
add_custom_command(OUTPUT ${GRIBANOL_PAGE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${_web}/sw.js -DPAGE_DIR=${GRIBANOL_PAGE_DIR}
    -DFILES=${_released_names} -P ${PROJECT_SOURCE_DIR}/cmake/web-release.cmake
  DEPENDS gribanol ${GRIBANOL_PAGE_DIR}/index.html ${GRIBANOL_PAGE_DIR}/manifest.webmanifest
    ${GRIBANOL_PAGE_DIR}/gribanol.png ${GRIBANOL_PAGE_DIR}/gribanol-192.png
    ${GRIBANOL_PAGE_DIR}/gribanol-512.png ${_web}/sw.js ${PROJECT_SOURCE_DIR}/cmake/web-release.cmake
  VERBATIM)
add_custom_target(gribanol_service_worker ALL DEPENDS ${GRIBANOL_PAGE_DIR}/sw.js)

# What a web host needs of the build: cmake/packaging.cmake installs these beside the game's
# files and packs them.
set(GRIBANOL_PAGE_FILES ${_released_paths} ${GRIBANOL_PAGE_DIR}/sw.js)
