# Whatever 3.x the build machine has: the code needs only what every 3.x header offers.
set(PACKAGE_VERSION "3")
if(PACKAGE_FIND_VERSION_MAJOR STREQUAL "3" OR NOT PACKAGE_FIND_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
else()
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
endif()
