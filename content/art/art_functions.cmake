# Helpers that turn the vector sources of this folder into the pictures of the default content set, each listed
# in the content manifest (kovo_content_file, content/content_functions.cmake) and gathered in KOVO_ART_OUTPUTS.
include_guard(GLOBAL)

find_program(KOVO_RSVG_CONVERT rsvg-convert)
if(NOT KOVO_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install the Debian package librsvg2-bin (./kovo installs it)")
endif()

set(KOVO_ART_SVG_DIR ${KOVO_CONTENT_WORK}/art/svg CACHE INTERNAL "configured vector sources")
set(KOVO_ART_WORK_DIR ${KOVO_CONTENT_WORK}/art/work CACHE INTERNAL "pictures that only feed composed ones")

# kovo_art(<name> SOURCE <template> SIZE <w> <h> PURPOSE <text> [TILE vertical|horizontal] [SLICE <l> <t> <r> <b>]
#          [INTERMEDIATE] [PADDED])
# Configures the template with the variables in scope (@NAME@ form) and rasterises it to
# KOVO_CONTENT_BUILD/<name>.png at the given size; an INTERMEDIATE picture goes to KOVO_ART_WORK_DIR instead
# and is not part of the content set (it feeds a composed picture). A PADDED picture must keep its edges clear,
# which the content check verifies (nothing of it is cut off).
function(kovo_art name)
  cmake_parse_arguments(PARSE_ARGV 1 A "INTERMEDIATE;PADDED" "SOURCE;PURPOSE;TILE" "SIZE;SLICE")
  list(GET A_SIZE 0 width)
  list(GET A_SIZE 1 height)
  set(svg ${KOVO_ART_SVG_DIR}/${name}.svg)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${A_SOURCE} ${svg} @ONLY)
  if(A_INTERMEDIATE)
    set(png ${KOVO_ART_WORK_DIR}/${name}.png)
  else()
    set(png ${KOVO_CONTENT_BUILD}/${name}.png)
  endif()
  get_filename_component(dir ${png} DIRECTORY)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${KOVO_RSVG_CONVERT} --width=${width} --height=${height} --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rasterising ${name}.png"
    VERBATIM)
  if(A_INTERMEDIATE)
    set_property(GLOBAL APPEND PROPERTY KOVO_ART_INTERMEDIATES ${png})
    return()
  endif()
  set(padded)
  if(A_PADDED)
    set(padded PADDED)
  endif()
  kovo_content_file(${name}.png KIND image WIDTH ${width} HEIGHT ${height} PURPOSE "${A_PURPOSE}" ${padded}
                    TILE "${A_TILE}" SLICE ${A_SLICE})
  set_property(GLOBAL APPEND PROPERTY KOVO_ART_OUTPUTS ${png})
endfunction()

# _kovo_fragment(<out var> <file>) reads an SVG fragment and fills its @NAME@ variables from the caller's scope.
macro(_kovo_fragment out file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  file(READ ${CMAKE_CURRENT_SOURCE_DIR}/${file} _kovo_fragment_text)
  string(CONFIGURE "${_kovo_fragment_text}" ${out} @ONLY)
endmacro()

# kovo_compose(<name> LAYOUT <template> SIZE <w> <h> INPUTS <pictures...> PURPOSE <text> [PADDED])
# Configures a layout document and composes KOVO_CONTENT_BUILD/<name>.png from the pictures it names.
function(kovo_compose name)
  cmake_parse_arguments(PARSE_ARGV 1 A "PADDED" "LAYOUT;PURPOSE" "SIZE;INPUTS")
  list(GET A_SIZE 0 width)
  list(GET A_SIZE 1 height)
  set(layout ${KOVO_ART_SVG_DIR}/${name}.json)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${A_LAYOUT} ${layout} @ONLY)
  set(png ${KOVO_CONTENT_BUILD}/${name}.png)
  get_filename_component(dir ${png} DIRECTORY)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND kovo_art_tool compose --root ${KOVO_CONTENT_BUILD} --layout ${layout} --out ${png}
    DEPENDS ${layout} ${A_INPUTS} kovo_art_tool
    COMMENT "Composing ${name}.png"
    VERBATIM)
  set(padded)
  if(A_PADDED)
    set(padded PADDED)
  endif()
  kovo_content_file(${name}.png KIND image WIDTH ${width} HEIGHT ${height} PURPOSE "${A_PURPOSE}" ${padded})
  set_property(GLOBAL APPEND PROPERTY KOVO_ART_OUTPUTS ${png})
endfunction()
