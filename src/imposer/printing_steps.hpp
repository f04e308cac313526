// The steps that lead from the written files to the printed booklet, for this
// document and these options.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "imposer/imposer.hpp"
#include "imposer/imposing_settings.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

struct booklet_summary {
    std::int32_t document_pages = 0;
    std::int32_t selected_pages = 0; // the document's pages in the booklet
    std::int32_t booklet_size = 0;
    placement_summary placement;
};

// The summary of the booklet and the steps, as lines of text.
user_text printing_steps(std::string_view document_name, const imposing_settings& settings,
                         const booklet_summary& booklet, const std::vector<std::string>& outputs);

// How to print the test print and read what it says.
user_text test_print_steps(const imposing_settings& settings, const std::vector<std::string>& outputs);

} // namespace bogenlauf::imposer
