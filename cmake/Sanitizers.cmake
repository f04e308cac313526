# AddressSanitizer and UndefinedBehaviorSanitizer, without recovery, for the
# whole build when BOGENLAUF_SANITIZE is on; BOGENLAUF_FUZZ adds libFuzzer's
# coverage instrumentation (clang only) and the fuzz target.
option(BOGENLAUF_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(BOGENLAUF_FUZZ "Build the libFuzzer target (clang; implies BOGENLAUF_SANITIZE)" OFF)

add_library(bogenlauf_sanitizers INTERFACE)
if(BOGENLAUF_SANITIZE OR BOGENLAUF_FUZZ)
  set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(bogenlauf_sanitizers INTERFACE ${sanitizer_flags})
  target_link_options(bogenlauf_sanitizers INTERFACE ${sanitizer_flags})
endif()
if(BOGENLAUF_FUZZ)
  target_compile_options(bogenlauf_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()
