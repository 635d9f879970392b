# nlohmann-json for cross builds (the web build): the header-only library from the build
# machine, seen through a folder that holds nothing but it, so that the cross compiler never
# picks up the build machine's other headers from /usr/include.
if(TARGET nlohmann_json::nlohmann_json)
  return()
endif()

find_path(FB_CROSS_NLOHMANN_PARENT nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT FB_CROSS_NLOHMANN_PARENT)
  set(nlohmann_json_FOUND FALSE)
  set(nlohmann_json_NOT_FOUND_MESSAGE "nlohmann/json.hpp not found (install nlohmann-json3-dev)")
  return()
endif()

set(_fb_cross_include ${CMAKE_BINARY_DIR}/cross-include/nlohmann_json)
file(MAKE_DIRECTORY ${_fb_cross_include})
if(NOT EXISTS ${_fb_cross_include}/nlohmann)
  file(CREATE_LINK ${FB_CROSS_NLOHMANN_PARENT}/nlohmann ${_fb_cross_include}/nlohmann SYMBOLIC)
endif()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${_fb_cross_include}
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${_fb_cross_include})
set(nlohmann_json_FOUND TRUE)
