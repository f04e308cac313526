// Feeds arbitrary bytes to the imposer as the document, with the settings
// picked by the input's length: duplex, -r, -w, face-up output, the back
// cover, right to left, signatures, creep and a page list. Every input must
// end in a booklet or in a failure with its message, never in a crash nor
// in an exception the imposer does not expect.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>

#include "imposer/booklet_maker.hpp"
#include "imposer/in_memory.hpp"

namespace {

bool bit(std::size_t size, unsigned number)
{
    return ((size >> number) & 1U) != 0;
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
    bogenlauf::imposer::memory_sink outputs;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the input's bytes as text.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto document = std::make_shared<bogenlauf::imposer::document_in_memory>(bytes);
    static_cast<void>(bogenlauf::imposer::make_booklet("document.pdf", document, settings, outputs));
    return 0;
}
