/*
 * Sorts the PDF library's warnings into kinds of damage, counts each kind and words one German
 * line for each kind found. The sorting goes by error code first and, for damaged PDFs, by words
 * in the English message. A lack of memory is likewise known only by its text and is thrown again.
 */
#include "imposer/library_warnings.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <new>
#include <string>

namespace bogenlauf::imposer {

namespace {

// The kinds of damage, in the order they are told.
enum class damage : std::size_t { file_structure, objects, streams, page_tree, types, other, kinds };

// True if at least one of the words occurs; upper and lower case count as different.
bool mentions(const std::string& detail, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return detail.find(word) != std::string::npos; });
}

// The library says what it found in English sentences of its own; their
// words tell the kinds apart.
damage kind_of(const QPDFExc& warning)
{
    const std::string& detail = warning.getMessageDetail();
    switch (warning.getErrorCode()) {
    case qpdf_e_damaged_pdf:
        // Tested before "stream", so a message that mentions both "xref" and "stream" counts as
        // file structure.
        if (mentions(detail, {"xref", "trailer", "startxref", "header", "reconstruct", "file is damaged",
                              "object with ID 0"})) {
            return damage::file_structure;
        }
        return mentions(detail, {"stream"}) ? damage::streams : damage::objects;
    case qpdf_e_pages:
        return damage::page_tree;
    case qpdf_e_object:
        return damage::types;
    default:
        return damage::other;
    }
}

std::string told(damage kind, std::size_t count)
{
    const std::string number = std::to_string(count);
    switch (kind) {
    case damage::file_structure:
        return number + " Fehler im Verzeichnis ihrer Objekte";
    case damage::objects:
        return number + " Fehler in ihren Objekten";
    case damage::streams:
        return number + " Fehler in ihren Datenströmen";
    case damage::page_tree:
        return number + " Fehler in ihrem Seitenbaum";
    case damage::types:
        // "Fehler" is the same in singular and plural; only this wording depends on the count.
        return number + (count == 1 ? " Eintrag" : " Einträge") + " eines falschen Typs";
    case damage::other:
    case damage::kinds:
        break;
    }
    return number + " weitere Fehler";
}

} // namespace

std::vector<user_text> damage_warnings(std::string_view document_name, const std::vector<QPDFExc>& warnings)
{
    // The last enumerator, kinds, sizes the array, so a new kind must stand before it; the order
    // of the enumerators is the order of the lines.
    std::array<std::size_t, static_cast<std::size_t>(damage::kinds)> counts{};
    for (const QPDFExc& warning : warnings) {
        ++counts[static_cast<std::size_t>(kind_of(warning))];
    }
    std::vector<user_text> lines;
    for (std::size_t kind = 0; kind < counts.size(); ++kind) {
        if (counts[kind] > 0) {
            lines.push_back(user_text::name(document_name) +
                            ": Warnung: die PDF-Datei ist beschädigt und wurde repariert: " +
                            told(static_cast<damage>(kind), counts[kind]) +
                            "; bitte das Heft vor dem Drucken ansehen");
        }
    }
    return lines;
}

// To be asked apart from damage_warnings, which would count such a warning as damage like the
// others.
void rethrow_lack_of_memory(const std::vector<QPDFExc>& warnings)
{
    for (const QPDFExc& warning : warnings) {
        // The exception's type is lost in the warning, so its text is searched for.
        if (warning.getMessageDetail().find("std::bad_alloc") != std::string::npos) {
            throw std::bad_alloc();
        }
    }
}

} // namespace bogenlauf::imposer
