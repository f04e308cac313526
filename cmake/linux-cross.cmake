# Shared by the toolchain files for Linux on other processors: Debian's cross
# compiler for `cross_triple`, and qemu-user to run what it builds, so that
# CTest runs the whole suite on this machine.
#
# The libraries beyond the compiler's own (libqpdf for bogenlauf-pdf) are
# Debian's packages for the target's architecture, whose folder name is
# `cross_multiarch`, in one of two places:
# - installed with dpkg beside this machine's own (dpkg --add-architecture,
#   apt-get install libqpdf-dev:ARCH), under /usr/lib/<multiarch>;
# - unpacked into a folder laid out as /, BOGENLAUF_TARGET_ROOT, where dpkg
#   cannot install them beside this machine's own (a package at another
#   version than this machine's).
# The programs then run on the target's C library of that same place, with
# its own dynamic loader: qemu-user's -L names the folder in which it looks
# first for every file the program opens, the loader `cross_loader`
# included. Loader and C library must come from one build of glibc, so the
# cross compiler's own (/usr/<triple>) is used only where no C++ runtime is
# installed for the target.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triple}-g++)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BOGENLAUF_TARGET_ROOT)

if(BOGENLAUF_TARGET_ROOT)
  set(target_root ${BOGENLAUF_TARGET_ROOT})
  if(NOT EXISTS ${target_root}${cross_loader})
    message(FATAL_ERROR "BOGENLAUF_TARGET_ROOT ${target_root} has no ${cross_loader} for ${cross_triple}")
  endif()
elseif(EXISTS ${cross_loader} AND EXISTS /usr/lib/${cross_multiarch}/libstdc++.so.6)
  set(target_root /)
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${cross_triple} ${target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config looks for the target's libraries only, so that bogenlauf-pdf is
# built only where libqpdf is there for the target.
string(REGEX REPLACE "/$" "" prefix "${target_root}")
set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/usr/lib/${cross_multiarch}/pkgconfig:${prefix}/usr/share/pkgconfig)
if(prefix)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${prefix})
  # The linker finds the libraries that libqpdf needs in turn there too. The
  # programs name no folder of this machine to load them from: qemu-user
  # finds them in the root.
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${prefix}/usr/lib/${cross_multiarch}:${prefix}/lib/${cross_multiarch}")
  set(CMAKE_SKIP_BUILD_RPATH ON)
else()
  unset(ENV{PKG_CONFIG_SYSROOT_DIR})
endif()

if(target_root)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${cross_qemu} -L ${target_root})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${cross_qemu} -L /usr/${cross_triple})
endif()
