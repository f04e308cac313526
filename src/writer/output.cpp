#include "writer/output.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "writer/ascii_spelling.hpp"
#include "writer/error_words.hpp"
#include "writer/program_name.hpp"

namespace bogenlauf::output {

namespace {

// The reason for a failed write, in plain ASCII as the tables are.
std::string write_failure_reason(int error)
{
#ifdef _WIN32
    // What Windows' C library reports for a pipe whose reader has gone.
    if (error == EINVAL) {
        error = EPIPE;
    }
#endif
    const std::string_view words = error_words(error);
    return words.empty() ? "Schreibfehler" : spelled_in_ascii(words);
}

[[noreturn]] void fail(int error)
{
    static_cast<void>(std::fprintf(stderr, "%s: Ausgabe fehlgeschlagen: %s (Fehler %d)\n", program_name,
                                   write_failure_reason(error).c_str(), error));
    std::exit(2);
}

} // namespace

void open()
{
    // Cannot fail for an unbuffered stream that has not been written to.
    static_cast<void>(std::setvbuf(stdout, nullptr, _IONBF, 0));
}

void flush()
{
    errno = 0;
    const std::size_t written = std::fwrite(buffer.data(), 1, used, stdout);
    if (written != used) {
        fail(errno);
    }
    used = 0;
}

void finish()
{
    flush();
    errno = 0;
    if (std::fclose(stdout) != 0) {
        fail(errno);
    }
}

} // namespace bogenlauf::output
