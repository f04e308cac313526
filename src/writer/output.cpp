#include "writer/output.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "writer/program_name.hpp"

namespace bogenlauf::output {

namespace {

// The reason for a failed write in German and plain ASCII; the C library's
// own wording is English or depends on the locale.
const char* write_failure_reason(int error)
{
    constexpr const char* reader_gone = "der Leser der Ausgabe hat beendet";
    switch (error) {
    case ENOSPC:
        return "kein Platz mehr auf dem Datentraeger";
    case EPIPE:
        return reader_gone;
    case EBADF:
        return "die Standardausgabe ist geschlossen";
    case EIO:
        return "Ein-/Ausgabefehler";
    case EFBIG:
        return "die Datei wuerde zu gross";
    // Only here do the platforms differ: the C++ standard's <cerrno> has no
    // quota error, and Windows reports a pipe whose reader has gone as an
    // invalid argument.
#ifdef EDQUOT
    case EDQUOT:
        return "das Kontingent ist erschoepft";
#endif
#ifdef _WIN32
    case EINVAL:
        return reader_gone;
#endif
    default:
        return "Schreibfehler";
    }
}

[[noreturn]] void fail(int error)
{
    static_cast<void>(std::fprintf(stderr, "%s: Ausgabe fehlgeschlagen: %s (Fehler %d)\n", program_name,
                                   write_failure_reason(error), error));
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
