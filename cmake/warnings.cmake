function(fb_apply_warnings target)
  target_compile_options(${target} INTERFACE -Wall -Wextra -Wpedantic)
  if(FB_WERROR)
    target_compile_options(${target} INTERFACE -Werror)
  endif()
endfunction()

# add_subdirectory for each folder that has a CMakeLists.txt (folders appear as work lands).
macro(fb_add_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()

# Every immediate subfolder with a CMakeLists.txt, in name order.
macro(fb_add_all_subdirs)
  file(GLOB _fb_children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _fb_children)
  foreach(child ${_fb_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND
       EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endmacro()
