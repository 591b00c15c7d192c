# cmake/changelog.cmake: the release notes, written once in CHANGELOG.md and turned here into
# the Debian package's changelog and the AppStream metainfo's <releases>.
#
# CHANGELOG.md: a release is a heading "## VERSION - YYYY-MM-DD", newest first, followed by its
# items, each a line "- text" continued on lines indented by two spaces; blank lines between
# items. Text above the first release heading is ignored.
#
# gribanol_read_changelog(FILE VERSION) sets in the caller's scope:
#   GRIBANOL_RELEASE_DATE       the date of release VERSION (the project's); an error if the
#                               file has no heading for it
#   GRIBANOL_DEBIAN_CHANGELOG   every release as a Debian changelog entry
#                               (packaging/linux/changelog.in), newest first
#   GRIBANOL_METAINFO_RELEASES  every release as an AppStream <release> element with its items
# The entries are signed by GRIBANOL_MAINTAINER, which the caller sets first.

# The date as Debian's changelog writes it (RFC 2822), from YYYY-MM-DD, by date(1) in the C
# locale: a date that does not exist (2027-02-30) stops the configuration.
find_program(GRIBANOL_DATE date REQUIRED)
function(gribanol_rfc2822_date iso out)
  if(NOT iso MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    message(FATAL_ERROR "a release date must read YYYY-MM-DD (got '${iso}')")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C TZ=UTC
      "${GRIBANOL_DATE}" -u -d "${iso} 12:00:00" "+%a, %d %b %Y %H:%M:%S +0000"
    OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_VARIABLE error RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the release date '${iso}' is no day of the calendar: ${error}")
  endif()
  set(${out} "${date}" PARENT_SCOPE)
endfunction()

# A line of Markdown as XML text: its three special characters escaped, code quotes dropped.
function(gribanol_xml_text line out)
  string(REPLACE "&" "&amp;" line "${line}")
  string(REPLACE "<" "&lt;" line "${line}")
  string(REPLACE ">" "&gt;" line "${line}")
  string(REPLACE "`" "" line "${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

function(gribanol_read_changelog file wanted)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  file(READ "${file}" text)
  # A CMake list splits at ";" and groups at brackets: stand-ins keep them through the loop.
  string(REPLACE ";" "{gribanol-semicolon}" text "${text}")
  string(REPLACE "[" "{gribanol-open}" text "${text}")
  string(REPLACE "]" "{gribanol-close}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  get_filename_component(name "${file}" NAME)

  set(versions "")
  set(version "")
  set(deb_item "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^- (.+)$" AND version)
      set(item_start "${CMAKE_MATCH_1}")
      set(starts_item YES)
    else()
      set(starts_item NO)
    endif()
    # The item before ends at a heading, a new item or a blank line.
    if(deb_item AND (starts_item OR line MATCHES "^#" OR line MATCHES "^[ \t]*$"))
      string(APPEND deb_${version} "${deb_item}\n")
      string(APPEND xml_${version} "          <li>${xml_item}</li>\n")
      set(deb_item "")
    endif()
    if(line MATCHES "^## ")
      if(NOT line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
        message(FATAL_ERROR "${name}:${number}: a release heading reads \"## VERSION - YYYY-MM-DD\" (got \"${line}\")")
      endif()
      set(version "${CMAKE_MATCH_1}")
      if(version IN_LIST versions)
        message(FATAL_ERROR "${name}:${number}: a second heading for release ${version}")
      endif()
      list(APPEND versions "${version}")
      set(date_${version} "${CMAKE_MATCH_2}")
      set(deb_${version} "")
      set(xml_${version} "")
    elseif(starts_item)
      set(deb_item "  * ${item_start}")
      gribanol_xml_text("${item_start}" xml_item)
    elseif(deb_item AND line MATCHES "^  ([^ ].*)$")
      string(APPEND deb_item "\n    ${CMAKE_MATCH_1}")
      gribanol_xml_text("${CMAKE_MATCH_1}" more)
      string(APPEND xml_item " ${more}")
    elseif(version AND NOT line MATCHES "^[ \t]*$")
      message(FATAL_ERROR "${name}:${number}: a release holds \"- \" items, continued on lines indented by two spaces (got \"${line}\")")
    endif()
  endforeach()
  if(deb_item)
    string(APPEND deb_${version} "${deb_item}\n")
    string(APPEND xml_${version} "          <li>${xml_item}</li>\n")
  endif()
  if(NOT wanted IN_LIST versions)
    message(FATAL_ERROR "${name} has no heading \"## ${wanted} - YYYY-MM-DD\" for this version")
  endif()

  file(READ "${PROJECT_SOURCE_DIR}/packaging/linux/changelog.in" entry_template)
  set(debian "")
  set(releases "")
  foreach(v IN LISTS versions)
    if(deb_${v} STREQUAL "")
      message(FATAL_ERROR "${name}: release ${v} lists no item")
    endif()
    set(GRIBANOL_ENTRY_VERSION "${v}")
    string(REGEX REPLACE "\n$" "" GRIBANOL_ENTRY_ITEMS "${deb_${v}}")
    gribanol_rfc2822_date("${date_${v}}" GRIBANOL_ENTRY_DATE)
    string(CONFIGURE "${entry_template}" entry @ONLY)
    if(debian)
      string(APPEND debian "\n")
    endif()
    string(APPEND debian "${entry}")
    string(APPEND releases "    <release version=\"${v}\" date=\"${date_${v}}\">\n"
      "      <description>\n        <ul>\n${xml_${v}}        </ul>\n      </description>\n    </release>\n")
  endforeach()
  string(REGEX REPLACE "\n$" "" releases "${releases}")
  foreach(out debian releases)
    string(REPLACE "{gribanol-semicolon}" ";" ${out} "${${out}}")
    string(REPLACE "{gribanol-open}" "[" ${out} "${${out}}")
    string(REPLACE "{gribanol-close}" "]" ${out} "${${out}}")
  endforeach()
  set(GRIBANOL_RELEASE_DATE "${date_${wanted}}" PARENT_SCOPE)
  set(GRIBANOL_DEBIAN_CHANGELOG "${debian}" PARENT_SCOPE)
  set(GRIBANOL_METAINFO_RELEASES "${releases}" PARENT_SCOPE)
endfunction()
