# Helpers that turn the vector sources of this folder into the pictures of the default content set.
include_guard(GLOBAL)

find_program(KOVO_RSVG_CONVERT rsvg-convert)
if(NOT KOVO_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install the Debian package librsvg2-bin (./kovo installs it)")
endif()

set(KOVO_ART_SVG_DIR ${PROJECT_BINARY_DIR}/content-work/art/svg CACHE INTERNAL "configured vector sources")
set(KOVO_ART_WORK_DIR ${PROJECT_BINARY_DIR}/content-work/art/work CACHE INTERNAL "pictures that only feed composed ones")
set(KOVO_CONTENT_MANIFEST_SOURCE ${PROJECT_BINARY_DIR}/content-work/art/art_manifest.json CACHE INTERNAL "manifest as configured")

# _kovo_manifest_add(<relative file> <json object body>) records one produced file for the manifest.
function(_kovo_manifest_add file body)
  set_property(GLOBAL APPEND PROPERTY KOVO_CONTENT_MANIFEST_ENTRIES "{\"file\": \"${file}\", ${body}}")
  set_property(GLOBAL APPEND PROPERTY KOVO_CONTENT_OUTPUTS ${KOVO_CONTENT_BUILD}/${file})
endfunction()

# kovo_art(<name> SOURCE <template> SIZE <w> <h> PURPOSE <text> [TILE vertical|horizontal] [SLICE <l> <t> <r> <b>]
#          [INTERMEDIATE] [PADDED])
# Configures the template with the variables in scope (@NAME@ form) and rasterises it to
# KOVO_CONTENT_BUILD/<name>.png at the given size; an INTERMEDIATE picture goes to KOVO_ART_WORK_DIR instead
# and is not part of the content set (it feeds a composed picture). A PADDED picture must keep its edges clear,
# which the content check verifies (nothing of it is cut off).
function(kovo_art name)
  cmake_parse_arguments(A "INTERMEDIATE;PADDED" "SOURCE;PURPOSE;TILE" "SIZE;SLICE" ${ARGN})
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
  set(body "\"kind\": \"image\", \"width\": ${width}, \"height\": ${height}, \"purpose\": \"${A_PURPOSE}\"")
  if(A_PADDED)
    string(APPEND body ", \"padded\": true")
  endif()
  if(A_TILE)
    string(APPEND body ", \"tile\": \"${A_TILE}\"")
  endif()
  if(A_SLICE)
    string(REPLACE ";" ", " slice "${A_SLICE}")
    string(APPEND body ", \"slice\": [${slice}]")
    set_property(GLOBAL APPEND PROPERTY KOVO_ART_SLICES "\"${name}.png\": [${slice}]")
  endif()
  _kovo_manifest_add(${name}.png "${body}")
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
  cmake_parse_arguments(A "PADDED" "LAYOUT;PURPOSE" "SIZE;INPUTS" ${ARGN})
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
  set(body "\"kind\": \"image\", \"width\": ${width}, \"height\": ${height}, \"purpose\": \"${A_PURPOSE}\"")
  if(A_PADDED)
    string(APPEND body ", \"padded\": true")
  endif()
  _kovo_manifest_add(${name}.png "${body}")
endfunction()

# kovo_content_file(<relative file> KIND <kind> PURPOSE <text> [EXTRA <json members>]) lists a file made another way.
function(kovo_content_file file)
  cmake_parse_arguments(A "" "KIND;PURPOSE;EXTRA" "" ${ARGN})
  set(body "\"kind\": \"${A_KIND}\", \"purpose\": \"${A_PURPOSE}\"")
  if(A_EXTRA)
    string(APPEND body ", ${A_EXTRA}")
  endif()
  _kovo_manifest_add(${file} "${body}")
endfunction()

# Writes the manifest and the nine-slice table once every content folder has declared its files (deferred to the
# end of the content folder). `layout` is extra JSON members of the slice table (named areas of pictures).
function(kovo_write_content_manifest slices_source layout)
  get_property(entries GLOBAL PROPERTY KOVO_CONTENT_MANIFEST_ENTRIES)
  list(JOIN entries ",\n    " joined)
  set(text "{\n  \"format\": 1,\n  \"root\": \"the content build folder\",\n  \"files\": [\n    ${joined}\n  ]\n}\n")
  file(CONFIGURE OUTPUT ${KOVO_CONTENT_MANIFEST_SOURCE} CONTENT "${text}" @ONLY)
  get_property(slices GLOBAL PROPERTY KOVO_ART_SLICES)
  list(JOIN slices ",\n    " joined)
  set(text "{\n  \"borders\": \"left, top, right, bottom in pixels of the picture: corners stay, edges stretch one way, the middle both ways\",\n  \"slices\": {\n    ${joined}\n  },\n  ${layout}\n}\n")
  file(CONFIGURE OUTPUT ${slices_source} CONTENT "${text}" @ONLY)
endfunction()
