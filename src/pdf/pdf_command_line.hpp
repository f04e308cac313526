// The command line of bogenlauf-pdf: options in the usual Unix form, short
// ones combinable (-dr), values attached or as the next argument (-bA3,
// -b A3), options before or after the document, "--" ends the options.
#pragma once

#include <string>

#include "pdf/sheet_format.hpp"

namespace bogenlauf::pdf {

struct imposing_settings {
    std::string document;
    std::string output_prefix; // every output name starts with it
    sheet_format sheet{};
    bool duplex = false;
    bool paper_turned = false;        // the printer prints the side on top in the tray
    bool second_sides_turned = false; // every second side by 180 degrees
};

enum class request { impose, help, version };

struct command_line {
    request what = request::impose;
    imposing_settings settings;
};

// Throws a failure with the wrong command line's status.
command_line read_pdf_command_line(int argument_count, const char* const* arguments);

extern const char* const usage_text;
extern const char* const help_text;

} // namespace bogenlauf::pdf
