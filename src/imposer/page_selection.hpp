// The pages of a document that make the booklet, listed as print dialogs
// take them: "3-18,21", "z" for the last page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

// "z", the document's last page, known only once the document is read.
inline constexpr std::int32_t last_page = 0;

struct page_range {
    std::int32_t first;
    std::int32_t last;
};

struct page_selection {
    std::string as_given; // empty for every page
    std::vector<page_range> ranges;
};

// The list read, or what is wrong with it.
std::variant<page_selection, user_text> read_page_selection(std::string_view list);

// The selected pages of `document_count` documents of `page_count` pages
// in all, counted across them, in the list's order; every page without a
// list. Throws an imposing_failure on pages the documents do not have.
std::vector<std::int32_t> selected_pages(const page_selection& selection, std::int32_t page_count,
                                         std::size_t document_count, std::string_view document_names);

// The document page on each page of the booklet, 0 for a blank one: the
// selected pages, and blank pages after them, or before the last one when
// it is to stay the back cover, so that with the `end_leaf_pages` the plan
// adds they make whole sheets of `pages_per_sheet`.
std::vector<std::int32_t> booklet_pages(std::vector<std::int32_t> selected, bool back_cover_last,
                                        std::int32_t pages_per_sheet = 4, std::int32_t end_leaf_pages = 0);

} // namespace bogenlauf::imposer
