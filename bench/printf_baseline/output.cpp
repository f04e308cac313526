/*
 * Buffers standard output from open() on; finish() flushes by closing it and exits with 2 on
 * failure.
 */
#include <cstdio>
#include <cstdlib>

#include "writer/output.hpp"

namespace bogenlauf::output {

namespace {
char stdout_buffer[64 * 1024];
} // namespace

void open()
{
    std::setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);
}

void finish()
{
    if (std::fclose(stdout) != 0) {
        std::exit(2);
    }
}

} // namespace bogenlauf::output
