# cmake/platform-win32.cmake: GRIBANOL_GUI=win32, the Windows game: one GUI-subsystem .exe with
# its icon, manifest and version information.

add_subdirectory(src/toolkit/win32)  # gribanol_win32

set(_win32_src ${PROJECT_SOURCE_DIR}/src/toolkit/win32)
# The .exe stays in build/<preset>/src/toolkit/win32/, where the scripts and tests look for it.
set(_win32_out ${CMAKE_BINARY_DIR}/src/toolkit/win32)
configure_file(${_win32_src}/gribanol_version.h.in ${_win32_out}/gribanol_version.h @ONLY)

add_executable(gribanol WIN32 ${_win32_src}/main_win32.cpp ${_win32_src}/gribanol.rc)
target_include_directories(gribanol PRIVATE ${_win32_src} ${_win32_out})
# The toolkit comes after the core that calls it, for the static linker's one pass.
target_link_libraries(gribanol PRIVATE gribanol_core gribanol_win32 gribanol_files)
gribanol_warnings(gribanol)
set_target_properties(gribanol PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${_win32_out})
# The .rc file embeds the icon and the manifest: make them dependencies of the resource.
set_source_files_properties(${_win32_src}/gribanol.rc PROPERTIES OBJECT_DEPENDS
  "${_win32_src}/gribanol.ico;${_win32_src}/gribanol.manifest;${_win32_out}/gribanol_version.h")

if(MINGW)
  # wWinMain as entry point; libstdc++, libgcc, winpthread and zlib/libpng linked in, so that
  # the .exe needs only DLLs that Windows ships; unused code and symbols dropped for size.
  target_link_options(gribanol PRIVATE -municode -static -s -Wl,--gc-sections)
  foreach(t gribanol gribanol_win32 gribanol_core gribanol_text gribanol_files)
    target_compile_options(${t} PRIVATE -ffunction-sections -fdata-sections)
  endforeach()
elseif(MSVC)
  # The manifest comes from gribanol.rc; the linker must not add a second one.
  target_link_options(gribanol PRIVATE /MANIFEST:NO)
endif()
