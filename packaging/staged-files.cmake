# packaging/staged-files.cmake: run by CPack once it has installed the files of a package into
# its staging folder and before it makes the package of them (CPACK_PRE_BUILD_SCRIPTS). What the
# packages keep of a file besides its bytes is made the same on every build: its date becomes
# SOURCE_DATE_EPOCH (cmake/packaging-epoch.cmake) and its mode 755 or 644, whatever the
# checkout's dates and the builder's umask were. The installer stores these dates, and the
# installed files get them back. The Debian package's programs, stripped by CPack already, lose
# their .comment and .note sections too (the compiler's name and version), as dh_strip does.

if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "" OR NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "staged-files.cmake: no SOURCE_DATE_EPOCH or no staging folder "
    "'${CPACK_TEMPORARY_DIRECTORY}'")
endif()
if(CPACK_GENERATOR STREQUAL "DEB")
  file(GLOB _gribanol_programs "${CPACK_TEMPORARY_DIRECTORY}/usr/games/*")
  if(NOT _gribanol_programs OR NOT CPACK_GRIBANOL_STRIP)
    message(FATAL_ERROR "staged-files.cmake: no program in usr/games, or no strip")
  endif()
  execute_process(
    COMMAND "${CPACK_GRIBANOL_STRIP}" --remove-section=.comment --remove-section=.note ${_gribanol_programs}
    COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(
  COMMAND chmod -R u=rwX,go=rX "${CPACK_TEMPORARY_DIRECTORY}"
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
  COMMAND_ERROR_IS_FATAL ANY)
