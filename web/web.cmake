# The web build (emscripten; scripts/web.sh): the program for a web page,
# with the canvas screen, into out/web/, and the same program for node
# (headless runs on the real file system), which the tests compare with the
# native executable. The libraries are Debian's, built for WebAssembly into
# build-web/deps; X11, Wayland, fontconfig, the tests' native programs, the
# benchmarks and the installed files have no place here.
set(VELQUIN_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps" CACHE PATH "zlib, libpng, FreeType and zstd for WebAssembly")
list(APPEND CMAKE_FIND_ROOT_PATH "${VELQUIN_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${VELQUIN_WEB_DEPS}")
set(ZLIB_ROOT "${VELQUIN_WEB_DEPS}")
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
add_library(web_zstd STATIC IMPORTED)
set_target_properties(web_zstd PROPERTIES IMPORTED_LOCATION "${VELQUIN_WEB_DEPS}/lib/libzstd.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${VELQUIN_WEB_DEPS}/include")

# A run ends by an exception through the program's stack (RunStopped):
# emscripten's own exceptions, which every browser runs, since 3.1.6's
# libraries for WebAssembly's exceptions are not in Debian's package.
add_compile_options(-fexceptions)

file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
# No processes, and the page waits for idle time itself: no --when-idle.
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/src/platform/(display/(x11|wayland)|idle)/")
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/src/platform/text/FontMatcher\\.cpp$")
# The real screens' keyboard is xkbcommon's; the page has its own keys.
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/src/platform/display/shared/Key(board|Mapping)\\.cpp$")
add_library(platform STATIC ${PLATFORM_SOURCES})
target_include_directories(platform PUBLIC src/platform/include PRIVATE src/platform)
target_link_libraries(platform PRIVATE PNG::PNG Freetype::Freetype web_zstd)
target_compile_definitions(platform PRIVATE VELQUIN_HAVE_CANVAS=1)
set_property(SOURCE src/platform/runner/Launcher.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS VELQUIN_VERSION="${PROJECT_VERSION}")
include(cmake/SaverLibrary.cmake)

# The platform tells a resource number from a name's pointer by its high
# word being 0, as it did; WebAssembly's static data would start at 1024, so
# it starts at 64 KiB, and the stack and the heap follow it.
set(VELQUIN_WEB_LINK_OPTIONS -fexceptions -sGLOBAL_BASE=65536 -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME
    -sTOTAL_STACK=1048576)
set(VELQUIN_FONTS /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
                  /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf)

# The page's program: a module that the page makes anew for every run, as a
# process, and runs with the command line it chooses.
add_executable(zarn4olv web/main.cpp)
target_link_libraries(zarn4olv PRIVATE saver platform_internal)
# Asyncify lets a wait give the browser its turn from deep in the program's
# own loops; the libraries never wait, so their code is left as it is, which
# keeps the page small. With it, the program's fsync of the settings file
# (a whole new file each write) writes IndexedDB before it returns.
set(web_page_options ${VELQUIN_WEB_LINK_OPTIONS} -sENVIRONMENT=web -sMODULARIZE -sEXPORT_NAME=createZarn
    -sINVOKE_RUN=0 -lidbfs.js "-sEXPORTED_FUNCTIONS=['_main','_velquin_show_desktop']"
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','IDBFS']" -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    "-sASYNCIFY_REMOVE=['FT_*','ft_*','af_*','ps_*','cff_*','t1_*','T1_*','tt*','sfnt_*','gray_*','png_*','ZSTD_*','HUF_*','FSE_*','inflate*','deflate*']")
foreach(font ${VELQUIN_FONTS})
  list(APPEND web_page_options "--embed-file=${font}@${font}")
endforeach()
target_link_options(zarn4olv PRIVATE ${web_page_options})
set_target_properties(zarn4olv PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_SOURCE_DIR}/out/web" SUFFIX ".js"
                      LINK_DEPENDS "${VELQUIN_FONTS}")
set(web_page_files "")
foreach(page index.html page.js)
  add_custom_command(OUTPUT "${CMAKE_SOURCE_DIR}/out/web/${page}"
                     COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${page}" "${CMAKE_SOURCE_DIR}/out/web/${page}"
                     DEPENDS "${CMAKE_SOURCE_DIR}/web/${page}")
  list(APPEND web_page_files "${CMAKE_SOURCE_DIR}/out/web/${page}")
endforeach()
add_custom_target(web_page ALL DEPENDS ${web_page_files})

# The same program under node, for headless runs beside the native one: a
# headless run never waits, so it has no Asyncify (whose fsync under
# NODERAWFS looks for a file system that is not there).
add_executable(zarn4olv_node src/app/main.cpp)
target_link_libraries(zarn4olv_node PRIVATE saver platform_internal)
target_link_options(zarn4olv_node PRIVATE ${VELQUIN_WEB_LINK_OPTIONS} -sENVIRONMENT=node -sNODERAWFS)
set_target_properties(zarn4olv_node PROPERTIES OUTPUT_NAME zarn4olv-node SUFFIX ".js")
