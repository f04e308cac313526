#include "bogenlauf-pdf/failure.hpp"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "bogenlauf-pdf/pdf_command_line.hpp"

namespace bogenlauf::pdf {

void fail_on_file(std::string_view path, const imposer::user_text& reason)
{
    throw failure{imposer::user_text::name(path) + ": " + reason, status_failed};
}

void fail_on_command_line(imposer::user_text message)
{
    throw failure{std::move(message), status_wrong_command_line};
}

imposer::user_text file_error_reason(int error)
{
    switch (error) {
    case ENOENT:
        return "nicht vorhanden";
    case ENOTDIR:
        return "ein Teil des Pfades ist kein Ordner";
    case EACCES:
    case EPERM:
        return "keine Berechtigung";
    case EROFS:
        return "der Datenträger ist schreibgeschützt";
    case ENOSPC:
        return "kein Platz mehr auf dem Datenträger";
    case EDQUOT:
        return "das Kontingent ist erschöpft";
    case EFBIG:
        return "die Datei würde zu groß";
    case EISDIR:
        return "ist ein Ordner";
    case ENAMETOOLONG:
        return "der Name ist zu lang";
    case EIO:
        return "Ein-/Ausgabefehler";
    case ENOMEM:
        return "nicht genug Speicher";
    default:
        return "Systemfehler " + std::to_string(error);
    }
}

imposer::spelling terminal_spelling()
{
    static const imposer::spelling shown = [] {
        // Only the character set: numbers in the files stay as PDF writes them.
        const char* const locale = std::setlocale(LC_CTYPE, "");
        const bool utf8 = locale != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
        return utf8 ? imposer::spelling::umlauts : imposer::spelling::ascii;
    }();
    return shown;
}

void write_to_standard_output(const imposer::user_text& text)
{
    errno = 0;
    if (std::fputs(text.spelled(terminal_spelling()).c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        throw failure{"Ausgabe fehlgeschlagen: " + file_error_reason(errno), status_failed};
    }
}

void report(const failure& reported)
{
    static_cast<void>(std::fprintf(stderr, "%s: %s\n", program_name,
                                   reported.message.spelled(terminal_spelling()).c_str()));
    if (reported.status == status_wrong_command_line) {
        static_cast<void>(std::fputs(imposer::user_text(usage_text).spelled(terminal_spelling()).c_str(), stderr));
    }
}

} // namespace bogenlauf::pdf
