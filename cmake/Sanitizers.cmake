# AddressSanitizer and UndefinedBehaviorSanitizer, without recovery, for the
# whole build when BOGENLAUF_SANITIZE is on.
option(BOGENLAUF_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(bogenlauf_sanitizers INTERFACE)
if(BOGENLAUF_SANITIZE)
  set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(bogenlauf_sanitizers INTERFACE ${sanitizer_flags})
  target_link_options(bogenlauf_sanitizers INTERFACE ${sanitizer_flags})
endif()
