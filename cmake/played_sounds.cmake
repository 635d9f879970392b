# Generates <target>'s list of the sound names that the code under the given folders plays
# (playedSounds(), tools/check/played_sounds.h), found again on every build.
function(fb_add_played_sounds target root)
  set(files)
  foreach(folder ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${root} ${root}/${folder}/*.cpp
         ${root}/${folder}/*.h)
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  list(TRANSFORM files PREPEND ${root}/ OUTPUT_VARIABLE paths)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_played_sounds.cpp)
  string(JOIN "|" file_arg ${files})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DOUT=${out} -DFILES=${file_arg}
            -P ${CMAKE_SOURCE_DIR}/cmake/played_sounds_scan.cmake
    DEPENDS ${paths} ${CMAKE_SOURCE_DIR}/cmake/played_sounds_scan.cmake
    COMMENT "Gathering the sound names ${target} plays"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
