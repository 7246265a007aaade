# The content build's way from a declared file to the manifest (content/content_functions.cmake, then
# kovo_art_tool manifest), run in script mode: a purpose holding quotes, a backslash, a semicolon, CMake's own
# markers and non-ASCII text ends up in valid JSON that reads back as the same text. With -DCASE=line_break, a
# purpose on two lines must stop the configure with the reason.
# -DKOVO_SOURCE_DIR=<repository> -DKOVO_ART_TOOL=<kovo_art_tool> -DWORK=<scratch folder> [-DCASE=line_break]
include(${KOVO_SOURCE_DIR}/content/content_functions.cmake)

if(CASE STREQUAL "line_break")
  kovo_content_file(ui/panel.png KIND image WIDTH 8 HEIGHT 8 PURPOSE "first line\nsecond line")
  message(FATAL_ERROR "a purpose on two lines was listed")
endif()

set(purpose [=[the "quoted" word, a back\slash; café, ОТЛИЧНО, @purpose@ ${purpose} $<1:x>]=])
kovo_content_file(ui/panel.png KIND image WIDTH 512 HEIGHT 512 PURPOSE "${purpose}" SLICE 96 96 96 96)
kovo_content_file(sounds/click.ogg KIND sound PURPOSE "${purpose}" MIN_SECONDS 0.05 MAX_SECONDS 3)
file(REMOVE_RECURSE ${WORK})
kovo_write_content_file_list(${WORK}/files.txt)
file(WRITE ${WORK}/areas.json [=[{"ui/panel.png": {"title": [1, 2, 3, 4]}}]=])
execute_process(COMMAND ${KOVO_ART_TOOL} manifest --list ${WORK}/files.txt --areas ${WORK}/areas.json
                        --manifest ${WORK}/art_manifest.json --slices ${WORK}/ui/slices.json
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kovo_art_tool manifest failed (${status}): ${output}")
endif()

file(READ ${WORK}/art_manifest.json manifest)
foreach(index 0 1)
  string(JSON read ERROR_VARIABLE problem GET "${manifest}" files ${index} purpose)
  if(problem)
    message(FATAL_ERROR "the manifest is not valid JSON: ${problem}\n${manifest}")
  endif()
  if(NOT read STREQUAL purpose)
    message(FATAL_ERROR "entry ${index}: the purpose reads back as\n  ${read}\nnot\n  ${purpose}")
  endif()
endforeach()
# As the tool wrote it: CMake's own JSON reader would print the number back with 17 digits.
string(FIND "${manifest}" "\"minSeconds\": 0.05," seconds)
file(READ ${WORK}/ui/slices.json slices)
string(JSON border ERROR_VARIABLE problem GET "${slices}" slices ui/panel.png 3)
string(JSON area GET "${slices}" areas ui/panel.png title 3)
if(problem OR NOT border EQUAL 96 OR NOT area EQUAL 4 OR seconds EQUAL -1)
  message(FATAL_ERROR "the nine-slice table or the sound's length is wrong: ${problem}\n${slices}\n${manifest}")
endif()
message(STATUS "manifest and nine-slice table are valid JSON with the purpose as written")
