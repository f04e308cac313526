/*
 * Tells the user in German how to print and finish a booklet, a zine, a cover or the test print.
 * The settings and the plan first become a list of printing_step values, which numbered() then
 * puts into words through the step_text() overload for each type; what to do and how to say it
 * stay apart. Before the steps stand notes on the booklet, whose functions give an empty text
 * where a setting is not in use, so that printing_steps() can simply join them. Widths are
 * measured in the ASCII spelling throughout. Sheets are counted from 0 in the plan and from 1 in
 * the text.
 */
#include "imposer/printing_steps.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "imposer/marks.hpp"
#include "imposer/pdf_numbers.hpp"

namespace bogenlauf::imposer {

namespace {

// The width of the steps, in columns.
constexpr std::size_t step_width = 80;

// Broken and indented by hand, since it follows a file name on a line of its own and does not go
// through paragraph().
const char* const print_as_it_is =
    "   drucken: eine Seite pro Blatt, einseitig, ohne Seitenauswahl, in\n"
    "   Originalgröße (100 %).\n";

// Without -l, a stack of more sheets than this folds badly.
constexpr std::int32_t foldable_sheets = 20;
// Used for the advice and for the number after -l in thickness_hint(), so that both agree.
constexpr std::int32_t suggested_signature_sheets = 5;

// As wide as the "1. " that numbered() sets before a step, so that later lines stand under its
// first.
constexpr const char* step_indent = "   ";

// The program's words as a step's paragraph: broken between words to the
// width of the steps, each line after the first indented (as its first
// line is by what stands before it). The breaks are those of the ASCII
// spelling, the longer one, so that both spellings break alike and neither
// runs over.
std::string paragraph(std::string_view words, std::string_view indent = step_indent)
{
    std::string text;
    // The first line starts at the indent's width too, as the number or letter the caller puts
    // before it takes up that room.
    std::size_t column = indent.size();
    while (!words.empty()) {
        const std::size_t end = std::min(words.find(' '), words.size());
        const std::string_view word = words.substr(0, end);
        // The last word has no space after it, and removing one more character than is left would
        // be undefined.
        words.remove_prefix(std::min(end + 1, words.size()));
        // Only the width comes from the ASCII spelling; the word itself is appended as it is, so
        // the spelling can still be chosen later.
        const std::size_t width = spell(word, spelling::ascii).size();
        // The 1 is the space before the word: at column 75 a word of 4 ends at 80 and stays, one
        // of 5 moves to the next line. A word wider than a line is not split, and the first word
        // gets no break before it.
        if (!text.empty() && column + 1 + width > step_width) {
            text.append("\n").append(indent);
            column = indent.size();
        } else if (!text.empty()) {
            text += ' ';
            ++column;
        }
        text += word;
        column += width;
    }
    return text + "\n";
}

// For the counts in the notes; 0 takes the plural, "0 Seiten".
std::string pages_word(std::int32_t count)
{
    return std::to_string(count) + (count == 1 ? " Seite" : " Seiten");
}

// The German word is the same for one sheet and for several, so 1 needs no case of its own.
std::string sheets_word(std::int32_t count)
{
    return std::to_string(count) + " Bogen";
}

// "3", "3 und 4", "3, 4 und 5"; more than `most_one_by_one` pages in a row
// as "6 bis 20": "3, 6 bis 20 und 24".
std::string listed(const std::vector<std::int32_t>& pages, std::size_t most_one_by_one)
{
    std::vector<std::string> items;
    for (std::size_t at = 0; at < pages.size();) {
        std::size_t end = at + 1;
        // Finds the end of a run of consecutive pages, one past its last. The pages must ascend,
        // as blank_pages() collects them.
        while (end < pages.size() && pages[end] == pages[end - 1] + 1) {
            ++end;
        }
        // With at most 3 one by one, the pages 3, 6 to 20 and 24 make three items: "3", "6 bis 20"
        // and "24". A run of exactly 3 is still listed page by page.
        if (end - at > most_one_by_one) {
            items.push_back(std::to_string(pages[at]) + " bis " + std::to_string(pages[end - 1]));
        } else {
            for (std::size_t page = at; page < end; ++page) {
                items.push_back(std::to_string(pages[page]));
            }
        }
        at = end;
    }
    std::string text;
    for (std::size_t at = 0; at < items.size(); ++at) {
        text += items[at];
        // Chosen by what follows the item: nothing after the last, "und" after the last but one, a
        // comma after the others.
        text += at + 1 == items.size() ? "" : at + 2 == items.size() ? " und " : ", ";
    }
    return text;
}

// A run is half open: one that starts at page 2 with 4 pages holds 2 to 5, and page 6 is outside.
bool in_end_leaves(const booklet_plan& plan, std::int32_t page)
{
    return std::any_of(plan.end_leaves.begin(), plan.end_leaves.end(),
                       [&](const page_run& leaves) { return page >= leaves.first && page < leaves.first + leaves.pages; });
}

// "Vorsatz: je 2 leere Blätter vorn und hinten, die Seiten 2 bis 5 und 30
// bis 33."
user_text end_leaves_line(const imposing_settings& settings, const booklet_plan& plan)
{
    if (plan.end_leaves.empty()) {
        return {};
    }
    const std::string leaves = "Vorsatz: je " + std::to_string(settings.end_leaves) +
                               (settings.end_leaves == 1 ? " leeres Blatt" : " leere Blätter") + " vorn und hinten,";
    std::string pages = "die Seiten ";
    // A run's last page is first + pages - 1: 4 pages from page 2 are told as "2 bis 5".
    for (std::size_t at = 0; at < plan.end_leaves.size(); ++at) {
        const page_run& run = plan.end_leaves[at];
        pages += (at == 0 ? "" : " und ") + std::to_string(run.first) + " bis " +
                 std::to_string(run.first + run.pages - 1);
    }
    // The whole sentence is measured, with the space and the full stop; where it is too long, it
    // breaks after "hinten," and nowhere else.
    const bool fits_one_line = spell(leaves + " " + pages + ".", spelling::ascii).size() <= step_width;
    return leaves + (fits_one_line ? " " : "\n") + pages + ".\n";
}

// The most blank pages in a row listed one by one: the blank pages that fill
// the signatures of -l auto or a sheet folded more than once (up to 31)
// read better as "3 bis 16".
std::size_t pages_one_by_one(const booklet_plan& plan)
{
    return plan.folding.folds > 1 ? 3 : 8;
}

// The booklet's blank pages but the end leaves.
user_text blank_pages(const imposing_settings& settings, const booklet_plan& plan)
{
    std::vector<std::int32_t> blanks;
    for (std::int32_t page = 1; page <= plan.size(); ++page) {
        // Pages are counted from 1, the plan's list from 0. The end leaves are blank as well but
        // have a line of their own from end_leaves_line(), to which "Sonst" and "außerdem" below
        // refer.
        if (plan.booklet_pages[static_cast<std::size_t>(page - 1)] == 0 && !in_end_leaves(plan, page)) {
            blanks.push_back(page);
        }
    }
    const bool leaves = !plan.end_leaves.empty();
    if (blanks.empty()) {
        return leaves ? "Sonst bleibt keine Seite leer.\n" : "Keine Seite bleibt leer.\n";
    }
    std::string text = std::string(blanks.size() == 1 ? "Leer bleibt" : "Leer bleiben") + (leaves ? " außerdem" : "") +
                     (blanks.size() == 1 ? " die Seite " : " die Seiten ") +
                     listed(blanks, pages_one_by_one(plan));
    // Without a back cover to speak of, the sentence ends here; otherwise it goes on after a
    // semicolon.
    if (!settings.back_cover_last) {
        return paragraph(text + ".", "");
    }
    const std::string back_cover = "die letzte Seite bleibt die Rückseite, Seite " + std::to_string(plan.size()) + ".";
    // The words on the back cover stay in one piece: on the same line if everything fits into 80
    // columns, else on the next line, whatever width the list of blanks takes.
    const bool fits_one_line = spell(text + "; " + back_cover, spelling::ascii).size() <= step_width;
    return fits_one_line ? text + "; " + back_cover + "\n" : paragraph(text + ";", "") + back_cover + "\n";
}

// "ein Heft mit 24 Seiten", "3 Zines mit je 8 Seiten".
std::string made_of_pages(const booklet_plan& plan)
{
    // Without a default, compilers can warn here when a new layout has no words yet. The folded
    // layout leaves the switch for the sentence below it.
    switch (plan.layout) {
    case binding_layout::cut_and_stack:
        return "ein Buchblock mit " + std::to_string(plan.size()) + " Seiten";
    // A zine takes up one sheet, so the sheets are the number of zines and each is told with its
    // fixed page count.
    case binding_layout::zine:
        return plan.sheets() == 1 ? "ein Zine mit " + std::to_string(zine_pages) + " Seiten"
                                  : std::to_string(plan.sheets()) + " Zines mit je " + std::to_string(zine_pages) +
                                        " Seiten";
    case binding_layout::folded:
        break;
    }
    return "ein Heft mit " + std::to_string(plan.size()) + " Seiten";
}

// What -l auto chose.
user_text chosen_signatures(const imposing_settings& settings, const booklet_plan& plan)
{
    // Signatures the user sized with -l, or did without, are known to the user and are not told
    // again.
    if (settings.sheets_per_signature != signature_sheets_chosen) {
        return {};
    }
    if (plan.signatures.size() == 1) {
        return "Lagen (-l auto): eine einzige Lage von " + std::to_string(plan.sheets()) + " Bogen.\n";
    }
    // The size told for all signatures is that of the first.
    return "Lagen (-l auto): " + std::to_string(plan.signatures.size()) + " Lagen zu je " +
           std::to_string(plan.signatures.front().sheets) + " Bogen, so bleiben die wenigsten Seiten leer.\n";
}

user_text summary(std::string_view document_name, const imposing_settings& settings, const booklet_plan& plan,
                  const booklet_summary& booklet)
{
    user_text text = user_text::name(document_name) + ": " + pages_word(booklet.document_pages);
    // The list is quoted as the user typed it, and only where one was given; without one every
    // page is taken and the counts would say the same twice.
    if (!settings.pages.as_given.empty()) {
        text += ", davon " + std::to_string(booklet.selected_pages) + " gewählt (" +
                user_text::name(settings.pages.as_given) + ")";
    }
    text += ", " + made_of_pages(plan) + " auf " + std::to_string(plan.sheets()) + " Bogen " +
            std::string(settings.sheet.name) + " quer.\n";
    // Order matters: the sentence on blank pages is worded as a continuation of the one on the end
    // leaves.
    text += end_leaves_line(settings, plan) + blank_pages(settings, plan) + chosen_signatures(settings, plan);
    if (settings.right_to_left) {
        text += "Das Heft wird von rechts nach links geblättert.\n";
    }
    return text;
}

// The creep from the paper's thickness: one thickness for each sheet around
// a sheet, and --versatz on top; the innermost of the largest signature,
// the first, moves the most.
user_text creep_from_thickness(const imposing_settings& settings, const booklet_plan& plan)
{
    const std::int32_t sheets = plan.signatures.empty() ? 1 : plan.signatures.front().sheets;
    // The innermost of n sheets has n - 1 around it: 5 sheets of 0.1 mm with a creep of 1 mm move
    // it by 1 + 0.1 * 4 = 1.4 mm. A single sheet has none around it and stays where it is, even
    // with a creep set.
    const double innermost = sheets < 2 ? 0 : settings.creep + settings.paper_thickness * (sheets - 1);
    return "Versatz: in jeder Lage rücken die Seiten der inneren Bogen zur Mitte, um die\n"
           "Papierdicke von " +
           millimetres(settings.paper_thickness) + " mm für jeden Bogen um sie herum" +
           (settings.creep > 0 ? " und anteilig um " + millimetres(settings.creep) + " mm" : std::string()) +
           ";\ndie des innersten Bogens einer Lage von " + sheets_word(sheets) + " um " + millimetres(innermost) +
           " mm.\n";
}

user_text creep_note(const imposing_settings& settings, const booklet_plan& plan)
{
    if (settings.creep <= 0 && settings.paper_thickness <= 0) {
        return {};
    }
    // A thickness comes first, since its text also names the creep added to it; the sentence below
    // knows the creep alone.
    if (settings.paper_thickness > 0) {
        return creep_from_thickness(settings, plan);
    }
    return "Versatz: in jeder Lage rücken die Seiten der inneren Bogen zur Mitte, die des\n"
           "innersten um " +
           millimetres(settings.creep) + " mm.\n";
}

user_text marks_note(const imposing_settings& settings, const booklet_plan& plan)
{
    const sheet_marks& marks = settings.marks;
    // A cut stack has no fold to mark.
    const bool folds_drawn = marks.folds && plan.layout != binding_layout::cut_and_stack;
    std::vector<std::string> names;
    // Each flag with its word, in the order they are told. A new kind of mark needs its pair here
    // to be named.
    for (const auto& [drawn, name] : {std::pair{folds_drawn, "Falzmarken"}, std::pair{marks.cuts, "Schnittmarken"},
                                      std::pair{marks.sewing, "Heftlöcher"}, std::pair{marks.collation, "Lagenmarken"}}) {
        if (drawn) {
            names.emplace_back(name);
        }
    }
    // Asks for the words and not for the flags: with fold marks alone on a stack to be cut there
    // is nothing to tell, though a flag is set.
    if (names.empty()) {
        return {};
    }
    user_text text = "Marken: ";
    for (std::size_t at = 0; at < names.size(); ++at) {
        text += (at == 0 ? "" : at + 1 == names.size() ? " und " : ", ") + names[at];
    }
    text += ".\n";
    // Sewing holes get a second line because their number is derived from the plan and the sheet,
    // and the user needs it with their distance from head and foot.
    if (marks.sewing) {
        text += "Heftlöcher: " + std::to_string(sewing_stations(plan, settings.sheet)) + " je Lage, " +
                millimetres(marks.sewing_margin) + " mm von Kopf und Fuß, im innersten Bogen.\n";
    }
    return text;
}

user_text binding_offset_note(const imposing_settings& settings)
{
    // The sign gives the direction, positive away from the bound edge and negative towards it, so
    // the length is told without it: -2 reads "um 2 mm zur gebundenen Kante hin".
    if (settings.binding_offset == 0) {
        return {};
    }
    return "Bundsteg: alle Seiten rücken um " + millimetres(std::abs(settings.binding_offset)) +
           (settings.binding_offset > 0 ? " mm von der gebundenen Kante weg.\n"
                                         : " mm zur gebundenen Kante hin.\n");
}

user_text margin_note(const imposing_settings& settings)
{
    // No margin, no line; the text depends on the setting alone and not on whether a page had to
    // give way.
    if (settings.margin <= 0) {
        return {};
    }
    return "Rand: kein Inhalt näher als " + millimetres(settings.margin) + " mm an den Kanten des Bogens.\n";
}

// Pages scaled down to leave room for the creep, the binding offset or the
// marks.
user_text reduction_note(const imposing_settings& settings, const placement_summary& placement)
{
    if (placement.reduced_pages == 0) {
        return {};
    }
    // Rounded down, so a page that was scaled is not told as 100 %: 0.996 gives 99.
    const auto percent = std::to_string(static_cast<int>(std::floor(placement.smallest_reduction * 100)));
    if (!settings.marks.any()) {
        return "Damit nichts abgeschnitten wird, sind " + pages_word(placement.reduced_pages) +
               " dafür etwas kleiner gesetzt,\ndie kleinste auf " + percent + " %.\n";
    }
    // Cutting off is named as a reason only where something moves the pages: creep, paper
    // thickness or binding offset. With marks alone, the room for them is the reason.
    const std::string reason =
        settings.creep > 0 || settings.paper_thickness > 0 || settings.binding_offset != 0
            ? "Damit nichts abgeschnitten wird und die Marken frei bleiben"
            : "Damit die Marken frei bleiben";
    return reason + ",\nsind " + pages_word(placement.reduced_pages) + " dafür etwas kleiner gesetzt, die kleinste auf " +
           percent + " %.\n";
}

// The one assumption about the printer that no option named so far settles.
user_text output_assumption(const imposing_settings& settings)
{
    // Names the option that changes the assumption: to be left out where it is set, to be added
    // where it is not.
    return settings.printed_side_up ? "Für Drucker, die bedruckt nach oben ablegen; sonst ohne --bedruckt-oben.\n"
                                    : "Für Drucker, die bedruckt nach unten ablegen; sonst mit --bedruckt-oben.\n";
}


std::string with_option(bool wanted, const char* option)
{
    // first_pass_checked() passes the opposite of the current setting, so the user reads what to
    // change.
    return std::string(wanted ? "mit " : "ohne ") + option;
}

user_text step_text(const print_one_side& step)
{
    // The paragraph on the mark ends its line, so the file name then starts a new one and needs
    // the indent; without it the name stands right after the step's number. The empty user_text
    // gives both branches one type.
    user_text text = step.mark_first ? paragraph("Mit Bleistift ein Kreuz auf den obersten Bogen im Papiermagazin "
                                                 "setzen, an die Kante, die zuerst in den Drucker geht, und dann") +
                                           step_indent
                                     : user_text();
    return text + user_text::name(step.file) + "\n" + print_as_it_is +
           (step.outside ? "   Das sind die Außenseiten der Bogen.\n" : "   Das sind die Innenseiten.\n");
}

user_text step_text(const skip_blank_sides& step)
{
    // The second file still gets a numbered step, so that the user does not take it for a
    // forgotten pass.
    return user_text::name(step.file) + "\n" + "   ist leer, wie alle Innenseiten, und braucht nicht gedruckt zu werden.\n";
}

user_text step_text(const print_both_sides& step)
{
    // The edge comes from -r: booklet_steps() asks for the long edge where the second sides are
    // turned, else for the short one.
    return user_text::name(step.file) + "\n" + "   drucken: beidseitig, an der " + (step.long_edge ? "langen" : "kurzen") +
           " Kante wenden, eine Seite pro Blatt,\n"
           "   ohne Seitenauswahl, in Originalgröße (100 %).\n";
}

// Where the mark is and how the sheets landed after the first pass show
// -w and --bedruckt-oben: a printer that prints the side at the bottom of
// its tray, where the printed side goes back up, leaves the marked upper
// side blank.
std::string first_pass_checked(const put_back& step)
{
    // putting_back() sets printed_side_up to the opposite of -w, and this turns it back. Without
    // -w, a cross on the printed side means repeating with -w; with it, a cross on the blank side
    // means repeating without.
    const bool paper_turned = !step.printed_side_up;
    return "Den Testdruck gleich " + with_option(!paper_turned, "-w") + " wiederholen, wenn das Kreuz auf der " +
           (paper_turned ? "leeren" : "bedruckten") + " Seite steht, und " +
           with_option(!step.landed_printed_side_up, "--bedruckt-oben") + ", wenn die bedruckte Seite " +
           (step.landed_printed_side_up ? "unten" : "oben") + " liegt. Sonst den Stapel";
}

// Where the stack must end up, whichever way the printer left it.
user_text step_text(const put_back& step)
{
    // A printer that draws in the long edge first needs the other order, so the two words are
    // swapped as a pair. Without -r the marked edge goes in last on short edge feed and first on
    // long edge feed.
    const char* const marked = step.marked_edge_first_on_short_edge_feed ? "zuerst" : "zuletzt";
    const char* const otherwise = step.marked_edge_first_on_short_edge_feed ? "zuletzt" : "zuerst";
    return paragraph("Den Stapel aus der Ablage nehmen" +
                     (step.checks_first_pass ? ". " + first_pass_checked(step) : std::string(" und")) +
                     " so zurück in das Papiermagazin legen: die bedruckte Seite " +
                     (step.printed_side_up ? "oben" : "unten") +
                     " (liegt er schon so, ihn nicht wenden); die Kante mit dem Kreuz geht " + marked +
                     " hinein, wenn der Drucker die kurze Kante zuerst einzieht, sonst " + otherwise + ".");
}

user_text step_text(const read_test_print& /*step*/)
{
    // "Hier nicht" is what the user looks for on the printed sheet, so the words here and on the
    // test print have to agree. The step holds no data: the sheet itself names the right options.
    return paragraph("Den Stapel aus der Ablage nehmen, ohne ihn zu wenden, und so drehen, dass \"Hier nicht\" "
                     "oben aufrecht steht. Dann, wie dort steht, den obersten Bogen auf dem Stapel oder den ganzen "
                     "Stapel um seine senkrechte Mitte wenden, wie man eine Heftseite umblättert: die große Schrift, "
                     "die dann oben aufrecht steht, sagt, ob die Optionen zum Drucker passen, und sonst, welche "
                     "richtig sind.");
}

// "Bogen 6 bis 10, Seiten 21 bis 40", after "Lage 2: " or the like.
std::string signature_line(std::int32_t number, const planned_signature& signature, const char* part = "Lage")
{
    // A signature of 5 sheets with first_sheet 5 is "Bogen 6 bis 10": 5 + 1 to 5 + 5. Pages
    // already count from 1, so 20 pages from 21 end at 21 + 20 - 1 = 40. A single sheet is named
    // without a range.
    const std::string sheets_part =
        signature.sheets == 1 ? "Bogen " + std::to_string(signature.first_sheet + 1)
                              : "Bogen " + std::to_string(signature.first_sheet + 1) + " bis " +
                                    std::to_string(signature.first_sheet + signature.sheets);
    return std::string("   ") + part + " " + std::to_string(number) + ": " + sheets_part + ", Seiten " +
           std::to_string(signature.first_page) + " bis " +
           std::to_string(signature.first_page + signature.pages - 1) + "\n";
}

// "Falz 2: waagerecht durch die Mitte, die obere Hälfte nach hinten".
std::string fold_instruction(std::size_t number, const sheet_fold& folded)
{
    // The first half is the left one of a vertical fold and the upper one of a horizontal fold;
    // the half named is the one that goes behind.
    const char* const behind = folded.vertical ? (folded.first_half_behind ? "linke" : "rechte")
                                               : (folded.first_half_behind ? "obere" : "untere");
    return "   Falz " + std::to_string(number) + ": " + (folded.vertical ? "senkrecht" : "waagerecht") +
           " durch die Mitte, die " + behind + " Hälfte nach hinten\n";
}

// "am Kopf (oben) und an der Vorderkante (rechts)", as the folded sheet
// lies with its title page upright.
std::string cut_edges(const fold& step)
{
    std::string text;
    for (std::size_t at = 0; at < step.cut_at.size(); ++at) {
        text += at == 0 ? "" : at + 1 == step.cut_at.size() ? " und " : ", ";
        switch (step.cut_at[at]) {
        case fold_edge::head:
            text += "am Kopf (oben)";
            break;
        case fold_edge::foot:
            text += "am Fuß (unten)";
            break;
        // Stands for the fore edge, the only other edge that cut_edges_of() gives. It lies
        // opposite the spine: on the right, or on the left in a booklet read from right to left.
        default:
            text += std::string("an der Vorderkante (") + (step.right_to_left ? "links" : "rechts") + ")";
            break;
        }
    }
    return text;
}

// The signatures of sheets folded more than once: each folded sheet one,
// or the folded sheets of each laid inside one another.
user_text signatures_of_folded_sheets(const fold& step)
{
    const std::size_t count = step.signatures.size();
    // A single sheet needs nothing laid together once it is folded and cut open.
    if (count == 1 && step.signatures.front().sheets == 1) {
        return "   Das ist das Heft.\n";
    }
    if (count == 1) {
        return step_indent + paragraph("Die gefalteten Bogen ineinanderlegen, den ersten außen: das ist das Heft.");
    }
    // With one sheet to each signature, signature and sheet have the same number, so a list of
    // them would tell nothing.
    if (std::all_of(step.signatures.begin(), step.signatures.end(),
                    [](const planned_signature& signature) { return signature.sheets == 1; })) {
        return step_indent + paragraph("Jeder gefaltete Bogen ist eine Lage, das sind " + std::to_string(count) +
                                       " Lagen: der Reihe nach aufeinandergelegt, Lage 1 oben, ergeben sie das "
                                       "Heft.");
    }
    // Here a signature spans several sheets, and the user needs the list to know which of them go
    // inside one another.
    user_text text = step_indent + paragraph("Das sind " + std::to_string(count) + " Lagen:");
    for (std::size_t index = 0; index < count; ++index) {
        text += signature_line(static_cast<std::int32_t>(index) + 1, step.signatures[index]);
    }
    return text + step_indent +
           paragraph("Die gefalteten Bogen jeder Lage ineinanderlegen, den ersten außen, und die Lagen der Reihe "
                     "nach aufeinanderlegen, Lage 1 oben: das ist das Heft.");
}

// Sheets folded more than once: each on its own, as the folds say, then
// cut open.
user_text folded_sheets_text(const fold& step)
{
    // Both beginnings lead into "so drehen" below. Only a stack that lies with its title page down
    // is to be turned over first.
    const std::string laid = step.title_page_underneath
                                 ? "Den Stapel so hinlegen, dass die Titelseite oben liegt, und ihn "
                                 : "Den Stapel ";
    user_text text = paragraph(laid +
                               "so drehen, dass die Titelseite aufrecht steht. Dann die Bogen einzeln von oben "
                               "nehmen, ohne sie zu wenden, und jeden so falten, wie er liegt, jeden Falz quer "
                               "zum vorigen:");
    // Told in the order of folding, since each fold goes through the sheet as the one before left
    // it, and each direction holds only with the title page upright.
    for (std::size_t at = 0; at < step.folds.size(); ++at) {
        text += fold_instruction(at + 1, step.folds[at]);
    }
    text += step_indent + paragraph("Der letzte Falz ist der Rücken. Den gefalteten Bogen " + cut_edges(step) +
                                    " aufschneiden, wo ein Falz die Blätter verbindet.");
    return text + signatures_of_folded_sheets(step);
}

user_text step_text(const fold& step)
{
    // From here on there is one fold through the middle, the same for every sheet, so its
    // direction is not told and the sheets can be folded as a stack.
    if (step.folds.size() > 1) {
        return folded_sheets_text(step);
    }
    const std::size_t count = step.signatures.size();
    const std::string laid = step.title_page_underneath ? "Den Stapel so hinlegen, dass die Titelseite oben liegt, und "
                                                        : "Den Stapel ";
    if (count == 1) {
        return paragraph(laid + "in der Mitte falten: das ist das Heft.");
    }
    // Divided from the top because the title page lies there: the first sheets counted off are
    // signature 1, in the order of the lines that follow.
    user_text text = paragraph(laid + "von oben her in " + std::to_string(count) + " Lagen teilen:");
    for (std::size_t index = 0; index < count; ++index) {
        text += signature_line(static_cast<std::int32_t>(index) + 1, step.signatures[index]);
    }
    return text + "   Jede Lage für sich in der Mitte falten und die gefalteten Lagen der Reihe\n"
                  "   nach aufeinanderlegen, Lage 1 oben: das ist das Heft.\n";
}

// "in der Mitte", "bei einem Viertel": where a line lies, or ends, across
// the sheet.
std::string share_of_width(double share)
{
    constexpr double quarter = 0.25;
    // Exact comparison works since quarters have no rounding error in binary. Every other value
    // reads as three quarters, so only 0.25, 0.5 and 0.75 may come in.
    return share == 2 * quarter ? "der Mitte" : share == quarter ? "einem Viertel" : "drei Vierteln";
}

std::string at_share(double share)
{
    // German takes "in der Mitte" but "bei einem Viertel", while a cut "von ... bis zu" needs the
    // share without either, hence two functions.
    return (share == 0.5 ? "in " : "bei ") + share_of_width(share);
}

std::string direction_of(const sheet_line& line)
{
    // zine_part() compares its result with "senkrecht"; a change of the word here must be made
    // there too.
    return line.vertical ? "senkrecht" : "waagerecht";
}

// The stack laid with the title page on top and upright, so that its
// left and right are the reader's.
std::string laid_upright(bool title_page_underneath)
{
    // Both end in "und ", so the caller goes on with what to do.
    return title_page_underneath ? "Den Stapel so hinlegen, dass die Titelseite oben liegt und aufrecht steht, und "
                                 : "Den Stapel so drehen, dass die Titelseite oben aufrecht steht, und ";
}

user_text step_text(const cut_stacks& step)
{
    const std::string cut = direction_of(step.cut) + " " + at_share(step.cut.position) + " durchschneiden";
    // The half with the earlier pages goes on top, so that page 1 ends up there: the left one, or
    // the right one when read from right to left. The bound edge below changes with it.
    const std::string first_half = step.right_to_left ? "rechte Hälfte auf die linke" : "linke Hälfte auf die rechte";
    const std::string bound = std::string(": das ist der Buchblock, Seite 1 oben, am ") +
                              (step.right_to_left ? "rechten" : "linken") +
                              " Rand zu binden, zu heften oder zu lochen.";
    const std::size_t count = step.stacks.size();
    // All sheets belong together here, so they are cut at once and the sentence can go straight on
    // to the binding.
    if (count == 1) {
        return paragraph(laid_upright(step.title_page_underneath) + cut + ", zwischen den Seiten jedes Bogens. Die " +
                         first_half + " legen" + bound);
    }
    user_text text =
        paragraph(laid_upright(step.title_page_underneath) + "von oben her in " + std::to_string(count) + " Stapel teilen:");
    // Several stacks are cut and laid together one by one; halves laid together for the whole pile
    // would mix the pages of different stacks.
    for (std::size_t index = 0; index < count; ++index) {
        text += signature_line(static_cast<std::int32_t>(index) + 1, step.stacks[index], "Stapel");
    }
    return text + step_indent +
           paragraph("Jeden Stapel für sich " + cut + " und seine " + first_half +
                     " legen. Die Stapel der Reihe nach aufeinanderlegen, Stapel 1 oben" + bound);
}

user_text step_text(const print_in_one_pass& step)
{
    // The one pass of a zine, without a mark or a word on outsides, as no second pass follows.
    return user_text::name(step.file) + "\n" + print_as_it_is + "   Die Rückseiten der Bogen bleiben leer.\n";
}

// "unten rechts": a cell of the sheet as it lies.
std::string cell_named(int column, int row, int columns, int rows)
{
    // In a sheet of 4 columns and 2 rows, column 3 and row 1 give "unten rechts", column 0 and row
    // 0 "oben links". A row between the first and the last adds no word.
    const std::string across = column == 0 ? "links" : column == columns - 1 ? "rechts" : "in der Mitte";
    return std::string(row == 0 ? "oben " : row == rows - 1 ? "unten " : "") + across;
}

// One lettered part of folding a zine, from its lines of one step: folds
// are opened again but for the last, which the cut along it goes through.
std::string zine_part(const std::vector<sheet_line>& lines, int step)
{
    std::vector<sheet_line> of_step;
    for (const sheet_line& line : lines) {
        if (line.step == step) {
            of_step.push_back(line);
        }
    }
    // Needs at least one line for the step: the step numbers must run without a gap from 0.
    const sheet_line& first = of_step.front();
    // For a cut the position is not told, as it follows the fold just made; only its two ends
    // along the width matter.
    if (first.cut) {
        return "Durch beide Lagen am Falz entlang einschneiden, von " + share_of_width(first.from) + " bis zu " +
               share_of_width(first.to) + " der Breite.";
    }
    std::string where = at_share(first.position);
    // Parallel folds of one step share a sentence: lines at 0.25 and 0.75 give "bei einem Viertel
    // und bei drei Vierteln".
    for (std::size_t more = 1; more < of_step.size(); ++more) {
        where += (more + 1 == of_step.size() ? " und " : ", ") + at_share(of_step[more].position);
    }
    // Cuts do not count: the last fold is the one with no other fold in a later step, even if a
    // cut still follows.
    const bool last_fold = std::none_of(lines.begin(), lines.end(), [&](const sheet_line& line) {
        return line.step > step && !line.cut;
    });
    // Only a horizontal last fold stays closed, because the cut after it has to go through both
    // layers.
    return direction_of(first) == "senkrecht" || !last_fold
               ? "Senkrecht " + where + " falten und wieder öffnen."
               : "Waagerecht " + where + " falten, die bedruckte Seite außen, und gefaltet lassen.";
}

user_text step_text(const fold_zines& step)
{
    user_text text;
    // A single zine is told without the stack's position, as part a) has its printed side laid up
    // anyway. With several, the stack's order says which sheet is which zine.
    if (step.zines.size() == 1) {
        text = paragraph("Den Bogen zum Zine falten:");
    } else {
        text = paragraph((step.title_page_underneath ? "Den Stapel so hinlegen, dass die Titelseite oben liegt. " : "") +
                         std::string("Jeder Bogen ist ein Zine; von oben her:"));
        for (std::size_t index = 0; index < step.zines.size(); ++index) {
            text += signature_line(static_cast<std::int32_t>(index) + 1, step.zines[index], "Zine");
        }
        text += step_indent + paragraph("Jeden Bogen für sich zum Zine falten:");
    }
    // The step's indent and the "a) " after it, three columns each, so that later lines stand
    // under the words.
    constexpr const char* part_indent = "      ";
    char letter = 'a';
    // Each call takes the next letter and appends to `text`, so the order of the calls below is
    // the order of the parts.
    const auto part = [&](const std::string& words) {
        std::string lettered = step_indent;
        lettered.push_back(letter++);
        lettered.append(") ").append(paragraph(words, part_indent));
        text += lettered;
    };
    part("Den Bogen quer hinlegen, die bedruckte Seite oben und die Titelseite " +
         cell_named(step.title_column, step.title_row, step.columns, step.rows) + " aufrecht.");
    // The last line's step is taken as the highest, so the plan's lines must be sorted by step;
    // one part comes from each step.
    for (int at = 0; at <= step.lines.back().step; ++at) {
        part(zine_part(step.lines, at));
    }
    part("Die beiden Enden zueinander schieben: der Schnitt öffnet sich, bis vier Flügel ein Kreuz bilden. "
         "Die Flügel so zusammenlegen, dass die Titelseite vorn liegt: das ist das Zine.");
    return text;
}

// The stack of a booklet in one signature folds badly when thick.
user_text thickness_hint(const imposing_settings& settings, const booklet_plan& plan)
{
    const std::int32_t sheets = plan.sheets();
    // Speaks up only where one fold goes through the whole stack: not for zines or cut stacks, not
    // with -l given, not for sheets folded more than once. 20 sheets pass, 21 get the advice.
    if (plan.layout != binding_layout::folded || settings.sheets_per_signature != 0 || plan.folding.folds > 1 ||
        sheets <= foldable_sheets) {
        return {};
    }
    return "Ein Stapel von " + sheets_word(sheets) + " lässt sich schlecht falten; besser sind Lagen zu je\n" +
           sheets_word(suggested_signature_sheets) + ": die Dateien mit -l " +
           std::to_string(suggested_signature_sheets) + " neu erzeugen.\n";
}

user_text step_text(const wrap_in_cover& step)
{
    // Stands in for the cover's fold step, so it has to say how to lay and fold it as well as what
    // goes inside.
    return paragraph(std::string(step.title_page_underneath
                                     ? "Den Umschlag so hinlegen, dass die Titelseite oben liegt, und in der Mitte "
                                     : "Den Umschlag in der Mitte ") +
                     "falten, die Titelseite außen, und das gefaltete Heft hineinlegen: das ist das Buch.");
}

user_text numbered(const std::vector<printing_step>& steps)
{
    user_text text;
    for (std::size_t at = 0; at < steps.size(); ++at) {
        text += std::to_string(at + 1) + ". ";
        // Picks the overload by the type the step holds, so a new kind of step does not compile
        // until it has a step_text(). Each text ends its own last line.
        text += std::visit([](const auto& step) { return step_text(step); }, steps[at]);
    }
    return text;
}

// The first pass's stack goes back so that its sheets are turned around
// their short edge, the booklet's own flip, relative to the way they went
// in; with -r around the long edge. On a printer that draws the short edge
// in first, the short edges lead, and the turn around the short edge brings
// the other one first; on one that draws the long edge first, the same.
put_back putting_back(const imposing_settings& settings, bool testing)
{
    // Filled by position: printed side up unless -w, marked edge first on short edge feed only
    // with -r, the check of the first pass only for the test print, and how the first pass landed.
    return {!settings.paper_turned, settings.second_sides_turned, testing, settings.printed_side_up};
}

std::vector<printing_step> two_pass_steps(const imposing_settings& settings, const std::vector<std::string>& outputs,
                                          bool testing)
{
    // Needs two files, the outsides first. Only the first pass marks the top sheet: the cross is
    // what putting back goes by, and after the second pass nothing goes back.
    return {print_one_side{outputs[0], true, true}, putting_back(settings, testing),
            print_one_side{outputs[1], false, false}};
}

user_text two_passes_heading(const imposing_settings& settings)
{
    return "\nEinseitig drucken, in zwei Durchgängen:\n" + output_assumption(settings);
}

user_text duplex_heading(const imposing_settings& settings)
{
    return "\nBeidseitig drucken:\n" + output_assumption(settings);
}

// A fold as seen with the sheet turned a quarter anticlockwise: a vertical
// line becomes a horizontal one, its left half the bottom one.
sheet_fold turned_a_quarter_anticlockwise(const sheet_fold& folded)
{
    // With the left half behind a vertical fold, the bottom half is behind the horizontal one, so
    // the upper is not: the flag flips. From horizontal to vertical the upper half becomes the
    // left, and the flag stays.
    return {!folded.vertical, folded.vertical ? !folded.first_half_behind : folded.first_half_behind};
}

// The folds of one sheet, as it lies with its title page upright: each
// fold's line through the part folded so far is the one of its lines
// nearest to the title page, and the half without it goes behind.
std::vector<sheet_fold> folds_of_sheet(const booklet_plan& plan)
{
    const folding_scheme& scheme = plan.folding;
    const cell_page* title = &scheme.outside.front();
    // Page 1 must be on the outside of the scheme, as the search has no other end.
    while (title->page != 1) {
        ++title;
    }
    const auto cell = static_cast<int>(title - scheme.outside.data());
    const int column = cell % scheme.columns;
    const int row = cell / scheme.columns;
    // The middle of the title page's cell as a share of the sheet: cell 5 of 4 columns and 2 rows
    // is column 1, row 1, and lies at 1.5 / 4 = 0.375 across and 1.5 / 2 = 0.75 down.
    const double across = (column + 0.5) / scheme.columns;
    const double down = (row + 0.5) / scheme.rows;
    std::vector<sheet_fold> folds(static_cast<std::size_t>(scheme.folds));
    // 2 is more than any distance within the sheet, so the first line of each fold is taken
    // whatever its position.
    std::vector<double> nearest(folds.size(), 2);
    for (const sheet_line& line : plan.lines) {
        const double title_at = line.vertical ? across : down;
        // The step is used as an index without a check: each line's step must be below the
        // scheme's number of folds.
        const auto fold = static_cast<std::size_t>(line.step);
        // A later fold goes through several layers and so has several lines on the open sheet.
        // With the title at 0.375, of lines at 0.25 and 0.75 the first is nearer, 0.125 against
        // 0.375; the title lies to its right, so the left half goes behind.
        if (std::abs(title_at - line.position) < nearest[fold]) {
            nearest[fold] = std::abs(title_at - line.position);
            folds[fold] = {line.vertical, title_at > line.position};
        }
    }
    // Up to here the directions hold for the sheet as printed. Turned along with the title page
    // they hold for the user: after two turns, left half behind has become lower half behind and
    // then right half behind.
    for (sheet_fold& folded : folds) {
        for (int turn = 0; turn < title->quarter_turns; ++turn) {
            folded = turned_a_quarter_anticlockwise(folded);
        }
    }
    return folds;
}

// Where the folds but the spine lie, each edge once.
std::vector<fold_edge> cut_edges_of(const folding_scheme& scheme)
{
    std::vector<fold_edge> edges;
    // Going through the edges and not the folds names an edge once even if two folds lie there,
    // and in a fixed order. The spine is not asked for, as it must stay closed.
    for (const fold_edge edge : {fold_edge::head, fold_edge::fore_edge, fold_edge::foot}) {
        // Only the first `folds` entries belong to this scheme; what stands after them is not
        // looked at.
        const auto* const end = scheme.lies_at.begin() + scheme.folds;
        if (std::find(scheme.lies_at.begin(), end, edge) != end) {
            edges.push_back(edge);
        }
    }
    return edges;
}

fold folding(const imposing_settings& settings, const booklet_plan& plan, bool title_page_underneath)
{
    // The folds are worked out for every folded booklet, but with a single one step_text() uses
    // only their number.
    return {title_page_underneath, plan.signatures, folds_of_sheet(plan), cut_edges_of(plan.folding),
            settings.right_to_left};
}

// Folding the finished stack, or cutting it, lying as it lies or turned
// over, `title_page_underneath`.
printing_step finishing(const imposing_settings& settings, const booklet_plan& plan, bool title_page_underneath)
{
    if (plan.layout == binding_layout::cut_and_stack) {
        // The plan's first line is taken as the cut, so a plan to be cut must have one. Its
        // signatures are the stacks here.
        return cut_stacks{title_page_underneath, settings.right_to_left, plan.lines.front(), plan.signatures};
    }
    return folding(settings, plan, title_page_underneath);
}

// The zine's one pass, and the folding of each sheet.
std::vector<printing_step> zine_steps(const booklet_plan& plan, const std::vector<std::string>& outputs)
{
    const folding_scheme& zine = plan.folding;
    std::size_t title = 0;
    // Ends only at page 1, which the zine's scheme must therefore have on its outside.
    while (zine.outside[title].page != 1) {
        ++title;
    }
    const int cell = static_cast<int>(title);
    return {print_in_one_pass{outputs[0]},
            fold_zines{plan.finished_stack_turned_over, zine.columns, zine.rows, cell % zine.columns,
                       cell / zine.columns, plan.lines, plan.signatures}};
}

user_text turned_sides_hint(const imposing_settings& settings)
{
    // In duplex -r stands for turning at the long edge, so the advice is about the printer's way
    // of turning; in two passes it is about the insides seen upside down.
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
    // Ends the steps of a booklet; those of zines, covers and the test print itself go without it.
    return "Ob die Optionen zum Drucker passen, zeigt vorher ein Testdruck (--testdruck).\n";
}

// Whether the second pass prints nothing.
bool insides_blank(const booklet_plan& plan)
{
    // Looks at the last output, which is the second pass only when there are two. The callers
    // therefore use the answer only with duplex off.
    return std::all_of(plan.outputs.back().begin(), plan.outputs.back().end(), [](const planned_side& side) {
        return std::all_of(side.pages.begin(), side.pages.end(),
                           [](const planned_page& page) { return page.document_page == 0; });
    });
}

} // namespace

std::vector<printing_step> booklet_steps(const imposing_settings& settings, const booklet_plan& plan,
                                         const std::vector<std::string>& outputs)
{
    // Comes first because a zine has one pass whatever the duplex setting says.
    if (plan.layout == binding_layout::zine) {
        return zine_steps(plan, outputs);
    }
    if (settings.duplex) {
        return {print_both_sides{outputs[0], settings.second_sides_turned},
                finishing(settings, plan, plan.finished_stack_turned_over)};
    }
    // Where every inside side is blank, as in a one-page booklet, the one
    // pass lands the outside sides for the last time.
    if (insides_blank(plan)) {
        // No mark, since the stack does not go back. Nor does the plan's finished stack apply,
        // which counts on a second pass: the title page is on top just when the printer lands its
        // sheets printed side up.
        return {print_one_side{outputs[0], true, false}, skip_blank_sides{outputs[1]},
                finishing(settings, plan, !settings.printed_side_up)};
    }
    std::vector<printing_step> steps = two_pass_steps(settings, outputs, false);
    // After both passes the plan knows how the stack lies, and the finishing step starts from
    // there.
    steps.emplace_back(finishing(settings, plan, plan.finished_stack_turned_over));
    return steps;
}

namespace {

// The numbered steps of printing and reading the test print.
std::vector<printing_step> test_print_step_list(const imposing_settings& settings,
                                                const std::vector<std::string>& outputs)
{
    // Printed by the same steps as a booklet, so that it tests the same handling; `true` adds the
    // check of the first pass, with which a wrong -w or --bedruckt-oben shows before the second.
    std::vector<printing_step> steps = settings.duplex
                                           ? std::vector<printing_step>{print_both_sides{outputs[0],
                                                                                         settings.second_sides_turned}}
                                           : two_pass_steps(settings, outputs, true);
    steps.emplace_back(read_test_print{});
    return steps;
}

} // namespace

user_text printing_steps(std::string_view document_name, const imposing_settings& settings,
                         const booklet_plan& plan, const booklet_summary& booklet,
                         const std::vector<std::string>& outputs)
{
    // From the general to the particular: the pages, what moves them, the marks, and last the
    // reduction, whose "dafür" refers back to the notes before it.
    user_text text = summary(document_name, settings, plan, booklet) + creep_note(settings, plan) +
                     binding_offset_note(settings) + margin_note(settings) + marks_note(settings, plan) +
                     reduction_note(settings, booklet.placement);
    if (plan.layout == binding_layout::zine) {
        // Only the order of several zines in the stack depends on the printer.
        return text + "\nEinseitig drucken, in einem Durchgang:\n" +
               (plan.sheets() > 1 ? output_assumption(settings) : user_text()) +
               numbered(booklet_steps(settings, plan, outputs));
    }
    const std::vector<printing_step> steps = booklet_steps(settings, plan, outputs);
    // One pass leaves out the assumption, the hint on thick stacks and the one on turned insides:
    // no stack goes back and no inside is printed.
    if (insides_blank(plan) && !settings.duplex) {
        text += "\nEinseitig drucken, in einem Durchgang:\n" + numbered(steps);
    } else {
        text += (settings.duplex ? duplex_heading(settings) : two_passes_heading(settings)) + numbered(steps) +
                thickness_hint(settings, plan) + turned_sides_hint(settings);
    }
    return text + test_print_hint();
}

// The cover's pages: "außen vorn Seite 1, innen vorn Seite 2; innen hinten
// und außen hinten bleiben leer".
std::string cover_pages_line(std::int32_t cover_pages)
{
    // In the order of the cover's pages 1 to 4; `cover_pages` must not exceed their number.
    static const std::array<const char*, most_cover_pages> places = {"außen vorn", "innen vorn", "innen hinten",
                                                                     "außen hinten"};
    std::string text;
    for (std::int32_t page = 1; page <= cover_pages; ++page) {
        text += std::string(page == 1 ? "" : ", ") + places[static_cast<std::size_t>(page - 1)] + " Seite " +
                std::to_string(page);
    }
    std::string blank;
    for (std::int32_t page = cover_pages + 1; page <= most_cover_pages; ++page) {
        // With 2 pages, page 3 starts the list and page 4 follows after "und": "innen hinten und
        // außen hinten". With 3, page 4 is the first and gets nothing before it.
        blank += std::string(page == cover_pages + 1 ? "" : page == most_cover_pages ? " und " : ", ") +
                 places[static_cast<std::size_t>(page - 1)];
    }
    if (!blank.empty()) {
        // Singular when one place is left, as with 3 pages; a cover with all its pages does not
        // get this clause.
        text += "; " + blank + (most_cover_pages - cover_pages == 1 ? " bleibt leer" : " bleiben leer");
    }
    return text + ".";
}

user_text cover_printing_steps(std::string_view cover_name, const imposing_settings& settings,
                               const booklet_plan& cover, std::int32_t cover_pages,
                               const std::vector<std::string>& outputs)
{
    user_text text = "\nUmschlag " + user_text::name(cover_name) + ": " + pages_word(cover_pages) +
                     " auf einem eigenen Bogen " + std::string(settings.sheet.name) + " quer.\n" +
                     paragraph(cover_pages_line(cover_pages), "");
    std::vector<printing_step> steps = booklet_steps(settings, cover, outputs);
    // The cover's last step has to be a fold, or std::get throws: its plan must not be a zine or a
    // stack to be cut. How the cover lies is carried over from it.
    steps.back() = wrap_in_cover{std::get<fold>(steps.back()).title_page_underneath};
    text += paragraph("Den Umschlag auf Karton drucken, etwa über die manuelle Zufuhr, mit denselben Optionen wie "
                      "das Heft; das Heft auf Papier wie oben:",
                      "");
    return text + numbered(steps);
}

user_text test_print_steps(const imposing_settings& settings, const std::vector<std::string>& outputs)
{
    user_text text = "Testdruck: 2 Bogen " + std::string(settings.sheet.name) +
                     " quer, zu drucken wie ein Heft mit denselben Optionen.\n";
    // The frame is mentioned only with a margin set, for which it shows whether the printer keeps
    // it.
    if (settings.margin > 0) {
        text += "Ein Rahmen zeigt den Rand von " + millimetres(settings.margin) +
                " mm: fehlt ein Stück, schneidet der Drucker\nmehr ab, und --rand braucht mehr.\n";
    }
    // Has no plan to go by, so the hints that depend on the booklet are left out.
    return text + (settings.duplex ? duplex_heading(settings) : two_passes_heading(settings)) +
           numbered(test_print_step_list(settings, outputs));
}

} // namespace bogenlauf::imposer
