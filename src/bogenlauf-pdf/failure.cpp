/*
 * Turns errors into thrown failures that carry a message and an exit status, and prints them once
 * caught. A message is spelt only when it is written, separately for each stream, so the same text
 * can show umlauts on one and ASCII on the other. A failed write to standard output throws a
 * failure in turn, while one to standard error is dropped.
 */
#include "bogenlauf-pdf/failure.hpp"

#include <cstdio>
#include <string>

#include "bogenlauf-pdf/pdf_command_line.hpp"
#include "bogenlauf-pdf/platform.hpp"
#include "writer/error_words.hpp"

namespace bogenlauf::pdf {

void fail_on_file(std::string_view path, const imposer::user_text& reason)
{
    throw failure{imposer::user_text::name(path) + ": " + reason, status_failed};
}

void fail_on_command_line(imposer::user_text message)
{
    throw failure{std::move(message), status_wrong_command_line};
}

imposer::user_text file_error_reason(int error)
{
    // Without words for the error its number is given, so the reason is never empty.
    const std::string_view words = error_words(error);
    if (words.empty()) {
        return "Systemfehler " + std::to_string(error);
    }
    return words;
}

namespace {

imposer::spelling spelling_on(std::FILE* stream)
{
    return platform::shows_umlauts(stream) ? imposer::spelling::umlauts : imposer::spelling::ascii;
}

// A message on standard error has nowhere left to report its own failure.
void write_to_standard_error(const imposer::user_text& text)
{
    static_cast<void>(platform::write_text(stderr, text.spelled(spelling_on(stderr))));
}

} // namespace

void write_to_standard_output(const imposer::user_text& text)
{
    // A result other than 0 is the system's error number, which file_error_reason() puts into
    // words.
    if (const int error = platform::write_text(stdout, text.spelled(spelling_on(stdout))); error != 0) {
        throw failure{"Ausgabe fehlgeschlagen: " + file_error_reason(error), status_failed};
    }
}

void write_message(const imposer::user_text& text)
{
    write_to_standard_error(std::string(program_name) + ": " + text + "\n");
}

void report(const failure& reported)
{
    write_message(reported.message);
    if (reported.status == status_wrong_command_line) {
        write_to_standard_error(usage_text);
    }
}

} // namespace bogenlauf::pdf
