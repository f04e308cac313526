# The hardening Debian asks of the programs it ships: checked C library calls
# where the size is known (_FORTIFY_SOURCE, which needs optimisation), the
# relocations read-only and bound at start-up (full RELRO), and
# position-independent executables. Linux only; left out under the
# sanitizers, whose interceptors the checked calls would bypass.
add_library(bogenlauf_hardening INTERFACE)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT (BOGENLAUF_SANITIZE OR BOGENLAUF_FUZZ))
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  target_compile_definitions(bogenlauf_hardening INTERFACE
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  target_link_options(bogenlauf_hardening INTERFACE -Wl,-z,relro,-z,now)
endif()
