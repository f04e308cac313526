#include "bogenlauf-pdf/failure.hpp"

#include <cerrno>
#include <cstdio>

#include "bogenlauf-pdf/pdf_command_line.hpp"
#include "imposer/plain_text.hpp"

namespace bogenlauf::pdf {

void fail_on_file(std::string_view path, std::string_view reason)
{
    throw failure{imposer::plain_ascii(path) + ": " + std::string(reason), status_failed};
}

void fail_on_command_line(std::string message)
{
    throw failure{std::move(message), status_wrong_command_line};
}

std::string file_error_reason(int error)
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
        return "der Datentraeger ist schreibgeschuetzt";
    case ENOSPC:
        return "kein Platz mehr auf dem Datentraeger";
    case EDQUOT:
        return "das Kontingent ist erschoepft";
    case EFBIG:
        return "die Datei wuerde zu gross";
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

void write_to_standard_output(const std::string& text)
{
    errno = 0;
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        throw failure{"Ausgabe fehlgeschlagen: " + file_error_reason(errno), status_failed};
    }
}

void report(const failure& reported)
{
    static_cast<void>(std::fprintf(stderr, "%s: %s\n", program_name, reported.message.c_str()));
    if (reported.status == status_wrong_command_line) {
        static_cast<void>(std::fputs(usage_text, stderr));
    }
}

} // namespace bogenlauf::pdf
