# The content build's rasterising step: a good SVG becomes a PNG of the SVG's own px size; a
# broken, missing or unsized SVG fails the step with a message that names the SVG.
#   cmake -DRSVG=<rsvg-convert> -DSCRIPT=<rasterise.cmake> -DWORK=<scratch dir> -P rasterise_test.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/good.svg"
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"60\"><rect width=\"120\" height=\"60\" fill=\"#3d8be0\"/></svg>\n")
file(WRITE "${WORK}/broken.svg" "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect\n")
file(WRITE "${WORK}/unsized.svg" "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>\n")

function(rasterise svg png name out_result out_message)
  execute_process(COMMAND ${CMAKE_COMMAND} -DRSVG=${RSVG} -DSVG=${svg} -DPNG=${png} -DNAME=${name}
                          -P ${SCRIPT}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_message} "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures "")

rasterise(${WORK}/good.svg ${WORK}/png/ui/good.png content/art/ui/good.svg result message)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK}/png/ui/good.png)
  string(APPEND failures "good SVG did not rasterise: ${message}\n")
else()
  # PNG header: width and height are big-endian at bytes 16 and 20.
  file(READ ${WORK}/png/ui/good.png header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 16 size)
  if(NOT size STREQUAL "000000780000003c")
    string(APPEND failures "good SVG gave a PNG of the wrong size (${size}), expected 120x60\n")
  endif()
endif()

foreach(case "broken" "missing" "unsized")
  rasterise(${WORK}/${case}.svg ${WORK}/png/${case}.png content/art/ui/${case}.svg result message)
  if(result EQUAL 0)
    string(APPEND failures "${case} SVG was accepted\n")
  endif()
  if(NOT message MATCHES "content/art/ui/${case}\\.svg")
    string(APPEND failures "${case} SVG's failure does not name it: ${message}\n")
  endif()
  if(EXISTS ${WORK}/png/${case}.png OR EXISTS ${WORK}/png/${case}.png.part)
    string(APPEND failures "${case} SVG left a PNG behind\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "rasterise step: good, broken, missing and unsized SVGs behave")
