# Windows, 64-bit, with Debian's MinGW-w64 cross compiler:
#   cmake -S . -B build-mingw --toolchain cmake/mingw-w64.cmake
# bogenlauf-pdf finds libqpdf there too once cmake/foreign_libraries.sh has
# built it for Windows:
#   cmake/foreign_libraries.sh mingw-w64 "$PWD/build-mingw-libraries"
#   cmake -S . -B build-mingw --toolchain cmake/mingw-w64.cmake -DBOGENLAUF_FOREIGN_PREFIX="$PWD/build-mingw-libraries"
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The C compiler is for the libraries of cmake/foreign_libraries.sh.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config looks for Windows libraries only; Debian has no libqpdf for
# them, so without BOGENLAUF_FOREIGN_PREFIX bogenlauf-pdf is left out.
set(ENV{PKG_CONFIG_LIBDIR} /usr/x86_64-w64-mingw32/lib/pkgconfig)
include(${CMAKE_CURRENT_LIST_DIR}/foreign_prefix.cmake)
# The C++ runtime linked in, so that bogenlauf.exe runs on a Windows machine
# without further DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
