# The browser build compiles against emscripten's own C and C++ libraries,
# so /usr/include must not be on its search path. Debian's header-only
# libraries are seen through a folder that holds just them.
find_path(POMUTE_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(POMUTE_STB_DIR stb/stb_image.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(POMUTE_WEB_HEADERS ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${POMUTE_WEB_HEADERS})
file(CREATE_LINK ${POMUTE_NLOHMANN_DIR}/nlohmann ${POMUTE_WEB_HEADERS}/nlohmann SYMBOLIC)
file(CREATE_LINK ${POMUTE_STB_DIR}/stb ${POMUTE_WEB_HEADERS}/stb SYMBOLIC)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${POMUTE_WEB_HEADERS})
add_library(pomute_stb_headers INTERFACE)
target_include_directories(pomute_stb_headers SYSTEM INTERFACE ${POMUTE_WEB_HEADERS})

# 128-bit vectors, which every current browser has: the picture goes to the
# canvas four pixels a shuffle, and the blits' loops are vectorised.
add_compile_options(-msimd128)
add_link_options(-msimd128)
