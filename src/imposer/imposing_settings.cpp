/*
 * Builds the names of the output files by adding endings to a prefix or taking them off; any
 * folder in the name stays.
 */
#include "imposer/imposing_settings.hpp"

#include "imposer/plain_text.hpp"

namespace bogenlauf::imposer {

std::string_view without_pdf_extension(std::string_view name)
{
    constexpr std::string_view extension = ".pdf";
    // Strictly longer, so a name that is only ".pdf" stays as it is and never becomes empty.
    if (name.size() > extension.size()) {
        const std::string_view ending = name.substr(name.size() - extension.size());
        if (equal_in_any_case(ending, extension)) {
            name.remove_suffix(extension.size());
        }
    }
    return name;
}

std::string default_output_prefix(std::string_view document_name)
{
    return std::string(without_pdf_extension(document_name)) + "-heft";
}

std::string preview_name(std::string_view prefix)
{
    return std::string(prefix) + "-vorschau.pdf";
}

std::vector<std::string> output_names(const imposing_settings& settings)
{
    if (settings.duplex || settings.layout == binding_layout::zine) {
        return {settings.output_prefix + ".pdf"};
    }
    return {settings.output_prefix + "-1.pdf", settings.output_prefix + "-2.pdf"};
}

std::vector<std::string> cover_output_names(const imposing_settings& settings)
{
    // Only a copy gets the longer prefix, so the cover follows the same rule: "a" gives
    // "a-umschlag-1.pdf" and "a-umschlag-2.pdf" for two passes.
    imposing_settings cover = settings;
    cover.output_prefix += "-umschlag";
    return output_names(cover);
}

} // namespace bogenlauf::imposer
