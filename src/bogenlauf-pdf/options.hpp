// The options of bogenlauf-pdf, one row each: its names, its value, its
// words on the help screen and how the command line takes it. The help
// screen and the reading of the command line are made from this table, and
// the tests check the bash completion, both manual pages, the README and
// the browser page's form against it: a new option is a new row here.
#pragma once

#include <string_view>
#include <vector>

#include "bogenlauf-pdf/pdf_command_line.hpp"

namespace bogenlauf::pdf {

// The parts of the help screen and of the manual pages' list of options.
enum class option_group { printer, booklet, information };

// What follows an option that takes a value, as the completion offers it;
// `word` is one of the option's `words`; `optional` is typed and may be left
// out, attached with "=" where given ("--marken", "--marken=lage"), so that
// a document can follow the option.
enum class value_kind { none, typed, word, file_name, optional };

// Takes the option into what the command line asks for; `given` is the
// option as it was given, for the line that refuses its value, which is
// empty where an optional value was left out.
using take_option = void (*)(command_line& read, std::string_view given, std::string_view value);

struct option {
    option_group group;
    char letter;                 // '\0' where the option has no short form
    std::string_view long_name;  // without its "--"; empty where it has none
    std::string_view value_name; // as the help screen names the value; empty for a switch
    value_kind value;
    bool command_line_only;      // not on the browser page, as -o: the browser saves where it is told
    std::string_view help;       // the help screen's lines, without their indentation
    take_option take;
    std::string_view words{};    // of a `word` value, comma-separated, as the help screen lists them
};

// Every option in the order of the help screen.
const std::vector<option>& every_option();

// Ends the run as a wrong command line: the option as given has no value.
[[noreturn]] void fail_on_missing_value(std::string_view given);

} // namespace bogenlauf::pdf
