/*
 * Reads the user's page list and turns it into the page order of the booklet, in three calls.
 * read_page_selection() splits the text at its commas and checks what can be checked without the
 * document; a list_error thrown deep in the parsing ends there as a returned message.
 * selected_pages() then resolves "z" against the real page count and throws an imposing_failure
 * where a range does not fit. booklet_pages() at last fills up to whole sheets with 0 for blank
 * pages.
 */
#include "imposer/page_selection.hpp"

#include <algorithm>

#include "booklet/booklet.hpp"
#include "imposer/front_end_interfaces.hpp"

namespace bogenlauf::imposer {

namespace {

struct list_error {
    user_text reason;
};

// A page number from 1 or "z"; throws a list_error.
std::int32_t read_page(std::string_view item, std::string_view range)
{
    // Gives the marker 0, not a page number; resolved() replaces it once the page count is known.
    if (item == "z" || item == "Z") {
        return last_page;
    }
    if (item.empty() || item.find_first_not_of("0123456789") != std::string_view::npos) {
        throw list_error{"\"" + user_text::name(range) + "\" ist keine Seite und kein Bereich wie 3-18"};
    }
    std::int64_t number = 0;
    for (const char digit : item) {
        number = 10 * number + (digit - '0');
        // Checked after each digit, so the number stays below ten times the limit plus ten and a
        // long row of digits cannot overflow.
        if (number > largest_page_count) {
            throw list_error{"Seite " + user_text::name(item) + " gibt es in keinem Dokument"};
        }
    }
    // 0 is also the value of last_page: let through, "0" would select the last page.
    if (number == 0) {
        throw list_error{"die Seiten zählen ab 1"};
    }
    return static_cast<std::int32_t>(number);
}

page_range read_range(std::string_view range)
{
    // An entry without a dash is a range of one page. "3-" fails in read_page() on its empty
    // second half, "3-5-7" on "5-7", and both messages quote the whole entry.
    if (range.empty()) {
        throw list_error{"ein Eintrag ist leer"};
    }
    const std::size_t dash = range.find('-');
    const std::int32_t first = read_page(range.substr(0, dash), range);
    const std::int32_t last = dash == std::string_view::npos ? first : read_page(range.substr(dash + 1), range);
    // With "z" at either end the order is still unknown, so selected_pages() checks it again.
    if (first != last_page && last != last_page && last < first) {
        throw list_error{"der Bereich " + user_text::name(range) + " läuft rückwärts"};
    }
    return {first, last};
}

std::int32_t resolved(std::int32_t page, std::int32_t page_count)
{
    return page == last_page ? page_count : page;
}

[[noreturn]] void fail_on_selection(std::string_view document_name, const page_selection& selection,
                                    const user_text& reason)
{
    throw imposing_failure{user_text::name(document_name) + ": die Seitenliste \"" +
                               user_text::name(selection.as_given) + "\" " + reason,
                           true};
}

} // namespace

std::variant<page_selection, user_text> read_page_selection(std::string_view list)
{
    page_selection selection{std::string(list), {}};
    try {
        // The <= makes an empty list, and the nothing after a last comma, an entry of its own:
        // "3," comes to start 2 at size 2, reads an empty entry and is refused.
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t comma = std::min(list.find(',', start), list.size());
            selection.ranges.push_back(read_range(list.substr(start, comma - start)));
            start = comma + 1;
        }
    } catch (const list_error& wrong) {
        return wrong.reason;
    }
    return selection;
}

std::vector<std::int32_t> selected_pages(const page_selection& selection, std::int32_t page_count,
                                         std::size_t document_count, std::string_view document_names)
{
    std::vector<std::int32_t> pages;
    if (selection.ranges.empty()) {
        for (std::int32_t page = 1; page <= page_count; ++page) {
            pages.push_back(page);
        }
        return pages;
    }
    // Ranges are taken as they stand, so a page named twice comes twice: "5,1-2,5" gives 5, 1, 2,
    // 5.
    for (const page_range& range : selection.ranges) {
        const std::int32_t first = resolved(range.first, page_count);
        const std::int32_t last = resolved(range.last, page_count);
        if (std::max(first, last) > page_count) {
            const char* who_has = document_count == 1 ? ", das Dokument hat nur " : ", die Dokumente haben zusammen nur ";
            fail_on_selection(document_names, selection,
                              "nennt Seite " + std::to_string(std::max(first, last)) + who_has +
                                  std::to_string(page_count) + (page_count == 1 ? " Seite" : " Seiten"));
        }
        // Only a range with "z" gets here backwards: "z-5" in a document of 9 pages runs from 9 to
        // 5.
        if (last < first) {
            fail_on_selection(document_names, selection,
                              "läuft von Seite " + std::to_string(first) + " rückwärts bis " + std::to_string(last));
        }
        // The range adds last - first + 1 pages, hence >= and not >. Asked before the loop, so
        // that an oversized selection is refused before it is built.
        if (pages.size() + static_cast<std::size_t>(last - first) >= static_cast<std::size_t>(largest_page_count)) {
            fail_on_selection(document_names, selection, "wählt zu viele Seiten für ein Heft");
        }
        for (std::int32_t page = first; page <= last; ++page) {
            pages.push_back(page);
        }
    }
    return pages;
}

std::vector<std::int32_t> booklet_pages(std::vector<std::int32_t> selected, bool back_cover_last,
                                        std::int32_t pages_per_sheet, std::int32_t end_leaf_pages)
{
    const auto multiple = static_cast<std::size_t>(pages_per_sheet);
    const std::size_t with_leaves = selected.size() + static_cast<std::size_t>(end_leaf_pages);
    // The outer remainder turns a full `multiple` into 0: 10 pages at 4 to a sheet need 2 blanks,
    // 12 need none.
    const std::size_t blanks = (multiple - with_leaves % multiple) % multiple;
    // With the back cover kept, 5 pages become 1, 2, 3, 4, 0, 0, 0, 5. An empty selection has no
    // last page to stand before.
    const auto blanks_at = back_cover_last && !selected.empty() ? selected.end() - 1 : selected.end();
    selected.insert(blanks_at, blanks, 0);
    return selected;
}

} // namespace bogenlauf::imposer
