#include "writer/output.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "writer/ascii_spelling.hpp"
#include "writer/error_words.hpp"
#include "writer/program_name.hpp"

namespace bogenlauf::output {

namespace {

// The words for a failed write, in German with umlauts.
std::string_view write_failure_words(int error)
{
#ifdef _WIN32
    // What Windows' C library reports for a pipe whose reader has gone.
    if (error == EINVAL) {
        error = EPIPE;
    }
#endif
    const std::string_view words = error_words(error);
    return words.empty() ? "Schreibfehler" : words;
}

// The message is spelt in ASCII, as the tables are, into a buffer on the
// stack: the program allocates nothing and needs nothing of the C++ runtime
// library.
[[noreturn]] void fail(int error)
{
    std::array<char, 128> reason{};
    std::size_t length = 0;
    spell_in_ascii(write_failure_words(error), [&](std::string_view piece) {
        const std::size_t taken = std::min(piece.size(), reason.size() - length);
        std::memcpy(reason.data() + length, piece.data(), taken);
        length += taken;
    });
    static_cast<void>(std::fprintf(stderr, "%s: Ausgabe fehlgeschlagen: %.*s (Fehler %d)\n", program_name,
                                   static_cast<int>(length), reason.data(), error));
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
