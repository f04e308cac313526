#include "imposer/imposing_settings.hpp"

#include "imposer/plain_text.hpp"

namespace bogenlauf::imposer {

std::string default_output_prefix(std::string_view document_name)
{
    constexpr std::string_view extension = ".pdf";
    if (document_name.size() > extension.size()) {
        const std::string_view ending = document_name.substr(document_name.size() - extension.size());
        if (equal_in_any_case(ending, extension)) {
            document_name.remove_suffix(extension.size());
        }
    }
    return std::string(document_name) + "-heft";
}

std::vector<std::string> output_names(const imposing_settings& settings)
{
    if (settings.duplex) {
        return {settings.output_prefix + ".pdf"};
    }
    return {settings.output_prefix + "-1.pdf", settings.output_prefix + "-2.pdf"};
}

} // namespace bogenlauf::imposer
