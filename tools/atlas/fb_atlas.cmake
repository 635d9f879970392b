# fb_add_atlas_content(<target> SOURCE_DIR <dir> PNG_DIR <dir> OUTPUT_DIR <dir>
#                      [SHARED_FOLDERS <folder>...] [POWER_OF_TWO])
#
# Every SVG under SOURCE_DIR (any depth) becomes one atlas image whose id is its path there
# without ".svg" ("menu/play_button"). Each SVG is rasterised by rsvg-convert at its own px
# size into PNG_DIR/<id>.png; fb-atlas then packs them into OUTPUT_DIR/atlas.json and
# OUTPUT_DIR/atlasN.png, each top folder on pages of its own and the SHARED_FOLDERS together
# on theirs. Pages are as small as fits, or powers of two with POWER_OF_TWO. <target> is built
# by default. A cross build uses FB_ATLAS_TOOL, the path of an fb-atlas built for the host (one
# that knows --any-size and --share).
set(FB_ATLAS_RASTERISE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/rasterise.cmake)
# Messages name SVGs relative to the top of the source tree.
get_filename_component(FB_ATLAS_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)

function(fb_add_atlas_content target)
  cmake_parse_arguments(ARG "POWER_OF_TWO" "SOURCE_DIR;PNG_DIR;OUTPUT_DIR" "SHARED_FOLDERS" ${ARGN})
  find_program(FB_RSVG_CONVERT rsvg-convert REQUIRED)
  if(TARGET fb-atlas)
    set(tool $<TARGET_FILE:fb-atlas>)
    set(tool_dep fb-atlas)
  elseif(FB_ATLAS_TOOL)
    set(tool ${FB_ATLAS_TOOL})
    set(tool_dep ${FB_ATLAS_TOOL})
  else()
    message(WARNING "No fb-atlas for this build: set FB_ATLAS_TOOL to a host build of it. "
                    "The sprite atlas is not made.")
    return()
  endif()

  file(GLOB_RECURSE svgs CONFIGURE_DEPENDS RELATIVE ${ARG_SOURCE_DIR} ${ARG_SOURCE_DIR}/*.svg)
  list(SORT svgs)
  file(RELATIVE_PATH shown_dir ${FB_ATLAS_SOURCE_ROOT} ${ARG_SOURCE_DIR})
  set(pngs)
  set(list_text "")
  foreach(svg IN LISTS svgs)
    string(REGEX REPLACE "\\.svg$" "" id ${svg})
    set(png ${ARG_PNG_DIR}/${id}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -DRSVG=${FB_RSVG_CONVERT} -DSVG=${ARG_SOURCE_DIR}/${svg}
              -DPNG=${png} -DNAME=${shown_dir}/${svg} -P ${FB_ATLAS_RASTERISE_SCRIPT}
      DEPENDS ${ARG_SOURCE_DIR}/${svg} ${FB_ATLAS_RASTERISE_SCRIPT}
      COMMENT "Rasterising ${shown_dir}/${svg}"
      VERBATIM)
    list(APPEND pngs ${png})
    string(APPEND list_text "${id}\t${png}\n")
  endforeach()

  # Rewritten only when the set of images changes, so adding an SVG repacks and nothing else does.
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}-images.txt)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${list_text}" @ONLY)
  list(LENGTH svgs count)
  set(layout)
  if(NOT ARG_POWER_OF_TWO)
    list(APPEND layout --any-size)
  endif()
  if(ARG_SHARED_FOLDERS)
    list(JOIN ARG_SHARED_FOLDERS "," shared)
    list(APPEND layout --share ${shared})
  endif()
  add_custom_command(
    OUTPUT ${ARG_OUTPUT_DIR}/atlas.json
    COMMAND ${tool} --out-dir ${ARG_OUTPUT_DIR} --list ${list_file} --palette ${layout}
    DEPENDS ${tool_dep} ${pngs} ${list_file}
    COMMENT "Packing ${count} sprites into ${ARG_OUTPUT_DIR}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT_DIR}/atlas.json)
  # Where things are, for checks that read the built atlas.
  set_target_properties(${target} PROPERTIES FB_ATLAS_SOURCE_DIR ${ARG_SOURCE_DIR}
                                             FB_ATLAS_PNG_DIR ${ARG_PNG_DIR}
                                             FB_ATLAS_OUTPUT_DIR ${ARG_OUTPUT_DIR}
                                             FB_ATLAS_SHARED_FOLDERS "${ARG_SHARED_FOLDERS}")
endfunction()
