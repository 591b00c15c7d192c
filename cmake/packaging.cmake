# cmake/packaging.cmake: what `cmake --install` puts where, and the packages CPack makes of it.
# Included by the top-level CMakeLists.txt once the game's program target exists. The version
# is the project's (project(VERSION)); its release date and notes come from CHANGELOG.md
# (cmake/changelog.cmake).
#
# Linux (GTK): the FHS layout of a game, as Debian wants it:
#   games/gribanol                        the program (/usr/games with the package's prefix)
#   games/gribanol-dico                   the word-list checker, a command for the terminal: a
#                                         game's program, so in the games' folder
#   share/games/gribanol/                 dico.txt and 01.png ... 07.png
#   share/applications/<id>.desktop      starts the program with the data folder as working
#                                         directory (Path=), so a menu start finds the files
#   share/icons/hicolor/*/apps/gribanol.*  16 ... 512 px and a scalable SVG (tools/make_icon.sh)
#   share/metainfo/<id>.metainfo.xml      AppStream
#   share/man/man6/gribanol.6.gz          French manual pages; gribanol-dico's in man1
#   share/doc/gribanol/                   copyright (Debian's format) and changelog.gz
#   share/lintian/overrides/gribanol      the lintian tags that do not apply, each with its reason
# CPack makes gribanol_<version>_amd64.deb of it (package preset "release").
#
# Web: the page's files (index.html, gribanol.js, gribanol.wasm, the icon), dico.txt,
# 01.png ... 07.png and LICENSE side by side, ready for any static web host; CPack makes
# gribanol-<version>-web.zip of them (package preset "web-play").

include(GNUInstallDirs)

# The project has no web site and no mail domain of its own: the packages name no homepage, and
# the maintainer address Debian requires (GRIBANOL_AUTHORS, CMakeLists.txt) is on ".invalid", a
# top-level domain reserved never to exist (RFC 2606), so that no mail and no player ever
# reaches a domain someone else could register. The AppStream ID (and the desktop entry's name)
# is the reverse of that address, in lower case as AppStream wants it: no one else can ever hold
# gribanol.invalid, so no other software can take the ID.
set(GRIBANOL_DOMAIN gribanol.invalid)
set(GRIBANOL_DEVELOPER_ID invalid.gribanol)
set(GRIBANOL_APP_ID ${GRIBANOL_DEVELOPER_ID}.gribanol)
set(GRIBANOL_MAINTAINER "${GRIBANOL_AUTHORS} <authors@${GRIBANOL_DOMAIN}>")

set(CPACK_PACKAGE_NAME gribanol)
set(CPACK_PACKAGE_VENDOR "${GRIBANOL_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${GRIBANOL_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-guessing game in French")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)

# The game's files, read from its working directory: the same on every platform.
set(GRIBANOL_DATA_FILES ${PROJECT_SOURCE_DIR}/data/dico.txt)
foreach(k 1 2 3 4 5 6 7)
  list(APPEND GRIBANOL_DATA_FILES ${PROJECT_SOURCE_DIR}/data/0${k}.png)
endforeach()

# The release date and notes, from CHANGELOG.md.
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)
gribanol_read_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_VERSION})

if(NOT WIN32 AND GRIBANOL_GUI STREQUAL "gtk")
  set(_linux ${PROJECT_SOURCE_DIR}/packaging/linux)
  set(_gen ${PROJECT_BINARY_DIR}/packaging)
  set(GRIBANOL_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/games/gribanol)
  set(GRIBANOL_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gribanol)

  install(TARGETS gribanol gribanol-dico RUNTIME DESTINATION games)
  install(FILES ${GRIBANOL_DATA_FILES} DESTINATION ${GRIBANOL_DATA_DESTINATION})

  # The desktop entry and the manual page name installed paths: their prefix is the one of the
  # install (`cmake --install --prefix`, or /usr in the package), so they are finished at install
  # time. Everything else is filled in now, leaving @CMAKE_INSTALL_PREFIX@ for then.
  set(GRIBANOL_INSTALLED_PROGRAM "@CMAKE_INSTALL_PREFIX@/games/gribanol")
  set(GRIBANOL_INSTALLED_DATA "@CMAKE_INSTALL_PREFIX@/${GRIBANOL_DATA_DESTINATION}")
  set(GRIBANOL_INSTALLED_DOC "@CMAKE_INSTALL_PREFIX@/${GRIBANOL_DOC_DESTINATION}")
  configure_file(${_linux}/gribanol.desktop.in ${_gen}/stage/gribanol.desktop @ONLY)
  configure_file(${_linux}/gribanol.6.in ${_gen}/stage/gribanol.6 @ONLY)
  configure_file(${_linux}/gribanol-dico.1.in ${_gen}/gribanol-dico.1 @ONLY)
  file(CONFIGURE OUTPUT ${_gen}/stage/changelog CONTENT "${GRIBANOL_DEBIAN_CHANGELOG}\n")
  configure_file(${_linux}/gribanol.metainfo.xml.in ${_gen}/${GRIBANOL_APP_ID}.metainfo.xml @ONLY)
  find_program(GRIBANOL_GZIP gzip REQUIRED)
  install(CODE "
    configure_file(\"${_gen}/stage/gribanol.desktop\" \"${_gen}/${GRIBANOL_APP_ID}.desktop\" @ONLY)
    configure_file(\"${_gen}/stage/gribanol.6\" \"${_gen}/gribanol.6\" @ONLY)
    foreach(f gribanol.6 gribanol-dico.1 stage/changelog)
      get_filename_component(n \"\${f}\" NAME)
      execute_process(COMMAND \"${GRIBANOL_GZIP}\" -9nc \"${_gen}/\${f}\"
        OUTPUT_FILE \"${_gen}/\${n}.gz\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()")
  install(FILES ${_gen}/${GRIBANOL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${_gen}/gribanol.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${_gen}/gribanol-dico.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${_gen}/${GRIBANOL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${_linux}/copyright ${_gen}/changelog.gz DESTINATION ${GRIBANOL_DOC_DESTINATION})
  install(FILES ${_linux}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME gribanol)
  foreach(s 16 24 32 48 64 128 192 256 512)
    install(FILES ${_linux}/icons/${s}x${s}/gribanol.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${s}x${s}/apps)
  endforeach()
  install(FILES ${_linux}/icons/scalable/gribanol.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  # The Debian package. CPack installs with DESTDIR (CPACK_SET_DESTDIR), so that the install
  # prefix the files above are finished with is the package's /usr, not its staging folder.
  set(CPACK_GENERATOR DEB)
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GRIBANOL_MAINTAINER}")
  # The hidden word asks for Arial: Liberation Sans has its metrics.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
  # CPack puts the summary line first and indents these lines below it.
  set(CPACK_PACKAGE_DESCRIPTION "Press Nouvelle partie: a word is drawn at random from the dictionary and
shown as a row of dashes. Press the letter buttons A to Z: a letter that
occurs in the word is revealed everywhere it occurs, a wrong guess adds a
piece to the drawing. Reveal the whole word to win; the seventh wrong guess
loses.

The game reads its word list, dico.txt, from its working directory, so any
list of words can be played: see gribanol(6).")
endif()

# Windows: a flat folder, its ZIP and its installer.
if(GRIBANOL_GUI STREQUAL "win32")
  include(${CMAKE_CURRENT_LIST_DIR}/packaging-windows.cmake)
endif()

if(GRIBANOL_GUI STREQUAL "web")
  install(FILES ${GRIBANOL_PAGE_FILES} ${GRIBANOL_DATA_FILES} ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME gribanol-${PROJECT_VERSION}-web)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_STRIP_FILES OFF)
endif()

# One source, the same packages: every date inside them is SOURCE_DATE_EPOCH (set at cpack time
# by cmake/packaging-epoch.cmake), every mode 755 or 644 (packaging/staged-files.cmake, which
# also takes the .comment and .note sections out of the Debian package's programs, as Debian's
# own builds do), and a ZIP's entries come in name order with no owner, a .deb's members mode
# 644 and its Installed-Size counted as dpkg counts it (packaging/fixed-entries.cmake).
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_FOUND AND CPACK_GENERATOR MATCHES "ZIP|DEB")
  message(FATAL_ERROR "the packages are finished with Python 3 (packaging/fixed_entries.py), not found")
endif()
set(CPACK_GRIBANOL_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_GRIBANOL_PYTHON "${Python3_EXECUTABLE}")
set(CPACK_GRIBANOL_STRIP "${CMAKE_STRIP}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/packaging-epoch.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/packaging/staged-files.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/packaging/fixed-entries.cmake")

include(CPack)
