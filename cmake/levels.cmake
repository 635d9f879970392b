# A repair level is one folder under levels/ whose CMakeLists.txt says fb_add_level(<folder>):
# every .cpp file in it (also one added later, on an incremental build) goes into
# fb_level_<folder>, and the level joins the generated list of levels (levels/CMakeLists.txt).
function(fb_add_level name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(fb_level_${name} ${sources})
  target_link_libraries(fb_level_${name} PUBLIC fb_shell fb_core fb_platform)
  set_property(GLOBAL APPEND PROPERTY FB_LEVELS ${name})
endfunction()
