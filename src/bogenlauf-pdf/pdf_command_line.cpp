#include "bogenlauf-pdf/pdf_command_line.hpp"

#include <string_view>
#include <utility>
#include <variant>

#include "bogenlauf-pdf/failure.hpp"
#include "bogenlauf-pdf/output_files.hpp"
#include "imposer/option_values.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::pdf {

const char* const usage_text = "Aufruf: bogenlauf-pdf [OPTIONEN] DOKUMENT.pdf\n"
                               "       bogenlauf-pdf --testdruck [OPTIONEN]\n"
                               "Mehr dazu: bogenlauf-pdf --help\n";

const char* const help_text =
    "Aufruf: bogenlauf-pdf [OPTIONEN] DOKUMENT.pdf\n"
    "       bogenlauf-pdf --testdruck [OPTIONEN]\n"
    "\n"
    "Macht aus DOKUMENT.pdf das Heft, fertig zum Drucken: jede Seite einer\n"
    "Ausgabedatei ist eine Seite eines Bogens, quer, mit zwei Seiten des Dokuments\n"
    "nebeneinander, in der Reihenfolge von bogenlauf. Seiten nach dem Ende des\n"
    "Dokuments bleiben leer. Jede Datei wird so gedruckt, wie sie ist: eine Seite\n"
    "pro Blatt, einseitig, ohne Seitenauswahl, in Originalgröße.\n"
    "\n"
    "Der Drucker:\n"
    "  (ohne)      einseitig in zwei Durchgängen: DOKUMENT-heft-1.pdf (Außenseiten)\n"
    "              und DOKUMENT-heft-2.pdf (Innenseiten); dazwischen den Stapel\n"
    "              um die kurze Kante wenden\n"
    "  -w          für Drucker, bei denen die zu bedruckende Seite im\n"
    "              Papiermagazin oben liegt\n"
    "  -d          beidseitig (Duplex), an der kurzen Kante gewendet:\n"
    "              eine Datei DOKUMENT-heft.pdf\n"
    "  -r          jede zweite Seite um 180 Grad gedreht: für einen Stapel, der\n"
    "              um die lange Kante gewendet wird, und für Duplexdrucker, die\n"
    "              nur an der langen Kante wenden\n"
    "  --bedruckt-oben\n"
    "              für Drucker, die die Bogen mit der bedruckten Seite nach oben\n"
    "              ablegen (hintere Ablage, viele Tintenstrahldrucker); ohne die\n"
    "              Option bedruckt nach unten, wie die meisten Laserdrucker\n"
    "  --testdruck statt des Hefts zwei Bogen zum Testen, testdruck-1.pdf und\n"
    "              testdruck-2.pdf (mit -d testdruck.pdf): gedruckt wie ein Heft\n"
    "              mit denselben Optionen, sagen sie, ob -w, -r und\n"
    "              --bedruckt-oben zum Drucker passen; braucht kein Dokument\n"
    "\n"
    "Das Heft:\n"
    "  -l N, --bogen-je-lage=N\n"
    "              in Lagen zu je N Bogen, jede für sich gefaltet, die letzte so\n"
    "              kurz wie möglich; ohne die Option eine einzige Lage\n"
    "  --rueckseite\n"
    "              die letzte Seite des Dokuments bleibt die Rückseite des Hefts,\n"
    "              die leeren Seiten kommen davor\n"
    "  --rechts-nach-links\n"
    "              das Heft wird von rechts nach links geblättert\n"
    "  --versatz=MM\n"
    "              gleicht aus, dass die inneren Bogen einer Lage gefaltet außen\n"
    "              vorstehen: die Seiten des innersten Bogens rücken um MM\n"
    "              Millimeter (0 bis 10) zur Mitte, die der anderen anteilig\n"
    "  --seiten=LISTE\n"
    "              nur diese Seiten des Dokuments, in dieser Reihenfolge, etwa\n"
    "              3-18,21; z ist die letzte Seite\n"
    "  -b FORMAT   der Bogen, immer quer: A4 (Vorgabe), A3, A5, Letter, Legal,\n"
    "              Tabloid\n"
    "  -o PRÄFIX\n"
    "              die Ausgabedateien beginnen mit PRÄFIX (ohne .pdf am Ende)\n"
    "              statt mit DOKUMENT-heft; ist PRÄFIX ein Ordner oder endet es\n"
    "              mit /, kommen sie unter ihren üblichen Namen dorthin\n"
    "\n"
    "  --help      diese Hilfe\n"
    "  --version   die Version\n"
    "\n"
    "Optionen mit Wert gehen auch als --versatz 1,5; alle Optionen lassen sich\n"
    "frei kombinieren.\n"
    "\n"
    "Status: 0 fertig, 1 falscher Aufruf, 2 Fehler (dann ist keine Datei\n"
    "geschrieben).\n";

namespace {

struct option_reader {
    option_reader(int argument_count, const char* const* argument_vector)
        : count(argument_count), arguments(argument_vector)
    {
    }

    int count;
    const char* const* arguments;
    int next = 1;
    command_line read;
    bool document_given = false;
    bool help = false;
    bool version = false;
    bool test_print = false;

    void read_all()
    {
        bool options_ended = false;
        while (next < count) {
            const std::string_view argument = arguments[next++];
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
        read.what = help         ? request::help
                    : version    ? request::version
                    : test_print ? request::test_print
                                 : request::impose;
        if (read.what == request::impose || read.what == request::test_print) {
            finish_settings();
        }
    }

    // "--name", "--name=value" or "--name value".
    void read_long_option(std::string_view argument)
    {
        const std::string_view name = argument.substr(0, argument.find('='));
        if (bool* const flag = flag_named(name)) {
            if (name.size() < argument.size()) {
                fail_on_command_line("Option " + imposer::user_text::name(name) + " hat keinen Wert");
            }
            *flag = true;
            return;
        }
        if (name == "--bogen-je-lage") {
            read.settings.sheets_per_signature =
                taken(imposer::read_sheets_per_signature(name, long_option_value(name, argument)));
        } else if (name == "--versatz") {
            read.settings.creep = taken(imposer::read_creep(long_option_value(name, argument)));
        } else if (name == "--seiten") {
            read.settings.pages = taken(imposer::read_page_list(long_option_value(name, argument)));
        } else {
            fail_on_command_line("unbekannte Option \"" + imposer::user_text::name(argument) + "\"");
        }
    }

    bool* flag_named(std::string_view name)
    {
        imposer::imposing_settings& settings = read.settings;
        return name == "--help"                ? &help
               : name == "--version"           ? &version
               : name == "--testdruck"         ? &test_print
               : name == "--bedruckt-oben"     ? &settings.printed_side_up
               : name == "--rueckseite"        ? &settings.back_cover_last
               : name == "--rechts-nach-links" ? &settings.right_to_left
                                               : nullptr;
    }

    // The value after the name's "=", or else the next argument.
    std::string_view long_option_value(std::string_view name, std::string_view argument)
    {
        if (name.size() < argument.size()) {
            return argument.substr(name.size() + 1);
        }
        if (next < count) {
            return arguments[next++];
        }
        fail_on_command_line("Option " + imposer::user_text::name(name) + " braucht einen Wert");
    }

    void read_short_options(std::string_view letters)
    {
        for (std::size_t at = 0; at < letters.size(); ++at) {
            const char letter = letters[at];
            switch (letter) {
            case 'd':
                read.settings.duplex = true;
                break;
            case 'w':
                read.settings.paper_turned = true;
                break;
            case 'r':
                read.settings.second_sides_turned = true;
                break;
            case 'b':
                take_sheet_format(option_value(letter, letters.substr(at + 1)));
                return;
            case 'o':
                take_output_prefix(option_value(letter, letters.substr(at + 1)));
                return;
            case 'l':
                read.settings.sheets_per_signature =
                    taken(imposer::read_sheets_per_signature("-l", option_value(letter, letters.substr(at + 1))));
                return;
            default:
                fail_on_command_line("unbekannte Option \"-" + imposer::user_text::name(std::string_view(&letters[at], 1)) + "\"");
            }
        }
    }

    // The value attached to the option letter, or else the next argument.
    std::string_view option_value(char letter, std::string_view attached)
    {
        if (!attached.empty()) {
            return attached;
        }
        if (next < count) {
            return arguments[next++];
        }
        fail_on_command_line(std::string("Option -") + letter + " braucht einen Wert");
    }

    void take_sheet_format(std::string_view name)
    {
        const std::optional<imposer::sheet_format> format = imposer::find_sheet_format(name);
        if (!format) {
            fail_on_command_line("unbekanntes Bogenformat \"" + imposer::user_text::name(name) + "\", möglich sind " +
                                 imposer::sheet_format_names);
        }
        read.settings.sheet = *format;
    }

    // The value an option's reader gives, or else its line as a wrong command line.
    template <typename value>
    static value taken(imposer::option_value<value> read_value)
    {
        if (const auto* refused = std::get_if<imposer::user_text>(&read_value)) {
            fail_on_command_line(*refused);
        }
        return std::get<value>(std::move(read_value));
    }

    void take_output_prefix(std::string_view prefix)
    {
        if (prefix.empty()) {
            fail_on_command_line("Option -o braucht einen Wert");
        }
        read.settings.output_prefix = prefix;
    }

    void take_document(std::string_view path)
    {
        if (document_given) {
            fail_on_command_line("nur ein Dokument ist möglich, \"" + imposer::user_text::name(path) + "\" ist eines zu viel");
        }
        if (path.empty()) {
            fail_on_command_line("der Name des Dokuments ist leer");
        }
        read.document = path;
        document_given = true;
    }

    // The test print needs no document; one that is given is not read.
    void finish_settings()
    {
        const bool printing_a_test = read.what == request::test_print;
        if (!printing_a_test && !document_given) {
            fail_on_command_line("kein Dokument angegeben");
        }
        const std::string by_default =
            printing_a_test ? imposer::test_print_prefix : imposer::default_output_prefix(read.document);
        read.settings.output_prefix = output_prefix(by_default, read.settings.output_prefix);
    }
};

} // namespace

command_line read_pdf_command_line(int argument_count, const char* const* arguments)
{
    option_reader reader(argument_count, arguments);
    reader.read_all();
    return reader.read;
}

} // namespace bogenlauf::pdf
