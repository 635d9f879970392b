# Builds the sounds, the glyph atlas and the scenes in a fresh folder and compares every file
# with the same file of the first build.
#   cmake -DSOURCE=<checkout> -DSECOND=<new build folder> -DBUILT=<first build's content>
#         -DBUILD_TYPE=<type> -DCC=<c compiler> -DCXX=<c++ compiler> -P second_build.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${SECOND})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${SECOND} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
          -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX} -DFB_TESTS=OFF -DFB_BENCH=OFF
  OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the second build folder could not be configured")
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${SECOND} -j${cores}
          --target fb_sounds fb_desktop_glyphs fb_scene_content
  OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the second build failed")
endif()

file(GLOB_RECURSE made RELATIVE ${SECOND}/content ${SECOND}/content/*.ogg
     ${SECOND}/content/glyphs.* ${SECOND}/content/*.json)
list(LENGTH made count)
if(count LESS 20)
  message(FATAL_ERROR "the second build made only ${count} files: ${made}")
endif()
set(differ)
foreach(file IN LISTS made)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BUILT}/${file}
                          ${SECOND}/content/${file} RESULT_VARIABLE different)
  if(different)
    list(APPEND differ ${file})
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "two builds of one commit differ in: ${differ}")
endif()
message(STATUS "${count} files are the same in both builds")
file(REMOVE_RECURSE ${SECOND})
