# packaging/windows/nsis.cmake: CPack's External generator runs this script to build the NSIS
# installer from the staged install folder (CPACK_TEMPORARY_DIRECTORY), with makensis, which
# runs on Linux as well as on Windows.
#
# The installer is a script of our own (gribanol.nsi) rather than CPack's NSIS generator: CPack's
# template makes a 32-bit installer (no "Target amd64-unicode", so under Wine it needs the 32-bit
# Wine and on Windows it lands in the 32-bit registry view), writes no version resource and no
# EstimatedSize, and brings pages the game has no use for (PATH editing, components).

set(staging "${CPACK_TEMPORARY_DIRECTORY}")
set(work "${CPACK_TOPLEVEL_DIRECTORY}/nsis")
file(MAKE_DIRECTORY "${work}")

# One "File" line and one "Delete" line per staged file; the folder is flat.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${staging}" "${staging}/*")
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "nothing staged in ${staging}")
endif()
set(file_lines "")
set(delete_lines "")
set(size 0)
foreach(f IN LISTS files)
  if(f MATCHES "/")
    message(FATAL_ERROR "the Windows folder is flat, but ${f} lies in a sub-folder")
  endif()
  string(APPEND file_lines "File \"${staging}/${f}\"\n")
  string(APPEND delete_lines "Delete \"$INSTDIR\\${f}\"\n")
  file(SIZE "${staging}/${f}" bytes)
  math(EXPR size "${size} + ${bytes}")
endforeach()
file(WRITE "${work}/files.nsh" "${file_lines}")
file(WRITE "${work}/deletes.nsh" "${delete_lines}")
math(EXPR size_kb "(${size} + 1023) / 1024")

set(out "${CPACK_PACKAGE_DIRECTORY}/${CPACK_GRIBANOL_INSTALLER_NAME}")
execute_process(
  COMMAND "${CPACK_GRIBANOL_MAKENSIS}" -V2 -WX
    "-DVERSION=${CPACK_PACKAGE_VERSION}"
    "-DPUBLISHER=${CPACK_PACKAGE_VENDOR}"
    "-DVERSION4=${CPACK_PACKAGE_VERSION_MAJOR}.${CPACK_PACKAGE_VERSION_MINOR}.${CPACK_PACKAGE_VERSION_PATCH}.0"
    "-DOUTFILE=${out}"
    "-DICON=${CPACK_GRIBANOL_ICON}"
    "-DLICENSE_FILE=${staging}/LICENSE.txt"
    "-DSIZE_KB=${size_kb}"
    "-DFILES_NSH=${work}/files.nsh"
    "-DDELETES_NSH=${work}/deletes.nsh"
    "${CPACK_GRIBANOL_NSI}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "makensis failed (${rc})")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${out}")
