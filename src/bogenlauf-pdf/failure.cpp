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
#ifdef EDQUOT // not in Windows' C library
    case EDQUOT:
        return "das Kontingent ist erschöpft";
#endif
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
#ifdef ESTALE // not in Windows' C library
    case ESTALE:
        return "die Datei auf dem Netzlaufwerk ist nicht mehr gültig";
#endif
    default:
        return "Systemfehler " + std::to_string(error);
    }
}

namespace {

imposer::spelling spelling_on(std::FILE* stream)
{
    return platform::shows_umlauts(stream) ? imposer::spelling::umlauts : imposer::spelling::ascii;
}

// A message on standard error has nowhere left to report its own failure.
void write_to_standard_error(const imposer::user_text& text)
{
    static_cast<void>(platform::write_text(stderr, text.spelled(spelling_on(stderr))));
}

} // namespace

void write_to_standard_output(const imposer::user_text& text)
{
    if (const int error = platform::write_text(stdout, text.spelled(spelling_on(stdout))); error != 0) {
        throw failure{"Ausgabe fehlgeschlagen: " + file_error_reason(error), status_failed};
    }
}

void write_message(const imposer::user_text& text)
{
    write_to_standard_error(std::string(program_name) + ": " + text + "\n");
}

void report(const failure& reported)
{
    write_message(reported.message);
    if (reported.status == status_wrong_command_line) {
        write_to_standard_error(usage_text);
    }
}

} // namespace bogenlauf::pdf
