# WebAssembly (wasm32) with Debian's emscripten:
#   cmake -S . -B build-emscripten --toolchain cmake/emscripten.cmake
# With the libqpdf that cmake/foreign_libraries.sh builds for it, bogenlauf-pdf
# is built too:
#   cmake/foreign_libraries.sh emscripten "$PWD/build-emscripten-libraries"
#   cmake -S . -B build-emscripten --toolchain cmake/emscripten.cmake -DBOGENLAUF_FOREIGN_PREFIX="$PWD/build-emscripten-libraries"

# Node.js runs what is built (CTest's emulator). Emscripten 3.1.6 loads the
# .wasm with fetch() wherever there is one, and the fetch() of Node.js 18 and
# later takes no file names; without it the loader reads the file.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emcc runs its JavaScript optimizer under Node.js, and that needs Debian's
# node-acorn in /usr/share/nodejs: Debian's own nodejs looks there, other
# builds of Node.js only when NODE_PATH says so. Set here for
# the checks at configure time, and for every link at build time.
if(NOT "$ENV{NODE_PATH}" MATCHES "(^|:)/usr/share/nodejs(:|$)")
  if("$ENV{NODE_PATH}" STREQUAL "")
    set(ENV{NODE_PATH} /usr/share/nodejs)
  else()
    set(ENV{NODE_PATH} "/usr/share/nodejs:$ENV{NODE_PATH}")
  endif()
endif()
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=$ENV{NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=$ENV{NODE_PATH})

# C++ exceptions are caught: emscripten's default turns every catch into
# nothing and ends the program at the first throw, and libqpdf throws (and
# catches) wherever a document is damaged. Its JavaScript-based exceptions,
# since Debian's emscripten has no runtime libraries for WebAssembly's own.
# The memory grows with the document.
set(CMAKE_CXX_FLAGS_INIT -fexceptions)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1")

# pkg-config looks for the target's libraries only: emscripten's own, and
# with BOGENLAUF_FOREIGN_PREFIX those that cmake/foreign_libraries.sh built.
set(ENV{PKG_CONFIG_LIBDIR} "${EMSCRIPTEN_SYSROOT}/lib/pkgconfig")
include(${CMAKE_CURRENT_LIST_DIR}/foreign_prefix.cmake)
