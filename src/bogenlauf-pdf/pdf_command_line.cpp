/*
 * Turns the program's arguments into a command_line and composes the usage and help texts, both
 * from the table that every_option() gives. option_reader walks the arguments once from left to
 * right: an option's take() is handed the command_line being built, and what is no option is
 * collected as a document. Checks that span several options, and the file names derived from the
 * first document and the output prefix, wait until the walk is over, so that the order of the
 * arguments does not matter to them. A wrong command line is left by a failure thrown where it is
 * noticed.
 */
#include "bogenlauf-pdf/pdf_command_line.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "bogenlauf-pdf/failure.hpp"
#include "bogenlauf-pdf/options.hpp"
#include "bogenlauf-pdf/output_files.hpp"
#include "imposer/option_values.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::pdf {

namespace {

constexpr std::string_view usage_lines = "Aufruf: bogenlauf-pdf [OPTIONEN] DOKUMENT.pdf [WEITERE.pdf ...]\n"
                                         "       bogenlauf-pdf --testdruck [OPTIONEN]\n";

constexpr std::string_view what_it_does =
    "Macht aus DOKUMENT.pdf das Heft, fertig zum Drucken: jede Seite einer\n"
    "Ausgabedatei ist eine Seite eines Bogens, quer, mit zwei Seiten des Dokuments\n"
    "nebeneinander, in der Reihenfolge von bogenlauf. Seiten nach dem Ende des\n"
    "Dokuments bleiben leer. Jede Datei wird so gedruckt, wie sie ist: eine Seite\n"
    "pro Blatt, einseitig, ohne Seitenauswahl, in Originalgröße. Mehrere Dokumente\n"
    "ergeben nacheinander ein Heft, benannt nach dem ersten.\n";

constexpr std::string_view closing_words =
    "Optionen mit Wert gehen auch als --versatz 1,5, außer --marken=LISTE; alle\n"
    "Optionen lassen sich frei kombinieren.\n"
    "\n"
    "Status: 0 fertig, 1 falscher Aufruf, 2 Fehler (dann ist keine Datei\n"
    "geschrieben).\n";

// A part of the help screen: its heading, and what giving none of its
// options means.
struct help_part {
    option_group group;
    std::string_view heading;
    std::string_view without_options;
};

// The parts appear in this order. An empty heading or an empty text for "(ohne)" drops that line
// from the screen, and an option whose group is in none of these parts would not be shown.
constexpr std::array help_parts = {
    help_part{option_group::printer, "Der Drucker:",
              "einseitig in zwei Durchgängen: DOKUMENT-heft-1.pdf (Außenseiten)\n"
              "und DOKUMENT-heft-2.pdf (Innenseiten); dazwischen den Stapel\n"
              "um die kurze Kante wenden"},
    help_part{option_group::booklet, "Das Heft:", ""},
    help_part{option_group::information, "", ""},
};

// The options' names on the help screen: "-w", "--seiten=LISTE",
// "-l N, --bogen-je-lage=N", "--marken[=LISTE]".
std::string names_of(const option& named)
{
    std::string names;
    if (named.letter != '\0') {
        names += std::string("-") + named.letter;
        if (!named.value_name.empty()) {
            names += std::string(" ").append(named.value_name);
        }
    }
    if (!named.long_name.empty()) {
        names += std::string(names.empty() ? "" : ", ").append("--").append(named.long_name);
        if (named.value == value_kind::optional) {
            names += std::string("[=").append(named.value_name).append("]");
        } else if (!named.value_name.empty()) {
            names += std::string("=").append(named.value_name);
        }
    }
    return names;
}

// One row: the names, then the words from the 15th column on. Names stand
// on a line of their own where they reach that column, or where their
// umlauts would move it in the ASCII spelling.
std::string help_row(std::string_view names, std::string_view words)
{
    constexpr std::size_t words_column = 14;
    const std::string indentation(words_column, ' ');
    const bool spelt_alike = std::all_of(names.begin(), names.end(),
                                         [](char character) { return static_cast<unsigned char>(character) < 0x80; });
    std::string row = std::string("  ").append(names);
    // Strictly less, so that at least one space parts the names from the words: "-w" makes a row
    // of 4 bytes and gets 10 spaces, while "--seiten=LISTE" makes 16 and takes a line of its own.
    if (spelt_alike && row.size() < words_column) {
        row.append(words_column - row.size(), ' ');
    } else {
        row += "\n" + indentation;
    }
    // The final newline is added below; words ending in one would leave a line of mere
    // indentation.
    for (const char character : words) {
        row += character;
        if (character == '\n') {
            row += indentation;
        }
    }
    return row + "\n";
}

struct option_reader {
    option_reader(int argument_count, const char* const* argument_vector)
        : count(argument_count), arguments(argument_vector)
    {
    }

    int count;
    const char* const* arguments;
    // The next argument to be read. It starts after the program's name and also moves on when an
    // option takes its value from the following argument.
    int next = 1;
    command_line read;
    bool document_given = false;

    void read_all()
    {
        bool options_ended = false;
        while (next < count) {
            const std::string_view argument = arguments[next++];
            // Only the first "--" ends the options; a second one is read as a document's name.
            if (!options_ended && argument == "--") {
                options_ended = true;
            } else if (!options_ended && argument.substr(0, 2) == "--") {
                read_long_option(argument);
            } else if (!options_ended && argument.size() > 1 && argument.front() == '-') {
                read_short_options(argument.substr(1));
            } else {
                take_document(argument);
            }
        }
        // With --help or --version nothing is checked across options, so a missing document is no
        // mistake there. An unknown option has already failed by now, even beside --help.
        if (read.what == request::impose || read.what == request::test_print) {
            finish_settings();
        }
    }

    // "--name", "--name=value" or "--name value".
    void read_long_option(std::string_view argument)
    {
        // Without "=" find() gives npos and the name is the whole argument.
        const std::string_view name = argument.substr(0, argument.find('='));
        const std::vector<option>& options = every_option();
        const auto found = std::find_if(options.begin(), options.end(), [&](const option& candidate) {
            // An option with a letter alone has an empty long name, which "--=x" would otherwise
            // match.
            return !candidate.long_name.empty() && name.substr(2) == candidate.long_name;
        });
        if (found == options.end()) {
            fail_on_command_line("unbekannte Option \"" + imposer::user_text::name(argument) + "\"");
        }
        const bool value_attached = name.size() < argument.size();
        if (found->value_name.empty()) {
            if (value_attached) {
                fail_on_command_line("Option " + imposer::user_text::name(name) + " hat keinen Wert");
            }
            found->take(read, name, "");
        } else if (found->value == value_kind::optional) {
            // "--marken=" is refused because an empty value is what take() gets when none was
            // given. The next argument is never used as the value: in "--marken heft.pdf" the file
            // remains a document.
            if (value_attached && name.size() + 1 == argument.size()) {
                fail_on_missing_value(name);
            }
            found->take(read, name, value_attached ? argument.substr(name.size() + 1) : "");
        } else {
            // The following argument is taken whatever it looks like, so a value may begin with
            // "-". An empty value after "=" goes to take() as it is.
            found->take(read, name, value_attached ? argument.substr(name.size() + 1) : next_argument(name));
        }
    }

    void read_short_options(std::string_view letters)
    {
        const std::vector<option>& options = every_option();
        // In "-drbA3", with only b taking a value, d and r are handled one by one and b then takes
        // "A3" and ends the loop.
        for (std::size_t at = 0; at < letters.size(); ++at) {
            const std::string option_given{'-', letters[at]};
            const auto found = std::find_if(options.begin(), options.end(),
                                            [&](const option& candidate) { return candidate.letter == letters[at]; });
            if (found == options.end()) {
                fail_on_command_line("unbekannte Option \"" + imposer::user_text::name(option_given) + "\"");
            }
            if (found->value_name.empty()) {
                found->take(read, option_given, "");
                continue;
            }
            // The value is the rest of the argument, or else the next one.
            const std::string_view attached = letters.substr(at + 1);
            found->take(read, option_given, attached.empty() ? next_argument(option_given) : attached);
            return;
        }
    }

    std::string_view next_argument(std::string_view option_given)
    {
        if (next < count) {
            return arguments[next++];
        }
        // Reached when the option is the last argument; the call throws, so no value has to be
        // returned.
        fail_on_missing_value(option_given);
    }

    void take_document(std::string_view path)
    {
        if (path.empty()) {
            fail_on_command_line("der Name des Dokuments ist leer");
        }
        read.documents.emplace_back(path);
        document_given = true;
    }

    // The test print takes no document: one given is a slip of the command
    // line, as a second document is.
    void finish_settings()
    {
        const bool printing_a_test = read.what == request::test_print;
        if (printing_a_test && document_given) {
            fail_on_command_line("der Testdruck braucht kein Dokument, \"" + imposer::user_text::name(read.documents.front()) +
                                 "\" ist eines zu viel");
        }
        if (!printing_a_test && !document_given) {
            fail_on_command_line("kein Dokument angegeben");
        }
        // Settings that do not go together are refused before the layout is overwritten for the
        // test print, so a wrong combination is reported there too.
        if (const std::optional<imposer::user_text> refused = imposer::refused_with_layout(read.settings)) {
            fail_on_command_line(*refused);
        }
        // The test print is about the printer alone, as the core prints it.
        if (printing_a_test) {
            read.settings.layout = imposer::binding_layout::folded;
            read.settings.output_prefix = output_prefix(imposer::test_print_prefix, read.settings.output_prefix);
            // Leaving here also keeps the code below from asking an empty list for its first
            // document.
            return;
        }
        // The preview goes where -o sends the files, under the first document's name.
        const std::string& first = read.documents.front();
        // Must come before the next assignment: both names are built from the prefix as the
        // options left it, and that assignment replaces it.
        read.settings.preview_name = imposer::preview_name(
            output_prefix(std::string(imposer::without_pdf_extension(first)), read.settings.output_prefix));
        read.settings.output_prefix = output_prefix(imposer::default_output_prefix(first), read.settings.output_prefix);
    }
};

} // namespace

// Built from a constexpr text of this file, so it depends on no other file's objects being
// initialised first.
const std::string usage_text = std::string(usage_lines) + "Mehr dazu: bogenlauf-pdf --help\n";

std::string help_text()
{
    std::string help = std::string(usage_lines) + "\n" + std::string(what_it_does);
    for (const help_part& part : help_parts) {
        help += "\n";
        if (!part.heading.empty()) {
            help += std::string(part.heading) + "\n";
        }
        if (!part.without_options.empty()) {
            help += help_row("(ohne)", part.without_options);
        }
        // The whole table is gone through for each part, which keeps the table's order within a
        // part even where its groups are mixed.
        for (const option& listed : every_option()) {
            if (listed.group == part.group) {
                help += help_row(names_of(listed), listed.help);
            }
        }
    }
    return help + "\n" + std::string(closing_words);
}

// The paths are copied into strings of the result, and a result for imposing or the test print has
// passed finish_settings().
command_line read_pdf_command_line(int argument_count, const char* const* arguments)
{
    option_reader reader(argument_count, arguments);
    reader.read_all();
    return reader.read;
}

} // namespace bogenlauf::pdf
