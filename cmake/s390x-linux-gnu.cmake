# Linux on big-endian, 64-bit:
#   cmake -S . -B build-s390x-linux-gnu --toolchain cmake/s390x-linux-gnu.cmake -DBOGENLAUF_TARGET_ROOT=ROOT
# ROOT: Debian's s390x packages of libqpdf unpacked (docs/other-platforms.md).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(cross_triple s390x-linux-gnu)
set(cross_multiarch s390x-linux-gnu)
set(cross_loader /lib/ld64.so.1)
set(cross_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
