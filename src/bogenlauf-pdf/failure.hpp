// A failure that ends bogenlauf-pdf: one German line of plain ASCII for
// standard error and the exit status, 1 for a wrong command line (then the
// usage follows) and 2 for everything else.
#pragma once

#include <string>
#include <string_view>

namespace bogenlauf::pdf {

inline constexpr const char* program_name = "bogenlauf-pdf";

inline constexpr int status_wrong_command_line = 1;
inline constexpr int status_failed = 2;

struct failure {
    std::string message;
    int status = status_failed;
};

// A failure about a file: the message names it.
[[noreturn]] void fail_on_file(std::string_view path, std::string_view reason);

[[noreturn]] void fail_on_command_line(std::string message);

// The reason for a failed system call on a file, in German and plain ASCII;
// the C library's own wording is English or depends on the locale.
std::string file_error_reason(int error);

// Writes the text on standard output, flushed; throws a failure when that
// fails.
void write_to_standard_output(const std::string& text);

// Writes the failure's line on standard error, and the usage after a wrong
// command line.
void report(const failure& reported);

} // namespace bogenlauf::pdf
