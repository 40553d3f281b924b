# What the native build and the web build define alike, once the platform
# target is made: the platform's inside for the programs that reach past
# its one header, and the saver itself as a library of its own.
add_library(platform_internal INTERFACE)
target_include_directories(platform_internal INTERFACE src/platform)
target_link_libraries(platform_internal INTERFACE platform)

file(GLOB_RECURSE SAVER_SOURCES CONFIGURE_DEPENDS
  src/host/*.cpp src/animation/*.cpp src/settings/*.cpp src/password/*.cpp src/resources/*.cpp)
add_library(saver STATIC ${SAVER_SOURCES})
target_include_directories(saver PUBLIC src)
target_link_libraries(saver PUBLIC platform)
