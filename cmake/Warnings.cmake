# Warnings for every target of the project, as an interface target.
option(BOGENLAUF_WERROR "Treat warnings as errors" OFF)

add_library(bogenlauf_warnings INTERFACE)
target_compile_options(bogenlauf_warnings INTERFACE
  -Wall
  -Wextra
  -Wpedantic
  -Wconversion        # page numbers are 32-bit: every narrowing is spelled out
  -Wsign-conversion   # sizes and page counts differ in sign; mixing them must be deliberate
  -Wshadow            # a local named like a setting hides a bug
  -Wold-style-cast
  -Wnon-virtual-dtor
  -Wcast-align
  -Wdouble-promotion
  -Wformat=2          # the few fprintf calls on standard error
  -Wimplicit-fallthrough
)
if(BOGENLAUF_WERROR)
  target_compile_options(bogenlauf_warnings INTERFACE -Werror)
endif()
