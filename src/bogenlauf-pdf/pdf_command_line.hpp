// The command line of bogenlauf-pdf: options in the usual Unix form, short
// ones combinable (-dr), values attached or as the next argument (-bA3,
// -b A3, --versatz=1.5, --versatz 1.5), options before or after the
// document, "--" ends the options.
#pragma once

#include <string>

#include "imposer/imposing_settings.hpp"

namespace bogenlauf::pdf {

enum class request { impose, test_print, help, version };

struct command_line {
    request what = request::impose;
    std::string document;
    imposer::imposing_settings settings;
};

// Throws a failure with the wrong command line's status.
command_line read_pdf_command_line(int argument_count, const char* const* arguments);

extern const char* const usage_text;
extern const char* const help_text;

} // namespace bogenlauf::pdf
