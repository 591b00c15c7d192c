# packaging/zip-entries.cmake: run by CPack on the packages it has just made
# (CPACK_POST_BUILD_SCRIPTS). CPack writes a ZIP's entries in the order the file system lists
# them, with the builder's user and group ids; packaging/zip_entries.py writes each ZIP again,
# its entries in name order, each dated SOURCE_DATE_EPOCH, mode 755 or 644, no owner.

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.zip$")
    execute_process(
      COMMAND "${CPACK_GRIBANOL_PYTHON}" "${CPACK_GRIBANOL_SOURCE_DIR}/packaging/zip_entries.py" "${package}"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
