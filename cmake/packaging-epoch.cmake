# cmake/packaging-epoch.cmake: CPack reads this file before it makes each package
# (CPACK_PROJECT_CONFIG_FILE, set in cmake/packaging.cmake). It gives every date inside the
# packages one value, SOURCE_DATE_EPOCH, so that one source makes the same bytes on any machine,
# in any folder and at any time:
#   - SOURCE_DATE_EPOCH from the environment, when it is set;
#   - else the time git archive wrote into packaging/source-date (the source archive);
#   - else the time of the commit checked out (git log -1).
# The Debian package takes its files' dates from it (CPack), the staged files are set to it
# before the ZIPs and the installer are made of them (packaging/staged-files.cmake), and the ZIPs
# are written again in name order with it as every entry's date (packaging/fixed-entries.cmake).

if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(_gribanol_epoch "")
  file(READ "${CPACK_GRIBANOL_SOURCE_DIR}/packaging/source-date" _gribanol_stamp)
  string(STRIP "${_gribanol_stamp}" _gribanol_stamp)
  if(_gribanol_stamp MATCHES "^[0-9]+$")
    set(_gribanol_epoch "${_gribanol_stamp}")
  else()
    find_program(_gribanol_git git)
    if(_gribanol_git)
      execute_process(COMMAND "${_gribanol_git}" -C "${CPACK_GRIBANOL_SOURCE_DIR}" log -1 --format=%ct
        OUTPUT_VARIABLE _gribanol_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
        RESULT_VARIABLE _gribanol_rc)
      if(NOT _gribanol_rc EQUAL 0 OR NOT _gribanol_epoch MATCHES "^[0-9]+$")
        set(_gribanol_epoch "")
      endif()
    endif()
  endif()
  if(_gribanol_epoch STREQUAL "")
    # A copy of the sources with neither git's history nor the archive's date.
    string(TIMESTAMP _gribanol_epoch "%s" UTC)
    message(WARNING "The sources tell no date (no git checkout, no date in packaging/source-date): "
      "the packages carry today's, and two builds differ. Set SOURCE_DATE_EPOCH to make them equal.")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${_gribanol_epoch}")
endif()
