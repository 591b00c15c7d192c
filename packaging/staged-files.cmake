# packaging/staged-files.cmake: run by CPack once it has installed the files of a package into
# its staging folder and before it makes the package of them (CPACK_PRE_BUILD_SCRIPTS). What the
# packages keep of a file besides its bytes is made the same on every build: its date becomes
# SOURCE_DATE_EPOCH (cmake/packaging-epoch.cmake) and its mode 755 or 644, whatever the
# checkout's dates and the builder's umask were. The installer stores these dates, and the
# installed files get them back.

if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "" OR NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "staged-files.cmake: no SOURCE_DATE_EPOCH or no staging folder "
    "'${CPACK_TEMPORARY_DIRECTORY}'")
endif()
execute_process(
  COMMAND chmod -R u=rwX,go=rX "${CPACK_TEMPORARY_DIRECTORY}"
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
  COMMAND_ERROR_IS_FATAL ANY)
