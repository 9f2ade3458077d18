# The browser build's side of the one CMake build: where the libraries come from, and how the
# page and the node runner are linked. Configured by scripts/web through emcmake.
set(GRITLINE_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the libraries it built")
if(NOT GRITLINE_WEB_PREFIX OR NOT EXISTS "${GRITLINE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "GRITLINE_WEB_PREFIX must name the libraries scripts/web builds; "
                      "build the browser game with scripts/web")
endif()
set(web "${GRITLINE_WEB_PREFIX}")

# Where the page's file system holds the assets; the engine, fonts and shaders read this define.
set(GRITLINE_ASSET_DIR "/assets")

# Debian's header-only libraries, through a folder that holds only them: /usr/include itself
# would put the system's C library headers before the toolchain's.
set(web_headers "${CMAKE_BINARY_DIR}/include/web")
file(MAKE_DIRECTORY "${web_headers}")
foreach(h nlohmann glm CLI stb tiny_gltf.h)
  if(NOT EXISTS "/usr/include/${h}")
    message(FATAL_ERROR "/usr/include/${h} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK "/usr/include/${h}" "${web_headers}/${h}" SYMBOLIC)
endforeach()
# The toolchain's gaps (<coroutine>, libepoxy) are filled by small headers of our own.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/include" "${web_headers}")
set(TINYGLTF_INCLUDE_DIR "${web_headers}" CACHE PATH "" FORCE)

# nlohmann-json reports its errors by exception; routines use clang 14's coroutine lookup.
# WebAssembly's own exceptions (every current browser, node 17 on) cost nothing until one is
# thrown, where emscripten's JavaScript ones send every call that may throw through
# JavaScript: the demo race takes an eighth less CPU and the wasm a tenth less room.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

function(web_imported name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    # By full path: a -lSDL2 would make emscripten fetch its own port.
    list(APPEND libs "${web}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
web_imported(nlohmann_json::nlohmann_json)
web_imported(PkgConfig::GLM)
web_imported(PkgConfig::EPOXY)
web_imported(Threads::Threads)
web_imported(PkgConfig::SQLITE sqlite3)
target_include_directories(PkgConfig::SQLITE INTERFACE "${web}/include")
web_imported(PkgConfig::SDL2 SDL2_mixer SDL2_ttf freetype SDL2)
target_include_directories(PkgConfig::SDL2 INTERFACE "${web}/include" "${web}/include/SDL2")
web_imported(PkgConfig::BULLET BulletDynamics BulletCollision LinearMath)
target_include_directories(PkgConfig::BULLET INTERFACE "${web}/include/bullet")

# The page and the node runner, both from the one main(): the page runs the browser host, one
# frame per animation callback; the node runner is the headless command for CI and figures.
function(WebExecutables)
  # SDL's audio, built from its own source, calls two functions of emscripten's library that
  # the toolchain's own SDL port would have pulled in; they are named in a response file, as
  # their names begin with a $ that make and the shell would each take for their own.
  set(common -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
             -sINITIAL_MEMORY=134217728 "@${CMAKE_SOURCE_DIR}/cmake/web/link.rsp")
  set_target_properties(gritline PROPERTIES SUFFIX ".js")
  target_link_options(gritline PRIVATE ${common} -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
    -lidbfs.js "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','ccall']")
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET gritline APPEND PROPERTY LINK_DEPENDS ${assets})

  add_executable(gritline_node src/app/main.cpp)
  target_link_libraries(gritline_node PRIVATE app)
  # The host's own files (assets, data folder, transcript) straight through node's fs.
  target_link_options(gritline_node PRIVATE ${common} -sENVIRONMENT=node -sNODERAWFS=1
    -sEXIT_RUNTIME=1)
  set_target_properties(gritline_node PROPERTIES SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

  # The page around the game (HTML, manifest, icons) beside it, and the service worker named
  # after what this build caches.
  file(GLOB page CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*.html"
       "${CMAKE_SOURCE_DIR}/web/*.webmanifest" "${CMAKE_SOURCE_DIR}/web/*.png")
  add_custom_target(web_page ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page} "${CMAKE_BINARY_DIR}"
    COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -DSRC=${CMAKE_SOURCE_DIR}
            -P "${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake"
    COMMENT "The page around the game")
  add_dependencies(web_page gritline)
endfunction()
