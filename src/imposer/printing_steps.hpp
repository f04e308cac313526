// The steps that lead from the written files to the printed booklet, for this
// document and these options.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "imposer/imposing_settings.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

// The summary of the booklet and the steps, as lines of text.
user_text printing_steps(std::string_view document_name, const imposing_settings& settings,
                         std::int32_t page_count, std::int32_t booklet_size, const std::vector<std::string>& outputs);

} // namespace bogenlauf::imposer
