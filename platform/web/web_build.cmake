# What the top-level tree needs for the web edition (configured with `emcmake cmake`, see
# build.sh): FreeType and zlib built for wasm, and the build-time tools that make the assets, which run
# on this machine and so are built natively.
#   TESSERAVOLTIX_FREETYPE      where FreeType for wasm is installed (include/, lib/)
#   TESSERAVOLTIX_ZLIB          where zlib for wasm is installed (include/, lib/)
#   TESSERAVOLTIX_NATIVE_TOOLS  a native build's tools/ folder to take the tools from; when empty,
#                               they are built here, natively, in native-tools/
#   TESSERAVOLTIX_PAGE          the folder that receives the page: index.html, .js, .wasm
include(ExternalProject)

set(TESSERAVOLTIX_FREETYPE "" CACHE PATH "FreeType installed for wasm")
set(TESSERAVOLTIX_ZLIB "" CACHE PATH "zlib installed for wasm")
set(TESSERAVOLTIX_NATIVE_TOOLS "" CACHE PATH "tools/ of a native build (empty: build the tools here)")
set(TESSERAVOLTIX_PAGE ${CMAKE_BINARY_DIR}/page CACHE PATH "folder of the finished page")

# wasm_library(NAME FOLDER FILE INCLUDE): the library FOLDER/lib/FILE (fetched by build.sh) as
# the imported target PkgConfig::NAME, the name pkg-config gives the desktop's, so that the
# platform's libraries link either alike; its headers in FOLDER/INCLUDE.
function(wasm_library name folder file include)
  if(NOT EXISTS ${folder}/lib/${file})
    message(FATAL_ERROR "no lib/${file} in '${folder}' (build.sh makes it)")
  endif()
  add_library(PkgConfig::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(PkgConfig::${name} PROPERTIES
    IMPORTED_LOCATION ${folder}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES ${folder}/${include})
endfunction()
wasm_library(FREETYPE ${TESSERAVOLTIX_FREETYPE} libfreetype.a include/freetype2)
wasm_library(ZLIB ${TESSERAVOLTIX_ZLIB} libz.a include)

set(build_tools picture-compiler png-to-rgba make-icon)
if(TESSERAVOLTIX_NATIVE_TOOLS)
  set(tools_folder ${TESSERAVOLTIX_NATIVE_TOOLS})
else()
  set(tools_folder ${CMAKE_BINARY_DIR}/native-tools/tools)
  set(tool_files ${build_tools})
  list(TRANSFORM tool_files PREPEND ${tools_folder}/)
  ExternalProject_Add(native_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/native-tools
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DTESSERAVOLTIX_TOOLS_ONLY=ON
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${build_tools}
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${tool_files}
    BUILD_ALWAYS ON)
endif()
foreach(tool ${build_tools})
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${tools_folder}/${tool})
endforeach()

# Wasm's 128-bit vectors (Chromium 91, Firefox 89, Safari 16.4 and later): the renderer's fills,
# the frame's comparison and its conversion to bytes go four pixels at a time.
add_compile_options(-msimd128)

# Optimised across libraries at link time: the frame calls the game makes a few times a pass,
# aptMainLoop's question to the web host and the host's call to the page are inlined over
# library edges, so a pass runs through fewer functions (bench/README.md: the page's idle pass).
add_compile_options(-flto)
add_link_options(-flto)
