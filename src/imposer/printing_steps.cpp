#include "imposer/printing_steps.hpp"

#include <algorithm>
#include <cmath>

#include "booklet/printing_order.hpp"
#include "imposer/pdf_numbers.hpp"

namespace bogenlauf::imposer {

namespace {

const char* const print_as_it_is =
    "   drucken: eine Seite pro Blatt, einseitig, ohne Seitenauswahl, in\n"
    "   Originalgröße (100 %).\n";

// Without -l, a stack of more sheets than this folds badly.
constexpr std::int32_t foldable_sheets = 20;
constexpr std::int32_t suggested_signature_sheets = 5;

std::string pages_word(std::int32_t count)
{
    return std::to_string(count) + (count == 1 ? " Seite" : " Seiten");
}

// "3", "3 und 4", "3, 4 und 5".
std::string listed(std::int32_t first, std::int32_t last)
{
    std::string text;
    for (std::int32_t page = first; page <= last; ++page) {
        text += std::to_string(page);
        text += page == last ? "" : page + 1 == last ? " und " : ", ";
    }
    return text;
}

user_text blank_pages(const imposing_settings& settings, const booklet_summary& booklet)
{
    const std::int32_t blanks = booklet.booklet_size - booklet.selected_pages;
    if (blanks == 0) {
        return "Keine Seite bleibt leer.\n";
    }
    const std::int32_t first = booklet.selected_pages + (settings.back_cover_last ? 0 : 1);
    const std::int32_t last = first + blanks - 1;
    user_text text = std::string(blanks == 1 ? "Leer bleibt die Seite " : "Leer bleiben die Seiten ") +
                     listed(first, last);
    if (settings.back_cover_last) {
        text += "; die letzte Seite bleibt die Rückseite, Seite " + std::to_string(booklet.booklet_size);
    }
    return text + ".\n";
}

user_text summary(std::string_view document_name, const imposing_settings& settings, const booklet_summary& booklet)
{
    const std::int32_t sheets = booklet.booklet_size / 4;
    user_text text = user_text::name(document_name) + ": " + pages_word(booklet.document_pages);
    if (!settings.pages.as_given.empty()) {
        text += ", davon " + std::to_string(booklet.selected_pages) + " gewählt (" +
                user_text::name(settings.pages.as_given) + ")";
    }
    text += ", ein Heft mit " + std::to_string(booklet.booklet_size) + " Seiten auf " + std::to_string(sheets) +
            " Bogen " + std::string(settings.sheet.name) + " quer.\n";
    text += blank_pages(settings, booklet);
    if (settings.right_to_left) {
        text += "Das Heft wird von rechts nach links geblättert.\n";
    }
    return text;
}

// "1,5" for 1.5, with at most two decimals.
std::string millimetres(double value)
{
    std::string text = decimal_number(value, 2);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

user_text creep_note(const imposing_settings& settings, const placement_summary& placement)
{
    if (settings.creep <= 0) {
        return {};
    }
    user_text text = "Versatz: in jeder Lage rücken die Seiten der inneren Bogen zur Mitte, die des\n"
                     "innersten um " +
                     millimetres(settings.creep) + " mm.\n";
    if (placement.reduced_pages > 0) {
        const auto percent = static_cast<int>(std::floor(placement.smallest_reduction * 100));
        text += "Damit nichts abgeschnitten wird, sind " + pages_word(placement.reduced_pages) +
                " dafür etwas kleiner gesetzt,\ndie kleinste auf " + std::to_string(percent) + " %.\n";
    }
    return text;
}

// The one assumption about the printer that no option named so far settles.
user_text output_assumption(const imposing_settings& settings)
{
    return settings.printed_side_up ? "Für Drucker, die bedruckt nach oben ablegen; sonst ohne --bedruckt-oben.\n"
                                    : "Für Drucker, die bedruckt nach unten ablegen; sonst mit --bedruckt-oben.\n";
}

// The printed side goes up into the tray, or down where the printer prints
// the side on top; the stack lies that way already or is turned over.
user_text taking_the_stack_out(const imposing_settings& settings)
{
    if (turned_over_between_passes(settings.paper_turned, settings.printed_side_up)) {
        return settings.paper_turned
                   ? "2. Den Stapel aus der Ablage nehmen, als Ganzes umdrehen (bedruckte Seite\n"
                     "   unten) und zurück in das Papiermagazin legen, und zwar so:\n"
                   : "2. Den Stapel aus der Ablage nehmen, als Ganzes umdrehen (bedruckte Seite\n"
                     "   oben) und zurück in das Papiermagazin legen, und zwar so:\n";
    }
    return settings.paper_turned
               ? "2. Den Stapel aus der Ablage nehmen und mit der bedruckten Seite nach unten\n"
                 "   zurück in das Papiermagazin legen, und zwar so:\n"
               : "2. Den Stapel aus der Ablage nehmen und so, wie er liegt (bedruckte Seite oben;\n"
                 "   gewendet hat ihn schon der Drucker), zurück in das Papiermagazin legen,\n"
                 "   und zwar so:\n";
}

// The stack goes back so that its sheets are turned around their short
// edge, the booklet's own flip, relative to the way they went in; with -r
// around the long edge instead.
user_text putting_the_stack_back(const imposing_settings& settings)
{
    const bool long_edge = settings.second_sides_turned;
    user_text text = taking_the_stack_out(settings);
    if (long_edge) {
        text += "   zieht der Drucker den Bogen mit der kurzen Kante zuerst ein, geht dieselbe\n"
                "   kurze Kante wieder zuerst hinein; zieht er die lange Kante zuerst ein, geht\n"
                "   die Kante, die zuerst hineinging, jetzt zuletzt hinein (um die lange Kante\n"
                "   gewendet).\n";
    } else {
        text += "   zieht der Drucker den Bogen mit der kurzen Kante zuerst ein, geht die Kante,\n"
                "   die zuerst hineinging, jetzt zuletzt hinein; zieht er die lange Kante zuerst\n"
                "   ein, geht dieselbe lange Kante wieder zuerst hinein (um die kurze Kante\n"
                "   gewendet, wie man ein Heft umblättert).\n";
    }
    return text;
}

// Steps 1 to 3 of two passes.
user_text two_passes(const imposing_settings& settings, const std::vector<std::string>& outputs)
{
    user_text text = "\nEinseitig drucken, in zwei Durchgängen:\n" + output_assumption(settings);
    text += "1. " + user_text::name(outputs[0]) + "\n" + print_as_it_is + "   Das sind die Außenseiten der Bogen.\n";
    text += putting_the_stack_back(settings);
    text += "3. " + user_text::name(outputs[1]) + "\n" + print_as_it_is + "   Das sind die Innenseiten.\n";
    return text;
}

// Page 2 is on the inside of the outermost sheet: only a one-page booklet
// leaves every inside side blank.
user_text one_pass(const std::vector<std::string>& outputs)
{
    user_text text = "\nEinseitig drucken, in einem Durchgang:\n";
    text += "1. " + user_text::name(outputs[0]) + "\n" + print_as_it_is + "   Das sind die Außenseiten der Bogen.\n";
    text += "2. " + user_text::name(outputs[1]) + "\n" +
            "   ist leer, wie alle Innenseiten, und braucht nicht gedruckt zu werden.\n";
    return text + "3. Den Stapel in der Mitte falten: das ist das Heft.\n";
}

// Step 1 of duplex printing.
user_text duplex_pass(const imposing_settings& settings, const std::vector<std::string>& outputs)
{
    const char* const edge = settings.second_sides_turned ? "langen" : "kurzen";
    user_text text = "\nBeidseitig drucken:\n" + output_assumption(settings);
    text += "1. " + user_text::name(outputs[0]) + "\n" + "   drucken: beidseitig, an der " + edge +
            " Kante wenden, eine Seite pro Blatt,\n"
            "   ohne Seitenauswahl, in Originalgröße (100 %).\n";
    return text;
}

std::string sheets_word(std::int32_t count)
{
    return std::to_string(count) + " Bogen";
}

// "Bogen 6 bis 10, Seiten 21 bis 40".
std::string signature_line(std::int32_t number, std::int32_t sheets_before, const signature& folded)
{
    const std::int32_t sheets = sheet_count(folded.size);
    const std::string sheets_part = sheets == 1 ? "Bogen " + std::to_string(sheets_before + 1)
                                                : "Bogen " + std::to_string(sheets_before + 1) + " bis " +
                                                      std::to_string(sheets_before + sheets);
    return "   Lage " + std::to_string(number) + ": " + sheets_part + ", Seiten " +
           std::to_string(folded.pages_before + 1) + " bis " + std::to_string(folded.pages_before + folded.size) +
           "\n";
}

user_text folding_in_signatures(const signatures& booklet, bool turned_over)
{
    const std::int32_t count = signature_count(booklet);
    user_text text = std::string(turned_over ? "Den Stapel umdrehen, so dass die Titelseite oben liegt, und\n"
                                               "   von oben her in "
                                             : "Den Stapel von oben her in ") +
                     std::to_string(count) + " Lagen teilen:\n";
    std::int32_t sheets_before = 0;
    for (std::int32_t index = 0; index < count; ++index) {
        const signature folded = signature_at(booklet, index);
        text += signature_line(index + 1, sheets_before, folded);
        sheets_before += sheet_count(folded.size);
    }
    return text + "   Jede Lage für sich in der Mitte falten und die gefalteten Lagen der Reihe\n"
                  "   nach aufeinanderlegen, Lage 1 oben: das ist das Heft.\n";
}

// The last step: folding the finished stack, or each of its signatures.
user_text folding(std::int32_t step, const imposing_settings& settings, std::int32_t booklet_size)
{
    const signatures booklet = in_signatures(booklet_size, settings.sheets_per_signature);
    const bool turned_over = finished_stack_turned_over(settings.duplex, settings.printed_side_up);
    user_text text = std::to_string(step) + ". ";
    if (signature_count(booklet) > 1) {
        return text + folding_in_signatures(booklet, turned_over);
    }
    text += turned_over ? "Den Stapel umdrehen, so dass die Titelseite oben liegt, und in der Mitte\n"
                          "   falten: das ist das Heft.\n"
                        : "Den Stapel in der Mitte falten: das ist das Heft.\n";
    const std::int32_t sheets = sheet_count(booklet_size);
    if (settings.sheets_per_signature == 0 && sheets > foldable_sheets) {
        text += "Ein Stapel von " + sheets_word(sheets) + " lässt sich schlecht falten; besser sind Lagen zu je\n" +
                sheets_word(suggested_signature_sheets) + ": die Dateien mit -l " +
                std::to_string(suggested_signature_sheets) + " neu erzeugen.\n";
    }
    return text;
}

user_text turned_sides_hint(const imposing_settings& settings)
{
    if (settings.duplex) {
        return settings.second_sides_turned
                   ? "Stehen die Innenseiten auf dem Kopf, die Datei ohne -r neu erzeugen.\n"
                   : "Wendet der Drucker nur an der langen Kante, die Datei mit -r neu erzeugen.\n";
    }
    return settings.second_sides_turned ? "Stehen die Innenseiten auf dem Kopf, die Dateien ohne -r neu erzeugen.\n"
                                        : "Stehen die Innenseiten auf dem Kopf, die Dateien mit -r neu erzeugen.\n";
}

user_text test_print_hint()
{
    return "Ob die Optionen zum Drucker passen, zeigt vorher ein Testdruck (--testdruck).\n";
}

user_text reading_the_test_print(std::int32_t step, const imposing_settings& settings)
{
    user_text text = std::to_string(step) + ". Den obersten Bogen aus der Ablage nehmen, ohne ihn zu wenden.\n";
    if (!settings.duplex) {
        text += "   Ist eine seiner Seiten leer, gilt, was unter \"Ist eine Seite dieses Bogens\n"
                "   leer\" steht.\n";
    }
    return text + "   Sonst den Bogen so drehen, dass TESTDRUCK oben aufrecht steht, und ihn wie\n"
                  "   eine Heftseite umblättern (um die senkrechte Mitte): die große Schrift, die\n"
                  "   dann aufrecht steht, sagt, ob die Optionen zum Drucker passen, und sonst,\n"
                  "   welche richtig sind.\n";
}

} // namespace

user_text printing_steps(std::string_view document_name, const imposing_settings& settings,
                         const booklet_summary& booklet, const std::vector<std::string>& outputs)
{
    user_text text = summary(document_name, settings, booklet) + creep_note(settings, booklet.placement);
    if (settings.duplex) {
        text += duplex_pass(settings, outputs) + folding(2, settings, booklet.booklet_size) +
                turned_sides_hint(settings);
    } else if (booklet.selected_pages == 1) {
        text += one_pass(outputs);
    } else {
        text += two_passes(settings, outputs) + folding(4, settings, booklet.booklet_size) +
                turned_sides_hint(settings);
    }
    return text + test_print_hint();
}

user_text test_print_steps(const imposing_settings& settings, const std::vector<std::string>& outputs)
{
    user_text text = "Testdruck: 2 Bogen " + std::string(settings.sheet.name) +
                     " quer, zu drucken wie ein Heft mit denselben Optionen.\n";
    return text + (settings.duplex ? duplex_pass(settings, outputs) + reading_the_test_print(2, settings)
                                   : two_passes(settings, outputs) + reading_the_test_print(4, settings));
}

} // namespace bogenlauf::imposer
