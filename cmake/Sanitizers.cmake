# AddressSanitizer and UndefinedBehaviorSanitizer, without recovery, for the
# whole build when BOGENLAUF_SANITIZE is on; BOGENLAUF_FUZZ adds libFuzzer's
# coverage instrumentation (clang only) and the fuzz target.
# BOGENLAUF_SANITIZE_THREADS builds with ThreadSanitizer instead, for the
# damage search, which decodes content streams on threads of its own.
option(BOGENLAUF_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(BOGENLAUF_FUZZ "Build the libFuzzer target (clang; implies BOGENLAUF_SANITIZE)" OFF)
option(BOGENLAUF_SANITIZE_THREADS "Build with ThreadSanitizer (not with BOGENLAUF_SANITIZE or BOGENLAUF_FUZZ)" OFF)

add_library(bogenlauf_sanitizers INTERFACE)
if(BOGENLAUF_SANITIZE_THREADS AND (BOGENLAUF_SANITIZE OR BOGENLAUF_FUZZ))
  message(FATAL_ERROR "ThreadSanitizer does not combine with AddressSanitizer: BOGENLAUF_SANITIZE_THREADS goes without BOGENLAUF_SANITIZE and BOGENLAUF_FUZZ")
endif()
if(BOGENLAUF_SANITIZE OR BOGENLAUF_FUZZ)
  set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(BOGENLAUF_SANITIZE_THREADS)
  set(sanitizer_flags -fsanitize=thread -fno-omit-frame-pointer)
endif()
if(sanitizer_flags)
  target_compile_options(bogenlauf_sanitizers INTERFACE ${sanitizer_flags})
  target_link_options(bogenlauf_sanitizers INTERFACE ${sanitizer_flags})
endif()
if(BOGENLAUF_FUZZ)
  target_compile_options(bogenlauf_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()
