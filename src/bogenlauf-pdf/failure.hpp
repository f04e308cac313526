// A failure that ends bogenlauf-pdf: one German line for standard error and
// the exit status, 1 for a wrong command line (then the usage follows) and 2
// for everything else. Texts for the user are spelt as each stream shows
// them: with umlauts where platform::shows_umlauts() says so, else in ASCII.
#pragma once

#include <string>
#include <string_view>

#include "imposer/booklet_maker.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::pdf {

// The name before every line of a failure or a warning.
inline constexpr const char* program_name = "bogenlauf-pdf";

inline constexpr int status_wrong_command_line = 1;
inline constexpr int status_failed = 2;

struct failure {
    imposer::user_text message;
    int status = status_failed;
};

// A failure about a file: the message names it.
[[noreturn]] void fail_on_file(std::string_view path, const imposer::user_text& reason);

[[noreturn]] void fail_on_command_line(imposer::user_text message);

// The reason for a failed system call on a file, in the words of
// writer/error_words.hpp, or its number.
imposer::user_text file_error_reason(int error);

// Writes the text on standard output, flushed; throws a failure when that
// fails.
void write_to_standard_output(const imposer::user_text& text);

// Writes the program's name and the text as one line on standard error.
void write_message(const imposer::user_text& text);

// Writes the failure's line on standard error, and the usage after a wrong
// command line.
void report(const failure& reported);

} // namespace bogenlauf::pdf
