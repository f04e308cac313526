// Feeds arbitrary bytes to the imposer as the document, in all eight
// combinations of duplex, -r and -w (the input's length picks one): every
// input must end in a booklet or in a failure with its message, never in a
// crash nor in an exception the imposer does not expect.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "imposer/booklet_maker.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    bogenlauf::imposer::imposing_settings settings;
    settings.output_prefix = "heft";
    settings.duplex = (size & 1U) != 0;
    settings.second_sides_turned = (size & 2U) != 0;
    settings.paper_turned = (size & 4U) != 0;
    bogenlauf::imposer::memory_sink outputs;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the input's bytes as text.
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    static_cast<void>(bogenlauf::imposer::make_booklet("document.pdf", document, settings, outputs));
    return 0;
}
