# Linux on 32-bit x86:
#   cmake -S . -B build-i686-linux-gnu --toolchain cmake/i686-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(cross_triple i686-linux-gnu)
set(cross_multiarch i386-linux-gnu)
set(cross_loader /lib/ld-linux.so.2)
set(cross_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
