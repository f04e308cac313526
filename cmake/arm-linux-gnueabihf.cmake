# Linux on 32-bit ARM with hardware floating point:
#   cmake -S . -B build-arm-linux-gnueabihf --toolchain cmake/arm-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(cross_triple arm-linux-gnueabihf)
set(cross_multiarch arm-linux-gnueabihf)
set(cross_loader /lib/ld-linux-armhf.so.3)
set(cross_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
