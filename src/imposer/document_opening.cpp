#include "imposer/document_opening.hpp"

#include <set>
#include <string>
#include <utility>

#include <qpdf/QPDFPageDocumentHelper.hh>

#include "booklet/booklet.hpp"
#include "imposer/library_warnings.hpp"
#include "imposer/source_reading.hpp"

namespace bogenlauf::imposer {

namespace {

// PDF readers look for the header within the first kilobyte.
constexpr std::size_t header_search_length = 1024;

// The PDF library lists the pages by recursion, a level of the page tree
// at a time, and a tree deep enough ends the program for lack of stack
// (at some 20,000 levels, fewer under a sanitizer or in the browser). Real
// documents nest a handful of levels.
constexpr std::size_t deepest_page_tree = 1000;

[[noreturn]] void fail_on_document(std::string_view name, std::string_view reason)
{
    throw imposing_failure{user_text::name(name) + ": " + reason};
}

// What the PDF library cannot read, or finds no page in, is damaged where
// it starts as a PDF file does; a file without the header of one, which the
// library may still mend into one, is no PDF at all.
[[noreturn]] void fail_as_unreadable(std::string_view name, bool has_pdf_header)
{
    if (!has_pdf_header) {
        fail_on_document(name, "ist keine PDF-Datei");
    }
    fail_as_damaged(name);
}

// Whether the document starts as a PDF file does; an empty one is refused
// before the PDF library tries to mend it into one.
bool has_pdf_header(std::string_view name, const document_source& document)
{
    if (document.size() == 0) {
        fail_on_document(name, "die Datei ist leer");
    }
    std::string head(header_search_length, '\0');
    head.resize(document.read_at(0, head.data(), head.size()));
    return head.find("%PDF-") != std::string::npos;
}

void read_document(QPDF& document, std::string_view name, const std::shared_ptr<const document_source>& source,
                   bool has_pdf_header)
{
    document.setSuppressWarnings(true);
    try {
        document.processInputSource(std::make_shared<source_reading>(std::string(name), source));
    } catch (const QPDFExc& error) {
        if (error.getErrorCode() == qpdf_e_password) {
            throw imposing_failure{user_text::name(name) + ": ist verschlüsselt und braucht ein Kennwort", false,
                                   std::string(name)};
        }
        fail_as_unreadable(name, has_pdf_header);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        fail_as_unreadable(name, has_pdf_header);
    }
}

// Refuses a page tree too deep for the PDF library before it lists the
// pages: walked without recursion, as the library walks it, from the top
// even where the catalog points inside it, each node once.
void check_page_tree_depth(QPDF& document, std::string_view name)
{
    QPDFObjectHandle top = document.getRoot().getKey("/Pages");
    std::set<QPDFObjGen> seen;
    while (top.isDictionary() && top.hasKey("/Parent") && seen.insert(top.getObjGen()).second) {
        top = top.getKey("/Parent");
    }
    seen.clear();
    std::vector<std::pair<QPDFObjectHandle, std::size_t>> open;
    if (top.isDictionary()) {
        open.emplace_back(top, 1);
    }
    while (!open.empty()) {
        auto [node, depth] = open.back();
        open.pop_back();
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray()) {
            continue;
        }
        for (QPDFObjectHandle& kid : kids.getArrayAsVector()) {
            const bool node_of_tree = kid.isDictionary() && kid.hasKey("/Kids");
            if (!node_of_tree || (kid.isIndirect() && !seen.insert(kid.getObjGen()).second)) {
                continue;
            }
            if (depth == deepest_page_tree) {
                fail_on_document(name, "ist nicht lesbar: ihr Seitenbaum ist über " +
                                           std::to_string(deepest_page_tree) + " Ebenen tief verschachtelt");
            }
            open.emplace_back(kid, depth + 1);
        }
    }
}

std::vector<QPDFPageObjectHelper> pages_of(QPDF& document, std::string_view name, bool has_pdf_header)
{
    std::vector<QPDFPageObjectHelper> pages = read_or_fail_as_damaged(name, [&] {
        check_page_tree_depth(document, name);
        return QPDFPageDocumentHelper(document).getAllPages();
    });
    // A file cut short keeps what comes before the cut, which may lack the
    // page tree.
    if (pages.empty() && document.anyWarnings()) {
        fail_as_unreadable(name, has_pdf_header);
    }
    if (pages.empty()) {
        fail_on_document(name, "die PDF-Datei hat keine Seiten");
    }
    return pages;
}

} // namespace

opened_document open_document(std::string_view name, const std::shared_ptr<const document_source>& source)
{
    const bool has_header = has_pdf_header(name, *source);
    opened_document opened{std::make_shared<QPDF>(), {}};
    read_document(*opened.document, name, source, has_header);
    opened.pages = pages_of(*opened.document, name, has_header);
    return opened;
}

std::int32_t page_count_of(const std::vector<QPDFPageObjectHelper>& pages)
{
    if (pages.size() > static_cast<std::size_t>(largest_page_count)) {
        throw imposing_failure{"das Dokument hat zu viele Seiten"};
    }
    return static_cast<std::int32_t>(pages.size());
}

[[noreturn]] void fail_as_damaged(std::string_view name)
{
    fail_on_document(name, "ist beschädigt und nicht lesbar");
}

// A document protected by its owner's password alone opens without one,
// and its restrictions are not kept.
std::vector<user_text> protection_notes(QPDF& document, std::string_view name)
{
    if (!document.isEncrypted()) {
        return {};
    }
    if (!document.allowPrintLowRes()) {
        return {user_text::name(name) + ": Hinweis: das Dokument erlaubt kein Drucken; das Heft ist ohne diese "
                                        "Sperre geschrieben"};
    }
    if (!document.ownerPasswordMatched()) {
        return {user_text::name(name) + ": Hinweis: das Dokument ist mit einem Kennwort des Eigentümers geschützt; "
                                        "das Heft ist ohne diesen Schutz geschrieben"};
    }
    return {};
}

// The warnings that the file was damaged and mended where the booklet was
// read from, in the document and in the outputs, which read its streams'
// data as they are written. Damage where nothing of the booklet comes from
// changes nothing that is printed; the library does not read it and it
// goes unmentioned, unless drawing annotations into their pages adds
// objects to the document, which makes the library read all of them.
void warn_if_repaired(std::vector<QPDFExc> library_warnings, QPDF& document, std::string_view name,
                      std::vector<user_text>& warnings)
{
    const std::vector<QPDFExc> read = document.getWarnings();
    library_warnings.insert(library_warnings.begin(), read.begin(), read.end());
    rethrow_lack_of_memory(library_warnings);
    const std::vector<user_text> damage = damage_warnings(name, library_warnings);
    warnings.insert(warnings.begin(), damage.begin(), damage.end());
}

} // namespace bogenlauf::imposer
