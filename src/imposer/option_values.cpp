/*
 * Turns the text of single options into typed values, or into a German line that says why the text
 * is refused. Two parsers do the groundwork, one for whole numbers and one for decimal
 * millimetres; the readers above them add their own ranges and wording, while others match fixed
 * words. No state is kept between calls. choose_layout differs in that it changes the settings it
 * is given, and refused_with_layout looks at settings as a whole, so it belongs after the options
 * are read: a conflict may come from an option read later than the layout.
 */
#include "imposer/option_values.hpp"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "booklet/booklet.hpp"
#include "imposer/imposing_settings.hpp"
#include "imposer/plain_text.hpp"

namespace bogenlauf::imposer {

namespace {

// A whole number up to `most`, written in digits only; -1 for anything else.
std::int64_t whole_number(std::string_view value, std::int64_t most)
{
    // An empty value starts at -1, skips the loop and comes back as refused.
    std::int64_t number = value.empty() ? -1 : 0;
    for (const char digit : value) {
        // The size is tested before the next digit is taken in, so the number never passes 10 *
        // most + 9, however long the text. With `most` 10, "1000" grows to 1, 10, 100 and is
        // refused at its fourth digit; "100" has no fourth digit and is left to the test after the
        // loop.
        if (digit < '0' || digit > '9' || number > most) {
            return -1;
        }
        number = 10 * number + (digit - '0');
    }
    return number > most ? -1 : number;
}

// Millimetres with a decimal point or comma ("1.5", "1,5"), a minus sign
// before them where `signed_value`; nothing where the value is no such
// number.
std::optional<double> decimal_millimetres(std::string_view value, bool signed_value)
{
    // Without `signed_value` a minus sign stays in the text and is refused further down as no
    // digit.
    const bool negative = signed_value && !value.empty() && value.front() == '-';
    if (negative) {
        value.remove_prefix(1);
    }
    // The split is at the first separator, so a second one lands among the decimals and is refused
    // there: "1.5,2" leaves "5,2".
    const std::size_t point = value.find_first_of(".,");
    const std::string_view whole = value.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? "" : value.substr(point + 1);
    const auto digits_only = [](std::string_view digits) {
        return digits.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // The sum is made before the text is checked: "12,5" gives 1, then 12, then 12 + 0.1 * 5 =
    // 12.5. Other characters give a number without meaning, which the check below drops.
    double millimetres = 0;
    for (const char digit : whole) {
        millimetres = 10 * millimetres + (digit - '0');
    }
    double place = 1;
    for (const char digit : decimals) {
        place /= 10;
        millimetres += place * (digit - '0');
    }
    // A separator needs digits on both sides: "5" and "0,5" pass, ",5" and "5," do not.
    const bool well_formed = !whole.empty() && digits_only(whole) && digits_only(decimals) &&
                             (point == std::string_view::npos || !decimals.empty());
    if (!well_formed) {
        return std::nullopt;
    }
    return negative ? -millimetres : millimetres;
}

// The millimetres of `option`, from `smallest` to `largest`; the line that
// refuses them names the range.
option_value<double> read_millimetres(std::string_view option, std::string_view value, int smallest, int largest)
{
    // A minus sign is read only where the range reaches below zero; for a range from 0 even "-0"
    // is refused.
    const std::optional<double> millimetres = decimal_millimetres(value, smallest < 0);
    // The test for a missing number has to come first, as the other two read it. Both limits are
    // themselves allowed.
    if (!millimetres || *millimetres < smallest || *millimetres > largest) {
        return "Option " + std::string(option) + " braucht Millimeter von " + std::to_string(smallest) + " bis " +
               std::to_string(largest) + ", nicht \"" + user_text::name(value) + "\"";
    }
    return *millimetres;
}

} // namespace

option_value<std::int32_t> read_sheets_per_signature(std::string_view option, std::string_view value)
{
    if (value == "auto") {
        return signature_sheets_chosen;
    }
    // The cap is a quarter of largest_page_count, as a sheet folded once carries four pages.
    const std::int64_t sheets = whole_number(value, largest_page_count / 4);
    // Catches 0 as well as the -1 that stands for unreadable text.
    if (sheets < 1) {
        return "Option " + user_text::name(option) + " braucht eine Zahl von Bogen ab 1 oder auto, nicht \"" +
               user_text::name(value) + "\"";
    }
    return static_cast<std::int32_t>(sheets);
}

option_value<double> read_creep(std::string_view value)
{
    return read_millimetres("--versatz", value, 0, largest_creep);
}

option_value<double> read_binding_offset(std::string_view value)
{
    return read_millimetres("--bundsteg", value, smallest_binding_offset, largest_binding_offset);
}

option_value<double> read_margin(std::string_view value)
{
    return read_millimetres("--rand", value, 0, largest_margin);
}

option_value<page_scaling> read_scaling(std::string_view value)
{
    // Names are compared exactly, so "Original" is refused, unlike a folding's name, which may be
    // in any case.
    if (value == "einpassen") {
        return page_scaling::fit;
    }
    if (value == "original") {
        return page_scaling::original;
    }
    if (value == "fuellen") {
        return page_scaling::fill;
    }
    return "Option --skalierung braucht einpassen, original oder fuellen, nicht \"" + user_text::name(value) + "\"";
}

option_value<page_frame> read_frame(std::string_view value)
{
    // A new name must also go into the refusal below and into frame_names, as neither is built
    // from these tests.
    if (value == "ansicht") {
        return page_frame::crop;
    }
    if (value == "endformat") {
        return page_frame::trim;
    }
    if (value == "anschnitt") {
        return page_frame::bleed;
    }
    return "Option --seitenrahmen braucht ansicht, endformat oder anschnitt, nicht \"" + user_text::name(value) +
           "\"";
}

option_value<double> read_paper_thickness(std::string_view value)
{
    // read_millimetres takes whole numbers as limits and so cannot carry these. The refusal spells
    // the range out, and has to change together with thinnest_paper and thickest_paper.
    const std::optional<double> millimetres = decimal_millimetres(value, false);
    if (!millimetres || *millimetres < thinnest_paper || *millimetres > thickest_paper) {
        return "Option --papierdicke braucht Millimeter von 0,05 bis 0,5, nicht \"" + user_text::name(value) + "\"";
    }
    return *millimetres;
}

option_value<std::int32_t> read_end_leaves(std::string_view value)
{
    const std::int64_t leaves = whole_number(value, most_end_leaves);
    // Only the -1 of whole_number is refused here: 0 is a valid number of end leaves.
    if (leaves < 0) {
        return "Option --vorsatz braucht eine Zahl von Blättern von 0 bis 10, nicht \"" + user_text::name(value) +
               "\"";
    }
    return static_cast<std::int32_t>(leaves);
}

option_value<folding> read_folding(std::string_view name)
{
    // folding_names, which the refusal below lists, is a separate string and must be kept in step
    // with this table.
    constexpr std::array<std::pair<std::string_view, folding>, 4> named = {{
        {"folio", folding::folio},
        {"quart", folding::quarto},
        {"oktav", folding::octavo},
        {"sedez", folding::sixteenmo},
    }};
    for (const auto& [known, kind] : named) {
        if (equal_in_any_case(name, known)) {
            return kind;
        }
    }
    return "unbekannte Falzung \"" + user_text::name(name) + "\", möglich sind " + folding_names;
}

option_value<page_selection> read_page_list(std::string_view list)
{
    std::variant<page_selection, user_text> selection = read_page_selection(list);
    // The reason given by read_page_selection is put behind the list as the user wrote it.
    if (const auto* wrong = std::get_if<user_text>(&selection)) {
        return "Option --seiten: falsche Seitenliste \"" + user_text::name(list) + "\": " + *wrong;
    }
    return selection;
}

namespace {

// Any layout but the zine gets the name of the cut stack, so `folded` has to be ruled out before
// the settings' layout is passed in.
const char* option_of(binding_layout layout)
{
    return layout == binding_layout::zine ? "--zine" : "--schneiden";
}

} // namespace

std::optional<user_text> choose_layout(imposing_settings& settings, binding_layout wanted, bool chosen)
{
    // Turning a layout off goes back to `folded` only if that layout is the one set: switching the
    // zine off leaves a cut stack as it is.
    if (!chosen) {
        if (settings.layout == wanted) {
            settings.layout = binding_layout::folded;
        }
        return std::nullopt;
    }
    // Asking again for the layout already set is no conflict. On a refusal the settings stay
    // unchanged.
    if (settings.layout != binding_layout::folded && settings.layout != wanted) {
        return std::string("Option ") + option_of(wanted) + " geht nicht zusammen mit " + option_of(settings.layout);
    }
    settings.layout = wanted;
    return std::nullopt;
}

// Neither a zine nor a cut stack is folded in signatures: nothing stands out
// at a fore-edge, and a zine is one sheet.
std::optional<user_text> refused_with_layout(const imposing_settings& settings)
{
    if (settings.layout == binding_layout::folded) {
        return std::nullopt;
    }
    const std::string layout = option_of(settings.layout);
    // The first conflict found is the one reported. A creep of 0 passes, even if it was given as
    // an option.
    if (settings.creep > 0) {
        return "Option --versatz geht nicht zusammen mit " + layout + ": dabei wird nichts in Lagen gefaltet";
    }
    if (settings.paper_thickness > 0) {
        return "Option --papierdicke geht nicht zusammen mit " + layout + ": dabei wird nichts in Lagen gefaltet";
    }
    if (settings.sheet_folding != folding::folio) {
        return "Option --falzung geht nicht zusammen mit " + layout +
               (settings.layout == binding_layout::zine ? ": das Zine hat seine eigene Faltung"
                                                        : ": dabei wird nicht gefaltet");
    }
    // Refused for the zine alone; a cut stack may have its number of sheets set, and likewise end
    // leaves and a separate cover further down.
    if (settings.layout == binding_layout::zine && settings.sheets_per_signature != 0) {
        return "Option -l geht nicht zusammen mit --zine: jeder Bogen ist ein Zine für sich";
    }
    // Fold and cut marks pass with either layout. Where both sewing and collation marks are set,
    // the line names sewing.
    if (settings.marks.sewing || settings.marks.collation) {
        return std::string("Option ") + (settings.marks.sewing ? "--marken=heftung" : "--marken=lage") +
               " geht nicht zusammen mit " + layout + ": dabei wird nichts in Lagen gefaltet";
    }
    if (settings.layout == binding_layout::zine && settings.end_leaves != 0) {
        return "Option --vorsatz geht nicht zusammen mit --zine: jeder Bogen ist ein Zine für sich";
    }
    if (settings.layout == binding_layout::zine && settings.separate_cover) {
        return "Option --umschlag geht nicht zusammen mit --zine: jeder Bogen ist ein Zine für sich";
    }
    return std::nullopt;
}

// Works on its own copy of the marks, so a list refused halfway, as "falz,foo", leaves the
// caller's marks as they were.
option_value<sheet_marks> read_marks(sheet_marks marks, std::string_view list)
{
    if (list.empty()) {
        marks.folds = true;
        marks.cuts = true;
        return marks;
    }
    while (true) {
        // Takes one name per round: "falz,lage" has its comma at 4, gives "falz", drops 5
        // characters and goes on with "lage". Without a comma the whole rest is the name. An empty
        // name, as after the comma in "falz,", is refused.
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        bool* const mark = name == "falz"      ? &marks.folds
                           : name == "schnitt" ? &marks.cuts
                           : name == "heftung" ? &marks.sewing
                           : name == "lage"    ? &marks.collation
                                               : nullptr;
        if (mark == nullptr) {
            return "Option --marken kennt falz, schnitt, heftung und lage, nicht \"" + user_text::name(name) + "\"";
        }
        *mark = true;
        if (comma == std::string_view::npos) {
            return marks;
        }
        list.remove_prefix(comma + 1);
    }
}

option_value<std::int32_t> read_sewing_stations(std::string_view value)
{
    // The length is tested first, as front() needs a character. One digit is all that is taken, so
    // "03" is refused.
    if (value.size() != 1 || value.front() < '2' || value.front() > '8') {
        return "Option --heftung braucht eine Zahl von 2 bis 8, nicht \"" + user_text::name(value) + "\"";
    }
    return value.front() - '0';
}

option_value<double> read_sewing_margin(std::string_view value)
{
    // These limits are repeated in the words of the refusal and must change with them.
    constexpr double least = 1;
    constexpr double most = 50;
    const std::optional<double> millimetres = decimal_millimetres(value, false);
    if (!millimetres || *millimetres < least || *millimetres > most) {
        return "Option --heftung-rand braucht Millimeter von 1 bis 50, nicht \"" + user_text::name(value) + "\"";
    }
    return *millimetres;
}

} // namespace bogenlauf::imposer
