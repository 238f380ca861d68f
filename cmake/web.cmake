# The browser build (configured with emcmake): the libraries come from the prefix that
# scripts/web-deps.sh builds from Debian's source packages, as targets named like the desktop's.
set(BR_WEB_PREFIX "" CACHE PATH "Prefix of the WebAssembly libraries (scripts/web-deps.sh prints it)")
if(NOT BR_WEB_PREFIX OR NOT EXISTS "${BR_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser build needs -DBR_WEB_PREFIX=<prefix built by scripts/web-deps.sh>")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${BR_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${BR_WEB_PREFIX}")
set(BR_BUILD_BENCH OFF CACHE BOOL "" FORCE)
# Test programs run under node; the emulator emcmake names carries a flag newer node rejects.
find_program(BR_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BR_NODE})
# The layers link whole, as on the desktop; the WebAssembly linker takes the same flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Standard headers the browser toolchain's C++ library lacks or keeps elsewhere.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Exceptions are off in WebAssembly unless asked for; loaders turn library exceptions into errors.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

function(br_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${BR_WEB_PREFIX}/include")
endfunction()
br_web_library(nlohmann_json::nlohmann_json)
br_web_library(glm::glm)
br_web_library(CLI11::CLI11)

br_web_library(PkgConfig::BULLET)
target_include_directories(PkgConfig::BULLET INTERFACE "${BR_WEB_PREFIX}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE ${BR_WEB_PREFIX}/lib/libBulletDynamics.a
                                                  ${BR_WEB_PREFIX}/lib/libBulletCollision.a ${BR_WEB_PREFIX}/lib/libLinearMath.a)

br_web_library(PkgConfig::SDL2)
target_include_directories(PkgConfig::SDL2 INTERFACE "${BR_WEB_PREFIX}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE ${BR_WEB_PREFIX}/lib/libSDL2_ttf.a ${BR_WEB_PREFIX}/lib/libfreetype.a
                                                ${BR_WEB_PREFIX}/lib/libSDL2_image.a ${BR_WEB_PREFIX}/lib/libSDL2.a)

# The GL entry points are the browser's own (WebGL 2 as OpenGL ES 3.0).
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The page: the game with its assets packed beside it, saved data in the browser's storage.
function(br_web_page target)
  set(web ${PROJECT_SOURCE_DIR}/app/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(
    ${target} PRIVATE --shell-file ${web}/shell.html --pre-js ${web}/pre.js -lidbfs.js -sENVIRONMENT=web
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets" -sEXPORTED_RUNTIME_METHODS=callMain
    -sEXIT_RUNTIME=0 -sMINIFY_HTML=0)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js)
endfunction()

# Programs for node (the headless game, the unit tests): the real file system, as on the desktop.
function(br_node_program target)
  # Synchronous start: the toolchain would otherwise fetch() the .wasm by path, which node refuses.
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
endfunction()
