// The values of bogenlauf-pdf's options that take one, read as both front
// ends read them: the command line from its arguments, the browser page from
// its form. A value either refuses gets the same line on both.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "booklet/folding.hpp"
#include "imposer/imposing_settings.hpp"
#include "imposer/page_selection.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::imposer {

// The value read, or the line that refuses it (without the program's name).
template <typename value>
using option_value = std::variant<value, user_text>;

// The N of "-l N" or "--bogen-je-lage=N", a whole number from 1, or "auto"
// (signature_sheets_chosen); the line that refuses it names the option as it
// was given.
option_value<std::int32_t> read_sheets_per_signature(std::string_view option, std::string_view value);

// The millimetres of "--versatz=MM", from 0 to largest_creep, with a decimal
// point or comma: "1.5", "1,5".
option_value<double> read_creep(std::string_view value);

// The millimetres of "--papierdicke=MM", from thinnest_paper to
// thickest_paper, written as "--versatz" takes its value.
option_value<double> read_paper_thickness(std::string_view value);

// The N of "--vorsatz=N", a whole number from 0 to most_end_leaves.
option_value<std::int32_t> read_end_leaves(std::string_view value);

// The millimetres of "--bundsteg=MM", from smallest_binding_offset to
// largest_binding_offset, written as those of --versatz with a minus sign
// where negative.
option_value<double> read_binding_offset(std::string_view value);

// The millimetres of "--rand=MM", from 0 to largest_margin, written as those
// of --versatz.
option_value<double> read_margin(std::string_view value);

// The names of "--skalierung=ART" for the completion, the default first.
inline constexpr const char* scaling_names = "einpassen, original, fuellen";

// The way of "--skalierung=einpassen|original|fuellen".
option_value<page_scaling> read_scaling(std::string_view value);

// The names of "--seitenrahmen=RAHMEN" for the completion, the default first.
inline constexpr const char* frame_names = "ansicht, endformat, anschnitt";

// The box of "--seitenrahmen=ansicht|endformat|anschnitt".
option_value<page_frame> read_frame(std::string_view value);

// The names of "--falzung=ART" for the help screen, the completion and the
// page's list, the default first.
inline constexpr const char* folding_names = "folio, quart, oktav, sedez";

// The folding of "--falzung=ART", by its name in any case.
option_value<folding> read_folding(std::string_view name);

// The list of "--seiten=LISTE".
option_value<page_selection> read_page_list(std::string_view list);

// Takes the layout of "--schneiden" or "--zine" into the settings, or turns
// it off again (the page's switch); refuses the one where the other is set.
std::optional<user_text> choose_layout(imposing_settings& settings, binding_layout wanted, bool chosen);

// The line that refuses an option the settings' layout has no use for
// ("-l" and "--versatz" with a zine, "--versatz" with a cut stack, a
// --falzung but folio with either), or none.
std::optional<user_text> refused_with_layout(const imposing_settings& settings);

// The marks of "--marken=falz,schnitt,heftung,lage", any of them in any
// order, added to those of `marks`; empty, as "--marken" alone, folds and
// cuts.
option_value<sheet_marks> read_marks(sheet_marks marks, std::string_view list);

// The N of "--heftung=N", from 2 to 8 stations.
option_value<std::int32_t> read_sewing_stations(std::string_view value);

// The millimetres of "--heftung-rand=MM", from 1 to 50.
option_value<double> read_sewing_margin(std::string_view value);

} // namespace bogenlauf::imposer
