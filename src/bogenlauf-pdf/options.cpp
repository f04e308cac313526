/*
 * Fills a command_line from the options by way of one table, whose rows pair an option's names and
 * help text with the function that takes it. Such a function gets the command line as read so far,
 * the option as given and its value, and writes into `settings`, `cover` or `what`. Values that
 * need checking go through the imposer's readers, whose refusal taken() turns into a failure
 * before anything is stored. Most functions overwrite their field, so the last of several equal
 * options counts; the request and the marks instead build on what is already there.
 */
#include "bogenlauf-pdf/options.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

#include "bogenlauf-pdf/failure.hpp"
#include "imposer/option_values.hpp"
#include "imposer/sheet_format.hpp"
#include "imposer/user_text.hpp"

namespace bogenlauf::pdf {

namespace {

// The value an option's reader gives, or else its line as a wrong command line.
template <typename value>
value taken(imposer::option_value<value> read_value)
{
    // A reader's result holds either the value or the text that refuses it. The failure ends the
    // run here, so std::get below is reached only with a value and cannot throw for the wrong
    // alternative.
    if (const auto* refused = std::get_if<imposer::user_text>(&read_value)) {
        fail_on_command_line(*refused);
    }
    return std::get<value>(std::move(read_value));
}

// Keeps the greater of two requests by the order of the enumerators in `request`. With --help and
// --version both given, their order on the command line therefore makes no difference; reordering
// the enumerators would change which one wins.
void ask_for(command_line& read, request wanted)
{
    read.what = std::max(read.what, wanted);
}

// The refusal quotes the value and lists the possible formats, so the option as given is not
// needed. The list is the same constant that the row of -b shows as its words, which keeps the two
// from drifting apart.
void take_sheet_format(command_line& read, std::string_view /*given*/, std::string_view name)
{
    const std::optional<imposer::sheet_format> format = imposer::find_sheet_format(name);
    if (!format) {
        fail_on_command_line("unbekanntes Bogenformat \"" + imposer::user_text::name(name) + "\", möglich sind " +
                             imposer::sheet_format_names);
    }
    read.settings.sheet = *format;
}

// Shared by --schneiden and --zine. No field is assigned here: choose_layout gets the settings
// themselves and gives back a text only when it refuses, so the layout can reach them through that
// call alone.
void take_layout(command_line& read, imposer::binding_layout layout)
{
    if (const std::optional<imposer::user_text> refused = imposer::choose_layout(read.settings, layout, true)) {
        fail_on_command_line(*refused);
    }
}

// An empty file name counts as a missing value, because in make_booklet() the name is what tells
// that there is a cover at all.
void take_cover(command_line& read, std::string_view given, std::string_view cover)
{
    if (cover.empty()) {
        fail_on_missing_value(given);
    }
    // The name and the flag belong together: the name says where the cover comes from, the flag
    // tells the imposer to keep it off the booklet's own sheets. Setting one without the other
    // would leave the two in disagreement.
    read.cover = cover;
    read.settings.separate_cover = true;
}

// output_prefix() reads an empty prefix as no -o at all. An empty value let through here would
// thus quietly give the default names instead of an error.
void take_output_prefix(command_line& read, std::string_view given, std::string_view prefix)
{
    if (prefix.empty()) {
        fail_on_missing_value(given);
    }
    read.settings.output_prefix = prefix;
}

} // namespace

// Quotes the option as it was typed, so that the user finds it again in the command. It does not
// return, which lets the functions above go on without an else.
void fail_on_missing_value(std::string_view given)
{
    fail_on_command_line("Option " + imposer::user_text::name(given) + " braucht einen Wert");
}

// The table is built at the first call and lives to the end of the program, so references to it
// and to its rows stay valid. The functions in the rows are plain function pointers: a lambda that
// captures something would not convert to take_option, and whatever it needs has to come in
// through its parameters.
const std::vector<option>& every_option()
{
    using group = option_group;
    // The rows are filled in by position, in the order of the fields of `option`. `words` stands
    // last and has a default, so only rows with a fixed choice of words name it. Moving a row
    // moves it on the help screen too.
    static const std::vector<option> options = {
        {group::printer, 'w', "", "", value_kind::none, false,
         "für Drucker, bei denen die zu bedruckende Seite im\n"
         "Papiermagazin oben liegt",
         [](command_line& read, std::string_view, std::string_view) { read.settings.paper_turned = true; }},
        {group::printer, 'd', "", "", value_kind::none, false,
         "beidseitig (Duplex), an der kurzen Kante gewendet:\n"
         "eine Datei DOKUMENT-heft.pdf",
         [](command_line& read, std::string_view, std::string_view) { read.settings.duplex = true; }},
        {group::printer, 'r', "", "", value_kind::none, false,
         "jede zweite Seite um 180 Grad gedreht: für einen Stapel, der\n"
         "um die lange Kante gewendet wird, und für Duplexdrucker, die\n"
         "nur an der langen Kante wenden",
         [](command_line& read, std::string_view, std::string_view) { read.settings.second_sides_turned = true; }},
        {group::printer, '\0', "bedruckt-oben", "", value_kind::none, false,
         "für Drucker, die die Bogen mit der bedruckten Seite nach oben\n"
         "ablegen (hintere Ablage, viele Tintenstrahldrucker); ohne die\n"
         "Option bedruckt nach unten, wie die meisten Laserdrucker",
         [](command_line& read, std::string_view, std::string_view) { read.settings.printed_side_up = true; }},
        {group::printer, '\0', "unten-zuerst", "", value_kind::none, false,
         "für Drucker, die den untersten Bogen im Papiermagazin zuerst\n"
         "einziehen (manche hintere und manuelle Zufuhren); einseitig",
         [](command_line& read, std::string_view, std::string_view) { read.settings.bottom_sheet_first = true; }},
        {group::printer, '\0', "testdruck", "", value_kind::none, false,
         "statt des Hefts zwei Bogen zum Testen, testdruck-1.pdf und\n"
         "testdruck-2.pdf (mit -d testdruck.pdf): gedruckt wie ein Heft\n"
         "mit denselben Optionen, sagen sie, ob -w, -r, --bedruckt-oben\n"
         "und --unten-zuerst zum Drucker passen; ohne Dokument",
         [](command_line& read, std::string_view, std::string_view) { ask_for(read, request::test_print); }},

        {group::booklet, '\0', "falzung", "ART", value_kind::word, false,
         "wie oft jeder Bogen gefaltet wird: folio (Vorgabe) einmal, mit\n"
         "2 Seiten auf jeder Bogenseite; quart zweimal, 4 Seiten; oktav\n"
         "dreimal, 8 Seiten; sedez viermal, 16 Seiten; gefaltet dort\n"
         "aufgeschnitten, wo ein Falz die Blätter verbindet",
         [](command_line& read, std::string_view, std::string_view value) {
             // The value is checked by the reader, not against the row's `words`, which serve as
             // the list to show. A word that is refused ends the run inside taken(), and the
             // folding keeps its former value until then.
             read.settings.sheet_folding = taken(imposer::read_folding(value));
         },
         imposer::folding_names},
        {group::booklet, '\0', "schneiden", "", value_kind::none, false,
         "schneiden statt falten: den gedruckten Stapel in der Mitte\n"
         "durchschneiden und die Hälften aufeinanderlegen, für Klebe-\n"
         "und Ringbindung oder Heftung am Rand; mit -l in Stapeln zu je\n"
         "N Bogen",
         [](command_line& read, std::string_view, std::string_view) {
             // Goes through take_layout() rather than setting a field, since the choice of a
             // layout can be refused.
             take_layout(read, imposer::binding_layout::cut_and_stack);
         }},
        {group::booklet, '\0', "zine", "", value_kind::none, false,
         "aus jedem Bogen ein Zine von acht Seiten, auf einer Seite\n"
         "gedruckt, gefaltet und einmal eingeschnitten: in einem\n"
         "Durchgang, eine Datei DOKUMENT-heft.pdf; -d, -w, -r und\n"
         "--unten-zuerst ändern daran nichts",
         [](command_line& read, std::string_view, std::string_view) {
             // A layout like --schneiden, chosen through the same call, so a zine and a cut stack
             // are two values of one choice and not two independent switches.
             take_layout(read, imposer::binding_layout::zine);
         }},
        {group::booklet, 'l', "bogen-je-lage", "N", value_kind::typed, false,
         "in Lagen zu je N Bogen, jede für sich gefaltet, die letzte so\n"
         "kurz wie möglich; ohne die Option eine einzige Lage, mehrfach\n"
         "gefaltet (--falzung) jeder Bogen eine; mit auto gleiche Lagen\n"
         "zu 4 bis 6 Bogen, so dass die wenigsten Seiten leer bleiben",
         [](command_line& read, std::string_view given, std::string_view value) {
             // This row alone has both a letter and a long name. The reader gets the option as
             // given, so that its refusal can name the form the user typed, -l or --bogen-je-lage.
             read.settings.sheets_per_signature = taken(imposer::read_sheets_per_signature(given, value));
         }},
        {group::booklet, '\0', "rueckseite", "", value_kind::none, false,
         "die letzte Seite des Dokuments bleibt die Rückseite des Hefts,\n"
         "die leeren Seiten kommen davor",
         [](command_line& read, std::string_view, std::string_view) { read.settings.back_cover_last = true; }},
        {group::booklet, '\0', "vorsatz", "N", value_kind::typed, false,
         "N leere Blätter (2N Seiten) vorn und hinten, innerhalb des\n"
         "Umschlags: nach der ersten und vor der letzten Seite des Hefts",
         [](command_line& read, std::string_view, std::string_view value) {
             // What is kept counts leaves, not pages: a leaf has two pages, so a value of 2 stands
             // for four blank pages at one end of the booklet.
             read.settings.end_leaves = taken(imposer::read_end_leaves(value));
         }},
        {group::booklet, '\0', "neue-seite-rechts", "", value_kind::none, false,
         "bei mehreren Dokumenten beginnt jedes auf einer rechten Seite\n"
         "(einer ungeraden), davor bleibt nötigenfalls eine Seite leer",
         [](command_line& read, std::string_view, std::string_view) {
             // Right-hand pages have odd numbers. After a first document of 3 pages the next would
             // begin on page 4, so that page stays blank and the document begins on page 5.
             read.settings.documents_on_right_hand_pages = true;
         }},
        {group::booklet, '\0', "rechts-nach-links", "", value_kind::none, false,
         "das Heft wird von rechts nach links geblättert",
         [](command_line& read, std::string_view, std::string_view) { read.settings.right_to_left = true; }},
        {group::booklet, '\0', "versatz", "MM", value_kind::typed, false,
         "gleicht aus, dass die inneren Bogen einer Lage gefaltet außen\n"
         "vorstehen: die Seiten des innersten Bogens rücken um MM\n"
         "Millimeter (0 bis 10) zur Mitte, die der anderen anteilig",
         [](command_line& read, std::string_view, std::string_view value) {
             // This is the whole shift of a signature's innermost sheet, not a step from sheet to
             // sheet. It has a field of its own because the shift from --papierdicke is added to
             // it rather than replacing it.
             read.settings.creep = taken(imposer::read_creep(value));
         }},
        {group::booklet, '\0', "papierdicke", "MM", value_kind::typed, false,
         "der Versatz aus der Papierdicke, MM Millimeter (0,05 bis 0,5):\n"
         "die Seiten jedes Bogens rücken um so viel je Bogen, der ihn in\n"
         "der Lage umschließt, zur Mitte; zu --versatz hinzu",
         [](command_line& read, std::string_view, std::string_view value) {
             // Here the value is a step for each enclosing sheet. With 0.1 mm, the third sheet
             // from the outside lies within two others and its pages move by 0.2 mm, on top of
             // what --versatz asks for.
             read.settings.paper_thickness = taken(imposer::read_paper_thickness(value));
         }},
        {group::booklet, '\0', "bundsteg", "MM", value_kind::typed, false,
         "Bundsteg: alle Seiten rücken um MM Millimeter (-10 bis 20) von\n"
         "der gebundenen Kante weg (der Mitte, mit --schneiden dem\n"
         "Schnitt oder Rand), für geklebte, gelochte oder eng genähte\n"
         "Hefte; negativ zu ihr hin",
         [](command_line& read, std::string_view, std::string_view value) {
             // The sign gives the direction: 5 moves the pages away from the bound edge, -5
             // towards it. A value that begins with a dash is therefore a proper one for this
             // option.
             read.settings.binding_offset = taken(imposer::read_binding_offset(value));
         }},
        {group::booklet, '\0', "rand", "MM", value_kind::typed, false,
         "kein Inhalt näher als MM Millimeter (0 bis 30) an den Kanten\n"
         "des Bogens, für Drucker, die nicht bis zum Rand drucken: die\n"
         "Seiten werden dafür verkleinert; ohne die Option 0",
         [](command_line& read, std::string_view, std::string_view value) {
             // Zero is a valid value and means the same as leaving the option out.
             read.settings.margin = taken(imposer::read_margin(value));
         }},
        {group::booklet, '\0', "skalierung", "ART", value_kind::word, false,
         "einpassen (Vorgabe): jede Seite so groß wie ihre Hälfte\n"
         "erlaubt; original: in ihrer eigenen Größe, abgelehnt, wenn sie\n"
         "nicht passt; fuellen: füllt die Hälfte, was übersteht, wird an\n"
         "beiden Seiten gleich abgeschnitten",
         [](command_line& read, std::string_view, std::string_view value) {
             // Only the word is judged here. Whether a page fits in its own size under `original`
             // depends on the document, which the reader does not get, so that refusal has to come
             // later.
             read.settings.scaling = taken(imposer::read_scaling(value));
         },
         imposer::scaling_names},
        {group::booklet, '\0', "seitenrahmen", "RAHMEN", value_kind::word, false,
         "was von jeder Seite gesetzt wird: ansicht (Vorgabe), was ein\n"
         "Betrachter zeigt (CropBox); endformat, die fertige Seite einer\n"
         "Druckvorlage (TrimBox); anschnitt, die fertige Seite, ihr\n"
         "Anschnitt (BleedBox) darum bis an den Rand ihrer Hälfte",
         [](command_line& read, std::string_view, std::string_view value) {
             // The choice decides which box of the PDF page counts as the page, and so also the
             // size that the scaling starts from.
             read.settings.frame = taken(imposer::read_frame(value));
         },
         imposer::frame_names},
        {group::booklet, '\0', "seiten", "LISTE", value_kind::typed, false,
         "nur diese Seiten des Dokuments, in dieser Reihenfolge, etwa\n"
         "3-18,21; z ist die letzte Seite",
         [](command_line& read, std::string_view, std::string_view value) {
             // The order given is the order set. The example 3-18,21 picks 17 pages, 16 from the
             // range and one more. The reader sees the text alone, so it cannot know how many
             // pages there are or which one z means.
             read.settings.pages = taken(imposer::read_page_list(value));
         }},
        {group::booklet, '\0', "umschlag", "DATEI", value_kind::file_name, false,
         "der Umschlag aus DATEI (1 bis 4 Seiten: außen vorn, innen vorn,\n"
         "innen hinten, außen hinten) auf einem eigenen Bogen, in eigenen\n"
         "Dateien PRÄFIX-umschlag...pdf, etwa für Karton; das Heft hat\n"
         "dann nur die Seiten des Dokuments",
         take_cover},
        {group::booklet, '\0', "vorschau", "", value_kind::none, false,
         "auch DOKUMENT-vorschau.pdf: das Heft, wie es gedruckt und\n"
         "gefaltet zu lesen ist, aus den geschriebenen Bogen gemacht",
         [](command_line& read, std::string_view, std::string_view) { read.settings.preview = true; }},
        {group::booklet, '\0', "marken", "LISTE", value_kind::optional, false,
         "Marken neben den Seiten, durch Kommas getrennt: falz (Falzlinien),\n"
         "schnitt (Schnittkanten), heftung (Heftlöcher im innersten Bogen\n"
         "jeder Lage), lage (Lagenmarken am Rücken, stufenweise); ohne\n"
         "LISTE falz,schnitt. Wo neben den Seiten kein Platz ist, werden\n"
         "sie etwas kleiner gesetzt",
         [](command_line& read, std::string_view, std::string_view value) {
             // The assignment replaces all of the marks, so the present ones are handed to the
             // reader. Without them, --heftung=5 followed by --marken=falz would lose its five
             // holes. The value is empty when the list was left out, which stands for
             // falz,schnitt.
             read.settings.marks = taken(imposer::read_marks(read.settings.marks, value));
         }},
        {group::booklet, '\0', "heftung", "N", value_kind::typed, false,
         "N Heftlöcher (2 bis 8) je Lage, gleichmäßig verteilt; ohne die\n"
         "Option 3 bei A5-Höhe, mehr bei höheren Seiten; zeichnet die\n"
         "Heftmarken auch ohne --marken=heftung",
         [](command_line& read, std::string_view, std::string_view value) {
             // Changes one field of the marks and leaves the others as earlier options set them.
             read.settings.marks.sewing_stations = taken(imposer::read_sewing_stations(value));
             // A number of holes would have no effect while the sewing marks are off, so giving
             // one switches them on.
             read.settings.marks.sewing = true;
         }},
        {group::booklet, '\0', "heftung-rand", "MM", value_kind::typed, false,
         "die äußeren Heftlöcher MM Millimeter (1 bis 50) von Kopf und\n"
         "Fuß; ohne die Option 15; zeichnet die Heftmarken auch ohne\n"
         "--marken=heftung",
         [](command_line& read, std::string_view, std::string_view value) {
             // Independent of the number of holes: --heftung and --heftung-rand can come in either
             // order, and neither touches the other's value.
             read.settings.marks.sewing_margin = taken(imposer::read_sewing_margin(value));
             // The same flag that --heftung sets; setting it twice does no harm.
             read.settings.marks.sewing = true;
         }},
        {group::booklet, 'b', "", "FORMAT", value_kind::word, false,
         "der Bogen, immer quer: A4 (Vorgabe), A3, A5, Letter, Legal,\n"
         "Tabloid",
         take_sheet_format, imposer::sheet_format_names},
        {group::booklet, 'o', "", "PRÄFIX", value_kind::file_name, true,
         "die Ausgabedateien beginnen mit PRÄFIX (ohne .pdf am Ende)\n"
         "statt mit DOKUMENT-heft; ist PRÄFIX ein Ordner oder endet es\n"
         "mit /, kommen sie unter ihren üblichen Namen dorthin",
         take_output_prefix},

        {group::information, '\0', "help", "", value_kind::none, true, "diese Hilfe",
         [](command_line& read, std::string_view, std::string_view) { ask_for(read, request::help); }},
        {group::information, '\0', "version", "", value_kind::none, true, "die Version",
         [](command_line& read, std::string_view, std::string_view) { ask_for(read, request::version); }},
    };
    // Callers share this one table, which is const and is not copied.
    return options;
}

} // namespace bogenlauf::pdf
