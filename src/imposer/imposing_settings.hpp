// What the imposer is asked to make: the sheet, the kind of printing and the
// names of the files, as the command line and the browser page set them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "imposer/sheet_format.hpp"

namespace bogenlauf::imposer {

struct imposing_settings {
    std::string output_prefix;        // every output name starts with it
    sheet_format sheet = a4_sheet;
    bool duplex = false;
    bool paper_turned = false;        // the printer prints the side on top in the tray
    bool second_sides_turned = false; // every second side by 180 degrees
};

// The name without its ".pdf" in any case, if there is more to it.
std::string_view without_pdf_extension(std::string_view name);

// The prefix when none is given: the document's name without its ".pdf" in
// any case, and "-heft", so that the files land next to the document.
std::string default_output_prefix(std::string_view document_name);

// The files of a run in printing order: the one of duplex printing, or one
// for each pass.
std::vector<std::string> output_names(const imposing_settings& settings);

} // namespace bogenlauf::imposer
