#include "bogenlauf-pdf/pdf_command_line.hpp"

#include <string_view>

#include "bogenlauf-pdf/failure.hpp"
#include "bogenlauf-pdf/output_files.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::pdf {

const char* const usage_text = "Aufruf: bogenlauf-pdf [-d] [-w] [-r] [-b FORMAT] [-o PRÄFIX] DOKUMENT.pdf\n"
                               "Mehr dazu: bogenlauf-pdf --help\n";

const char* const help_text =
    "Aufruf: bogenlauf-pdf [-d] [-w] [-r] [-b FORMAT] [-o PRÄFIX] DOKUMENT.pdf\n"
    "\n"
    "Macht aus DOKUMENT.pdf das Heft, fertig zum Drucken: jede Seite einer\n"
    "Ausgabedatei ist eine Seite eines Bogens, quer, mit zwei Seiten des Dokuments\n"
    "nebeneinander, in der Reihenfolge von bogenlauf. Seiten nach dem Ende des\n"
    "Dokuments bleiben leer. Jede Datei wird so gedruckt, wie sie ist: eine Seite\n"
    "pro Blatt, einseitig, ohne Seitenauswahl, in Originalgröße.\n"
    "\n"
    "  (ohne)      einseitig in zwei Durchgängen: DOKUMENT-heft-1.pdf (Außenseiten)\n"
    "              und DOKUMENT-heft-2.pdf (Innenseiten); dazwischen den Stapel\n"
    "              um die kurze Kante wenden\n"
    "  -w          für Drucker, bei denen die zu bedruckende Seite im\n"
    "              Papiermagazin oben liegt: der Stapel kommt, wie er liegt,\n"
    "              zurück in das Papiermagazin\n"
    "  -d          beidseitig (Duplex), an der kurzen Kante gewendet:\n"
    "              eine Datei DOKUMENT-heft.pdf\n"
    "  -r          jede zweite Seite um 180 Grad gedreht: für einen Stapel, der\n"
    "              um die lange Kante gewendet wird, und für Duplexdrucker, die\n"
    "              nur an der langen Kante wenden\n"
    "  -b FORMAT   der Bogen, immer quer: A4 (Vorgabe), A3, A5, Letter, Legal,\n"
    "              Tabloid\n"
    "  -o PRÄFIX\n"
    "              die Ausgabedateien beginnen mit PRÄFIX (ohne .pdf am Ende)\n"
    "              statt mit DOKUMENT-heft; ist PRÄFIX ein Ordner oder endet es\n"
    "              mit /, kommen sie unter ihren üblichen Namen dorthin\n"
    "  --help      diese Hilfe\n"
    "  --version   die Version\n"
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
        if (read.what == request::impose) {
            finish_settings();
        }
    }

    void read_long_option(std::string_view argument)
    {
        if (argument == "--help") {
            read.what = request::help;
        } else if (argument == "--version") {
            if (read.what != request::help) {
                read.what = request::version;
            }
        } else {
            fail_on_command_line("unbekannte Option \"" + imposer::user_text::name(argument) + "\"");
        }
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

    void finish_settings()
    {
        if (!document_given) {
            fail_on_command_line("kein Dokument angegeben");
        }
        read.settings.output_prefix = output_prefix(read.document, read.settings.output_prefix);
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
