// The words for the failures of system calls that the programs can meet, in
// German, written in UTF-8 with their umlauts: the C library's own wording is
// English or depends on the locale. bogenlauf names the failed writes of its
// tables, bogenlauf-pdf those on its files and streams.
#pragma once

#include <array>
#include <cerrno>
#include <string_view>

namespace bogenlauf {

namespace error_words_table {

struct error_words {
    int error;
    std::string_view words;
};

inline constexpr std::array table = {
    error_words{ENOENT, "nicht vorhanden"},
    error_words{ENOTDIR, "ein Teil des Pfades ist kein Ordner"},
    error_words{EACCES, "keine Berechtigung"},
    error_words{EPERM, "keine Berechtigung"},
    error_words{EROFS, "der Datenträger ist schreibgeschützt"},
    error_words{ENOSPC, "kein Platz mehr auf dem Datenträger"},
// Not in Windows' C library, nor in the C++ standard's <cerrno>.
#ifdef EDQUOT
    error_words{EDQUOT, "das Kontingent ist erschöpft"},
#endif
    error_words{EFBIG, "die Datei würde zu groß"},
    error_words{EISDIR, "ist ein Ordner"},
    error_words{ENAMETOOLONG, "der Name ist zu lang"},
    error_words{EIO, "Ein-/Ausgabefehler"},
    error_words{ENOMEM, "nicht genug Speicher"},
    error_words{EBADF, "nicht zum Schreiben geöffnet"},
    error_words{EBUSY, "ist gerade vom System belegt"},
    error_words{EPIPE, "der Empfänger hat die Verbindung beendet"},
    error_words{EXDEV, "liegt auf einem anderen Datenträger"},
    error_words{ELOOP, "zu viele symbolische Verknüpfungen, vielleicht im Kreis"},
    error_words{EMFILE, "zu viele offene Dateien"},
    error_words{ENFILE, "zu viele offene Dateien im ganzen System"},
    error_words{ETXTBSY, "die Datei wird gerade ausgeführt"},
    error_words{EMLINK, "zu viele Verknüpfungen"},
    error_words{EAGAIN, "gerade nicht möglich, bitte noch einmal versuchen"},
    error_words{EEXIST, "ist schon vorhanden"},
    error_words{ENXIO, "kein solches Gerät"},
    error_words{ENODEV, "kein solches Gerät"},
    error_words{EOPNOTSUPP, "vom Dateisystem nicht unterstützt"},
    error_words{EOVERFLOW, "die Datei ist zu groß"},
#ifdef ESTALE // not in Windows' C library
    error_words{ESTALE, "die Datei auf dem Netzlaufwerk ist nicht mehr gültig"},
#endif
};

} // namespace error_words_table

// The words for an errno value, or nothing for one the table does not know.
constexpr std::string_view error_words(int error)
{
    for (const error_words_table::error_words& known : error_words_table::table) {
        if (known.error == error) {
            return known.words;
        }
    }
    return {};
}

} // namespace bogenlauf
