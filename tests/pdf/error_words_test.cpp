// The failures of system calls that bogenlauf-pdf can meet read as German
// words, so that the user knows what to do; only the others as a number.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "bogenlauf-pdf/failure.hpp"

namespace bogenlauf::testing {
namespace {

// Pairs an errno value with the exact text that file_error_reason must give for it in the umlaut
// spelling. The table test walks a list of these pairs; the other two tests cover the numeric
// fallback and the ASCII spelling.
struct error_case {
    int error;
    const char* words;
};

TEST(file_error_reason, words_every_error_of_reading_writing_and_renaming)
{
    // Each element names its type because the loop cannot deduce a list from bare nested braces.
    // Different errors may share words, as EACCES and EPERM do, while EMFILE and ENFILE must stay
    // distinct.
    for (const error_case& c : {
             error_case{ENOENT, "nicht vorhanden"},
             error_case{ENOTDIR, "ein Teil des Pfades ist kein Ordner"},
             error_case{EACCES, "keine Berechtigung"},
             error_case{EPERM, "keine Berechtigung"},
             error_case{EROFS, "der Datenträger ist schreibgeschützt"},
             error_case{ENOSPC, "kein Platz mehr auf dem Datenträger"},
             error_case{EDQUOT, "das Kontingent ist erschöpft"},
             error_case{EFBIG, "die Datei würde zu groß"},
             error_case{EISDIR, "ist ein Ordner"},
             error_case{ENAMETOOLONG, "der Name ist zu lang"},
             error_case{EIO, "Ein-/Ausgabefehler"},
             error_case{ENOMEM, "nicht genug Speicher"},
             error_case{EBADF, "nicht zum Schreiben geöffnet"},
             error_case{EBUSY, "ist gerade vom System belegt"},
             error_case{EPIPE, "der Empfänger hat die Verbindung beendet"},
             error_case{EXDEV, "liegt auf einem anderen Datenträger"},
             error_case{ELOOP, "zu viele symbolische Verknüpfungen, vielleicht im Kreis"},
             error_case{EMFILE, "zu viele offene Dateien"},
             error_case{ENFILE, "zu viele offene Dateien im ganzen System"},
             error_case{ETXTBSY, "die Datei wird gerade ausgeführt"},
             error_case{EMLINK, "zu viele Verknüpfungen"},
             error_case{EAGAIN, "gerade nicht möglich, bitte noch einmal versuchen"},
             error_case{EEXIST, "ist schon vorhanden"},
             error_case{ENXIO, "kein solches Gerät"},
             error_case{ENODEV, "kein solches Gerät"},
             error_case{EOPNOTSUPP, "vom Dateisystem nicht unterstützt"},
             error_case{EOVERFLOW, "die Datei ist zu groß"},
             error_case{ESTALE, "die Datei auf dem Netzlaufwerk ist nicht mehr gültig"},
         }) {
        // A mismatch does not end the loop, so one run reports every wrong entry, each with its
        // errno value.
        EXPECT_EQ(pdf::file_error_reason(c.error).spelled(imposer::spelling::umlauts), c.words) << c.error;
    }
}

TEST(file_error_reason, gives_the_number_of_an_error_it_has_no_words_for)
{
    // Zero takes the same path as an unknown error and reads "Systemfehler 0". The expected text
    // is built from the constant, so the test holds whatever number a platform gives EDOM or
    // ECHILD.
    for (const int error : {EDOM, ECHILD, 0}) {
        EXPECT_EQ(pdf::file_error_reason(error).spelled(imposer::spelling::umlauts),
                  "Systemfehler " + std::to_string(error));
    }
}

TEST(file_error_reason, spells_its_words_in_ascii_where_the_stream_shows_no_umlauts)
{
    // ENOSPC suits this check because its words contain an umlaut: "Datenträger" must become
    // "Datentraeger". Words without one, such as those for EIO, would read the same in both
    // spellings.
    EXPECT_EQ(pdf::file_error_reason(ENOSPC).spelled(imposer::spelling::ascii), "kein Platz mehr auf dem Datentraeger");
}

} // namespace
} // namespace bogenlauf::testing
