# packaging/fixed-entries.cmake: run by CPack on the packages it has just made
# (CPACK_POST_BUILD_SCRIPTS). CPack writes a ZIP's entries in the order the file system lists
# them, with the builder's user and group ids, and gives the members of a .deb the builder's
# umask; packaging/fixed_entries.py writes each again: ZIP entries in name order, dated
# SOURCE_DATE_EPOCH, mode 755 or 644, no owner; .deb members mode 644.

set(packages "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.(zip|deb)$")
    list(APPEND packages "${package}")
  endif()
endforeach()
if(packages)
  execute_process(
    COMMAND "${CPACK_GRIBANOL_PYTHON}" "${CPACK_GRIBANOL_SOURCE_DIR}/packaging/fixed_entries.py" ${packages}
    COMMAND_ERROR_IS_FATAL ANY)
endif()
