# Rasterises one SVG for the atlas, naming the SVG when that fails.
#   cmake -DRSVG=<rsvg-convert> -DSVG=<file.svg> -DPNG=<out.png> -DNAME=<name shown> -P rasterise.cmake
# The SVG's own width and height (px, drawn at 100 px per world unit) give the PNG's size.
foreach(var RSVG SVG PNG NAME)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "rasterise.cmake: ${var} is not set")
  endif()
endforeach()

if(NOT EXISTS "${SVG}")
  message(FATAL_ERROR "${NAME}: error: the SVG file is missing")
endif()

# The root element must say its size in px: that size is the sprite's size on screen.
file(READ "${SVG}" head LIMIT 4000)
string(REGEX MATCH "<svg[^>]*>" root "${head}")
set(px_size "=[\"'][0-9.]+(px)?[\"']")
if(NOT root MATCHES "[ \t\r\n]width${px_size}" OR NOT root MATCHES "[ \t\r\n]height${px_size}")
  message(FATAL_ERROR "${NAME}: error: the <svg> element needs width and height in px "
                      "(100 px per world unit, 1 px per canvas unit)")
endif()

get_filename_component(png_dir "${PNG}" DIRECTORY)
file(MAKE_DIRECTORY "${png_dir}")
file(REMOVE "${PNG}")
execute_process(COMMAND "${RSVG}" --format=png --output=${PNG}.part "${SVG}"
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT result EQUAL 0)
  file(REMOVE "${PNG}.part")
  string(STRIP "${errors}" errors)
  message(FATAL_ERROR "${NAME}: error: cannot rasterise this SVG: ${errors}")
endif()
file(RENAME "${PNG}.part" "${PNG}")
