#include "bogenlauf-pdf/failure.hpp"

#include <cerrno>
#include <cstdio>

#include "bogenlauf-pdf/pdf_command_line.hpp"
#include "bogenlauf-pdf/platform.hpp"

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
    case EBADF:
        return "nicht zum Schreiben geöffnet";
    case EBUSY:
        return "ist gerade vom System belegt";
    case EPIPE:
        return "der Empfänger hat die Verbindung beendet";
    case EXDEV:
        return "liegt auf einem anderen Datenträger";
    case ELOOP:
        return "zu viele symbolische Verknüpfungen, vielleicht im Kreis";
    case EMFILE:
        return "zu viele offene Dateien";
    case ENFILE:
        return "zu viele offene Dateien im ganzen System";
    case ETXTBSY:
        return "die Datei wird gerade ausgeführt";
    case EMLINK:
        return "zu viele Verknüpfungen";
    case EAGAIN:
        return "gerade nicht möglich, bitte noch einmal versuchen";
    case EEXIST:
        return "ist schon vorhanden";
    case ENXIO:
    case ENODEV:
        return "kein solches Gerät";
    case EOPNOTSUPP:
        return "vom Dateisystem nicht unterstützt";
    case EOVERFLOW:
        return "die Datei ist zu groß";
    case ESTALE:
        return "die Datei auf dem Netzlaufwerk ist nicht mehr gültig";
    default:
        return "Systemfehler " + std::to_string(error);
    }
}

imposer::spelling terminal_spelling()
{
    static const imposer::spelling shown =
        platform::locale_is_utf8() ? imposer::spelling::umlauts : imposer::spelling::ascii;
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
