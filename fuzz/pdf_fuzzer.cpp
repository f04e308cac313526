// Feeds arbitrary bytes to the imposer as the document, with the settings
// picked by the input's length (duplex, -r, -w, face-up output, the back
// cover, right to left, signatures, creep, a page list, end leaves, the
// paper's thickness) and by its last byte (the folding, cut and stack or a
// zine, every mark, the preview, the placement of the pages). Settings that
// the front ends refuse together are not tried. Every input must end in a
// booklet or in a failure with its message, never in a crash nor in an
// exception the imposer does not expect.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>

#include "booklet/folding.hpp"
#include "imposer/booklet_maker.hpp"
#include "imposer/in_memory.hpp"
#include "imposer/option_values.hpp"

namespace {

bool bit(std::size_t size, unsigned number)
{
    return ((size >> number) & 1U) != 0;
}

// The layout, marks, preview and placement of the last byte's bits.
void take_last_byte(std::uint8_t last, bogenlauf::imposer::imposing_settings& settings)
{
    using namespace bogenlauf::imposer;
    constexpr std::array<bogenlauf::folding, 4> foldings = {bogenlauf::folding::folio, bogenlauf::folding::quarto,
                                                            bogenlauf::folding::octavo, bogenlauf::folding::sixteenmo};
    constexpr std::array<binding_layout, 4> layouts = {binding_layout::folded, binding_layout::folded,
                                                       binding_layout::cut_and_stack, binding_layout::zine};
    settings.sheet_folding = foldings[last & 3U];
    settings.layout = layouts[(last >> 2U) & 3U];
    if (bit(last, 4)) {
        settings.marks = {true, true, true, true, 0, 15};
    }
    settings.preview = bit(last, 5);
    settings.preview_name = "heft-vorschau.pdf";
    switch ((last >> 6U) & 3U) {
    case 1:
        settings.binding_offset = -10;
        settings.margin = 30;
        break;
    case 2:
        settings.scaling = page_scaling::fill;
        settings.frame = page_frame::bleed;
        break;
    case 3:
        settings.scaling = page_scaling::original;
        settings.frame = page_frame::trim;
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::array<std::int32_t, 4> signature_sheets = {0, 1, 4, 5};
    constexpr std::array<double, 3> creeps = {0, 2.5, 10};
    bogenlauf::imposer::imposing_settings settings;
    settings.output_prefix = "heft";
    settings.duplex = bit(size, 0);
    settings.second_sides_turned = bit(size, 1);
    settings.paper_turned = bit(size, 2);
    settings.printed_side_up = bit(size, 3);
    settings.back_cover_last = bit(size, 4);
    settings.right_to_left = bit(size, 5);
    settings.sheets_per_signature = signature_sheets[(size >> 6U) % signature_sheets.size()];
    settings.creep = creeps[(size >> 8U) % creeps.size()];
    if (bit(size, 10)) {
        settings.pages = std::get<bogenlauf::imposer::page_selection>(bogenlauf::imposer::read_page_selection("2-z,1"));
    }
    settings.end_leaves = bit(size, 11) ? 1 : 0;
    settings.paper_thickness = bit(size, 12) ? 0.1 : 0;
    if (size > 0) {
        take_last_byte(data[size - 1], settings);
    }
    if (bogenlauf::imposer::refused_with_layout(settings)) {
        return 0;
    }
    bogenlauf::imposer::memory_sink outputs;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the input's bytes as text.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto document = std::make_shared<bogenlauf::imposer::document_in_memory>(bytes);
    static_cast<void>(bogenlauf::imposer::make_booklet("document.pdf", document, settings, outputs));
    return 0;
}
