# CMake toolchain file: cross-build for 64-bit Windows on Debian with mingw-w64.
#
# Packages (Debian 12): g++-mingw-w64-x86-64, libz-mingw-w64-dev.
#
# Usage:
#   cmake -S . -B build-win64 \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DGRIBANOL_MINGW_PREFIX=<prefix where tools/build-libpng.sh installed libpng>
#
# Compilers: the unsuffixed x86_64-w64-mingw32-gcc / -g++ names, which Debian
# manages with update-alternatives ("win32" thread model by default, "posix"
# as the other choice). The game is single-threaded, so either works, but the
# C and C++ compilers must use the same variant: this file stops with an error
# if they do not. Pass -DGRIBANOL_MINGW_THREADS=win32 (or posix) to use the
# suffixed compilers of one variant regardless of the alternatives.
#
# Libraries: searched only in the mingw-w64 sysroot (/usr/x86_64-w64-mingw32)
# and in GRIBANOL_MINGW_PREFIX, never in the host's /usr. Programs (awk, ...)
# are always taken from the host. find_package(ZLIB) is steered to the static
# libz.a (the sysroot also ships the DLL import library libz.dll.a), so that
# PNG::PNG -> ZLIB::ZLIB links zlib into the .exe.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GRIBANOL_MINGW_TRIPLET x86_64-w64-mingw32)
set(GRIBANOL_MINGW_SYSROOT /usr/${GRIBANOL_MINGW_TRIPLET})

set(GRIBANOL_MINGW_PREFIX "" CACHE PATH
    "Extra prefix holding cross-built libraries (libpng) for ${GRIBANOL_MINGW_TRIPLET}")
set(GRIBANOL_MINGW_THREADS "" CACHE STRING
    "Empty: use the update-alternatives choice; win32 or posix: force that compiler variant")

# try_compile() projects re-read this file; hand them the same choices.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GRIBANOL_MINGW_PREFIX GRIBANOL_MINGW_THREADS)

if(GRIBANOL_MINGW_THREADS STREQUAL "")
  set(_gribanol_suffix "")
elseif(GRIBANOL_MINGW_THREADS MATCHES "^(win32|posix)$")
  set(_gribanol_suffix "-${GRIBANOL_MINGW_THREADS}")
else()
  message(FATAL_ERROR "GRIBANOL_MINGW_THREADS must be empty, win32 or posix (got '${GRIBANOL_MINGW_THREADS}')")
endif()

set(CMAKE_C_COMPILER   ${GRIBANOL_MINGW_TRIPLET}-gcc${_gribanol_suffix})
set(CMAKE_CXX_COMPILER ${GRIBANOL_MINGW_TRIPLET}-g++${_gribanol_suffix})
set(CMAKE_RC_COMPILER  ${GRIBANOL_MINGW_TRIPLET}-windres)

# With the unsuffixed names, check that the two alternatives agree.
if(_gribanol_suffix STREQUAL "")
  find_program(_gribanol_cc_path  ${CMAKE_C_COMPILER})
  find_program(_gribanol_cxx_path ${CMAKE_CXX_COMPILER})
  if(_gribanol_cc_path AND _gribanol_cxx_path)
    get_filename_component(_gribanol_cc_real  "${_gribanol_cc_path}"  REALPATH)
    get_filename_component(_gribanol_cxx_real "${_gribanol_cxx_path}" REALPATH)
    string(REGEX MATCH "-(win32|posix)$" _gribanol_cc_variant  "${_gribanol_cc_real}")
    string(REGEX MATCH "-(win32|posix)$" _gribanol_cxx_variant "${_gribanol_cxx_real}")
    if(NOT _gribanol_cc_variant STREQUAL _gribanol_cxx_variant)
      message(FATAL_ERROR
        "${CMAKE_C_COMPILER} (${_gribanol_cc_real}) and ${CMAKE_CXX_COMPILER} "
        "(${_gribanol_cxx_real}) use different thread models. Align them with "
        "'update-alternatives --config ${GRIBANOL_MINGW_TRIPLET}-gcc' and "
        "'update-alternatives --config ${GRIBANOL_MINGW_TRIPLET}-g++', or pass "
        "-DGRIBANOL_MINGW_THREADS=win32 (or posix).")
    endif()
  endif()
endif()

set(CMAKE_FIND_ROOT_PATH ${GRIBANOL_MINGW_SYSROOT})
if(GRIBANOL_MINGW_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${GRIBANOL_MINGW_PREFIX}")
endif()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# FindZLIB (CMake >= 3.24) prefers libz.a over libz.dll.a when this is ON.
# An explicit -DZLIB_LIBRARY=... still wins.
set(ZLIB_USE_STATIC_LIBS ON CACHE BOOL "Link zlib statically (libz.a, not libz.dll.a)")
