# cmake/packaging-windows.cmake: the Windows release, one flat folder: gribanol.exe, the
# word-list checker gribanol-dico.exe, dico.txt, 01.png .. 07.png, LICENSE.txt and LISEZMOI.txt
# (French). The game reads its files from its
# working directory, so everything stays together; Notepad's texts get CR LF line ends.
# CPack makes gribanol-<version>-win64.zip of it, and an NSIS installer
# gribanol-<version>-win64-setup.exe through packaging/windows/nsis.cmake.

# Installing (and cpack) takes the built game and does not build every test program first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS gribanol gribanol-dico RUNTIME DESTINATION .)
install(FILES ${GRIBANOL_DATA_FILES} DESTINATION .)  # from cmake/packaging.cmake

set(_gribanol_texts "${PROJECT_BINARY_DIR}/packaging/windows")
configure_file("${PROJECT_SOURCE_DIR}/LICENSE" "${_gribanol_texts}/LICENSE.txt" @ONLY NEWLINE_STYLE CRLF)
configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/LISEZMOI.txt.in" "${_gribanol_texts}/LISEZMOI.txt"
  @ONLY NEWLINE_STYLE CRLF)
install(FILES "${_gribanol_texts}/LICENSE.txt" "${_gribanol_texts}/LISEZMOI.txt" DESTINATION .)

# The .exe is stripped when linked (-s): the packages ship that very file, the one the Windows
# stage tested, not one rewritten by a second strip.
set(CPACK_STRIP_FILES OFF)
find_program(GRIBANOL_MAKENSIS makensis)
set(CPACK_PACKAGE_FILE_NAME "gribanol-${PROJECT_VERSION}-win64")
set(CPACK_GENERATOR ZIP)
if(GRIBANOL_MAKENSIS)
  list(APPEND CPACK_GENERATOR External)
  set(CPACK_EXTERNAL_ENABLE_STAGING ON)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${PROJECT_SOURCE_DIR}/packaging/windows/nsis.cmake")
  set(CPACK_GRIBANOL_MAKENSIS "${GRIBANOL_MAKENSIS}")
  set(CPACK_GRIBANOL_NSI "${PROJECT_SOURCE_DIR}/packaging/windows/gribanol.nsi")
  # The installer's icon is the game's, the one its resource script embeds.
  set(CPACK_GRIBANOL_ICON "${PROJECT_SOURCE_DIR}/src/toolkit/win32/gribanol.ico")
  if(NOT EXISTS "${CPACK_GRIBANOL_ICON}")
    message(FATAL_ERROR "no ${CPACK_GRIBANOL_ICON}: the installer takes the game's icon from there")
  endif()
  set(CPACK_GRIBANOL_INSTALLER_NAME "${CPACK_PACKAGE_FILE_NAME}-setup.exe")
else()
  message(STATUS "makensis not found: cpack makes the ZIP only (Debian package nsis)")
endif()
