// The command line of bogenlauf-pdf: options in the usual Unix form, short
// ones combinable (-dr), values attached or as the next argument (-bA3,
// -b A3, --versatz=1.5, --versatz 1.5), options before or after the
// document, "--" ends the options. The options are those of the table in
// options.hpp.
#pragma once

#include <string>
#include <vector>

#include "imposer/imposing_settings.hpp"

namespace bogenlauf::pdf {

// In the order in which they take precedence: --help wins over all others.
enum class request { impose, test_print, version, help };

struct command_line {
    request what = request::impose;
    std::vector<std::string> documents; // in the booklet's order
    std::string cover;                  // the cover printed apart; empty for none
    imposer::imposing_settings settings;
};

// Throws a failure with the wrong command line's status.
command_line read_pdf_command_line(int argument_count, const char* const* arguments);

extern const std::string usage_text;

// The help screen, its options as the table lists them.
std::string help_text();

} // namespace bogenlauf::pdf
