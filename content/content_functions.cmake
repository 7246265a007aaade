# How a folder of content/ joins the content build. Included by content/CMakeLists.txt, which declares the
# packer target kovo_content before any folder is read; the manifest helpers also serve in script mode (-P).
include_guard(GLOBAL)

# kovo_content_producer(<target> DEPENDS <files...>) makes <target>, which builds the given files of the
# content build folder (from custom commands of the calling folder), and has the bundle packer wait for it.
function(kovo_content_producer name)
  cmake_parse_arguments(PARSE_ARGV 1 A "" "" "DEPENDS")
  if(NOT A_DEPENDS)
    message(FATAL_ERROR "kovo_content_producer(${name}): no DEPENDS, so nothing would be built")
  endif()
  add_custom_target(${name} ALL DEPENDS ${A_DEPENDS})
  add_dependencies(kovo_content ${name})
endfunction()

# kovo_content_file(<file> KIND image|sound|json PURPOSE <text> [WIDTH <px> HEIGHT <px>] [PADDED] [TILE <way>]
#                   [SLICE <left> <top> <right> <bottom>] [MIN_SECONDS <s> MAX_SECONDS <s>] [LOOP])
# lists one file of the content build folder in the content manifest, with what the content check verifies
# of it. The values go as they stand to a plain list (one "key<tab>value" line each, see
# tools/art/content_manifest.h) that kovo_art_tool turns into JSON, so a purpose may hold any character but a
# line break.
function(kovo_content_file file)
  cmake_parse_arguments(PARSE_ARGV 1 A "PADDED;LOOP" "KIND;PURPOSE;WIDTH;HEIGHT;TILE;MIN_SECONDS;MAX_SECONDS" "SLICE")
  if(A_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kovo_content_file(${file}): unknown arguments ${A_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT A_KIND)
    message(FATAL_ERROR "kovo_content_file(${file}): no KIND")
  endif()
  set(lines "")
  # The order of the fields is the order they keep in the manifest.
  foreach(field IN ITEMS file:file kind:A_KIND width:A_WIDTH height:A_HEIGHT purpose:A_PURPOSE padded:A_PADDED
                         tile:A_TILE slice:A_SLICE minSeconds:A_MIN_SECONDS maxSeconds:A_MAX_SECONDS loop:A_LOOP)
    string(REPLACE ":" ";" field "${field}")
    list(GET field 0 key)
    list(GET field 1 variable)
    set(value "${${variable}}")
    if(key STREQUAL "padded" OR key STREQUAL "loop")
      if(NOT value)
        continue()
      endif()
      set(value true)
    elseif(key STREQUAL "slice")
      string(REPLACE ";" " " value "${value}")
    endif()
    if("${value}" STREQUAL "")
      continue()
    endif()
    if(value MATCHES "[\r\n]")
      message(FATAL_ERROR "kovo_content_file(${file}): the ${key} holds a line break; keep it to one line")
    endif()
    string(APPEND lines "${key}\t${value}\n")
  endforeach()
  set_property(GLOBAL APPEND_STRING PROPERTY KOVO_CONTENT_FILE_LIST "${lines}")
endfunction()

# kovo_write_content_file_list(<path>) writes the list of every file declared so far to <path>, touching it
# only when it changed, so that an unchanged list does not rebuild the manifest.
function(kovo_write_content_file_list path)
  get_property(list GLOBAL PROPERTY KOVO_CONTENT_FILE_LIST)
  file(WRITE ${path}.new "${list}")
  file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
  file(REMOVE ${path}.new)
endfunction()
