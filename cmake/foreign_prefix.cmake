# Shared by the toolchain files for the targets Debian has no libqpdf for
# (mingw-w64, emscripten): BOGENLAUF_FOREIGN_PREFIX, an absolute path, is the
# prefix that cmake/foreign_libraries.sh built libqpdf, libjpeg and zlib
# into. Its libraries and pkg-config files are then found as the target's
# own, so that bogenlauf-pdf is built.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BOGENLAUF_FOREIGN_PREFIX)
if(BOGENLAUF_FOREIGN_PREFIX)
  if(NOT IS_ABSOLUTE "${BOGENLAUF_FOREIGN_PREFIX}")
    message(FATAL_ERROR "BOGENLAUF_FOREIGN_PREFIX must be an absolute path, not ${BOGENLAUF_FOREIGN_PREFIX}")
  endif()
  list(APPEND CMAKE_FIND_ROOT_PATH "${BOGENLAUF_FOREIGN_PREFIX}")
  list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
  set(ENV{PKG_CONFIG_LIBDIR} "${BOGENLAUF_FOREIGN_PREFIX}/lib/pkgconfig:$ENV{PKG_CONFIG_LIBDIR}")
endif()
