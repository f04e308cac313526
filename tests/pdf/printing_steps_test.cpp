// The steps on standard output: the document's counts and blank pages,
// the files in the order they are printed, the way the second sides go
// through the printer for the options given, the signatures, and the test
// print's steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "printer_simulation.hpp"
#include "test_document.hpp"

namespace bogenlauf::testing {
namespace {

// The run of bogenlauf-pdf with the options on a document of that many
// pages, doc.pdf in the folder.
program_result run_on_pages(const scratch_folder& folder, int page_count, const std::vector<std::string>& options)
{
    // Each call writes to the same path, so a test can run many cases in one folder and still know
    // the name that the steps must print. A result must therefore be checked before the next call
    // replaces the document.
    const std::string document = folder.path("doc.pdf");
    make_document(document, page_count);
    // The options are copied because the document's name has to follow them as the last argument,
    // while the case's own list stays as it was written.
    std::vector<std::string> arguments = options;
    arguments.push_back(document);
    return run_bogenlauf_pdf(arguments);
}

// Three tests share these fields and join them differently. The first expects `counts` right after
// the document's name and `blanks` on the next line. The `-l auto` test puts the sentence about
// blank pages into `counts` and the one about signatures into `blanks`. The end leaves test lets
// `counts` end with its own line break, so there the two are joined without one.
struct summary_case {
    int page_count;
    std::vector<std::string> options;
    const char* counts;
    const char* blanks;
};

// The booklet is the page count rounded up to what whole sheets hold: 10 pages need 3 sheets of 4
// pages, so 12 pages with 11 and 12 blank, but with `--falzung=oktav` one sheet of 16 pages, with
// 11 to 16 blank. With `--rueckseite` the document's page 10 moves to page 12, which leaves 10 and
// 11 blank instead. With `--seiten=2-4` only the 3 chosen pages count towards the booklet.
TEST(printing_steps, name_the_counts_and_every_blank_page)
{
    scratch_folder folder;
    for (const summary_case& c : {
             summary_case{1, {}, "1 Seite, ein Heft mit 4 Seiten auf 1 Bogen A4 quer.", "Leer bleiben die Seiten 2, 3 und 4."},
             summary_case{3, {}, "3 Seiten, ein Heft mit 4 Seiten auf 1 Bogen A4 quer.", "Leer bleibt die Seite 4."},
             summary_case{8, {}, "8 Seiten, ein Heft mit 8 Seiten auf 2 Bogen A4 quer.", "Keine Seite bleibt leer."},
             summary_case{10, {}, "10 Seiten, ein Heft mit 12 Seiten auf 3 Bogen A4 quer.", "Leer bleiben die Seiten 11 und 12."},
             summary_case{10, {"--rueckseite"}, "10 Seiten, ein Heft mit 12 Seiten auf 3 Bogen A4 quer.",
                          "Leer bleiben die Seiten 10 und 11;\ndie letzte Seite bleibt die Rueckseite, Seite 12."},
             summary_case{10, {"--falzung=oktav"}, "10 Seiten, ein Heft mit 16 Seiten auf 1 Bogen A4 quer.",
                          "Leer bleiben die Seiten 11 bis 16."},
             summary_case{10, {"--seiten=2-4"}, "10 Seiten, davon 3 gewaehlt (2-4), ein Heft mit 4 Seiten auf 1 Bogen A4 quer.",
                          "Leer bleibt die Seite 4."},
         }) {
        const program_result run = run_on_pages(folder, c.page_count, c.options);
        // A failed run ends the whole test here, with the program's error text as the message,
        // since the checks on its output would only fail for the same reason.
        ASSERT_EQ(run.exit_status, 0) << run.err;
        // `rfind` with position 0 can match only at the very start, so a result of 0 means that
        // the output begins with these two lines. Nothing may be printed before them.
        EXPECT_EQ(run.out.rfind(folder.path("doc.pdf") + ": " + c.counts + "\n" + c.blanks + "\n", 0), 0U) << run.out;
    }
}

// The steps with each line's break and indent run together into a space, as
// they read.
std::string run_together(const std::string& steps)
{
    // A line break followed by three spaces marks a continued line and becomes one space:
    // "drucken:\n   beidseitig" turns into "drucken: beidseitig". A break before an unindented
    // line, such as the next numbered step, stays, so expected texts still carry "\n3. " between
    // steps.
    std::string text;
    std::size_t start = 0;
    for (std::size_t at = steps.find("\n   "); at != std::string::npos; at = steps.find("\n   ", start)) {
        text.append(steps, start, at - start).append(" ");
        // Four characters are skipped, the line break and its three spaces; this number has to
        // change together with the pattern searched for.
        start = at + 4;
    }
    // What follows the last continued line is still to be added; without any such line `start` is
    // 0 and the text comes back unchanged.
    return text + steps.substr(start);
}

// Each of the words in the text, each after the one before.
void expect_in_order(const std::string& text, const std::vector<std::string>& in_order)
{
    // The position is carried from one search to the next, so words that stand only earlier in the
    // text than the last match count as missing.
    std::size_t at = 0;
    for (const std::string& words : in_order) {
        at = text.find(words, at);
        // A fatal failure leaves only this function, which has to return void for it; the calling
        // test goes on with its next case. The check must come before the next search, which would
        // otherwise start from `npos`.
        ASSERT_NE(at, std::string::npos) << "\"" << words << "\" missing or out of order in:\n" << text;
    }
}

// What -l auto chooses, worked out by hand: the sheets (pages / 4, rounded
// up) in signatures of 4, 5 or 6 sheets, whichever needs the fewest sheets
// added to fill the last, the largest of those alike; a booklet of up to 6
// sheets one signature. End leaves count as pages of the booklet.
TEST(printing_steps, say_which_signatures_l_auto_chose_and_the_blank_pages_it_added)
{
    scratch_folder folder;
    // The blank pages follow from the sheets added. For 49 pages, 3 signatures of 5 are 15 sheets
    // or 60 pages, so 50 to 60 stay blank; for 28 pages, 2 signatures of 4 are 8 sheets or 32
    // pages, so 29 to 32 do. Up to four blank pages are listed one by one here, the eleven as a
    // range.
    for (const summary_case& c : {
             // 6 sheets: one signature.
             summary_case{24, {}, "Keine Seite bleibt leer.", "Lagen (-l auto): eine einzige Lage von 6 Bogen."},
             // 7 sheets: 4 needs 1 more, 5 needs 3, 6 needs 5.
             summary_case{28, {}, "Leer bleiben die Seiten 29, 30, 31 und 32.", "Lagen (-l auto): 2 Lagen zu je 4 Bogen"},
             // 13 sheets: 4 needs 3 more, 5 needs 2, 6 needs 5; the eleven blank pages as a range.
             summary_case{49, {}, "Leer bleiben die Seiten 50 bis 60.", "Lagen (-l auto): 3 Lagen zu je 5 Bogen"},
             // 25 sheets: 5 needs none.
             summary_case{97, {}, "Leer bleiben die Seiten 98, 99 und 100.", "Lagen (-l auto): 5 Lagen zu je 5 Bogen"},
             // 30 sheets: 5 and 6 need none, 6 is the larger.
             summary_case{120, {}, "Keine Seite bleibt leer.", "Lagen (-l auto): 5 Lagen zu je 6 Bogen"},
             // 7 sheets as above, the blank pages before the back cover.
             summary_case{28, {"--rueckseite"},
                          "Leer bleiben die Seiten 28, 29, 30 und 31;\ndie letzte Seite bleibt die Rueckseite, Seite 32.",
                          "Lagen (-l auto): 2 Lagen zu je 4 Bogen"},
             // 24 pages and 2 end leaves of 2 pages at either end: 8 sheets, 4 needs none.
             summary_case{24, {"--vorsatz", "2"},
                          "Vorsatz: je 2 leere Blaetter vorn und hinten, die Seiten 2 bis 5 und 29 bis 32.\n"
                          "Sonst bleibt keine Seite leer.",
                          "Lagen (-l auto): 2 Lagen zu je 4 Bogen"},
         }) {
        std::vector<std::string> options = c.options;
        // Added for every case here, so that the cases list only what they have besides `-l auto`.
        options.insert(options.end(), {"-l", "auto"});
        const program_result run = run_on_pages(folder, c.page_count, options);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        // The three parts are joined into one string instead of being given one by one, so that
        // nothing may stand between the counts, the blank pages and the signatures. The first part
        // is a `std::string` because two character pointers cannot be added.
        expect_in_order(run.out, {std::string(" quer.\n") + c.counts + "\n" + c.blanks});
    }
}

// The end leaves apart from the other blank pages: after the first page,
// and after the document's last, before any blank page and the back cover.
TEST(printing_steps, name_the_end_leaves_and_the_other_blank_pages)
{
    scratch_folder folder;
    for (const summary_case& c : {
             // One end leaf is two pages at either end: 10 + 2 + 2 = 14 pages, rounded up to 16.
             // Page 1 stays in front, the leaf takes 2 and 3, the document's pages 2 to 10 move to
             // 4 to 12, the second leaf takes 13 and 14, and 15 and 16 are left. With the back
             // cover kept, the document's page 10 goes to 16, so the second leaf moves up to 12
             // and 13 and the blanks to 14 and 15.
             summary_case{10, {"--vorsatz=1"}, "16 Seiten auf 4 Bogen A4 quer.\n"
                          "Vorsatz: je 1 leeres Blatt vorn und hinten, die Seiten 2 bis 3 und 13 bis 14.\n",
                          "Leer bleiben ausserdem die Seiten 15 und 16."},
             summary_case{10, {"--vorsatz=1", "--rueckseite"}, "die Seiten 2 bis 3 und 12 bis 13.\n",
                          "Leer bleiben ausserdem die Seiten 14 und 15;\ndie letzte Seite bleibt die Rueckseite, Seite 16."},
             summary_case{8, {"--vorsatz=0"}, "8 Seiten auf 2 Bogen A4 quer.\n", "Keine Seite bleibt leer."},
         }) {
        const program_result run = run_on_pages(folder, c.page_count, c.options);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        expect_in_order(run.out, {std::string(c.counts) + c.blanks + "\n"});
    }
}

// The expected pieces are compared with the steps after `run_together`, so they are written with a
// space where the program continues a line, and with a line break only before a new step.
struct steps_case {
    std::vector<std::string> options;
    std::vector<std::string> in_order; // each after the one before, as the steps read
};

// Five pages make a booklet of 8 on 2 sheets, enough for both passes to carry pages. Each case
// checks only the parts its options change. `-w` has the stack go back printed side down instead
// of up, `-r` swaps which edge goes in first, and `--unten-zuerst` leaves both as they are.
TEST(printing_steps, give_the_files_and_the_second_sides_for_the_options)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, 5);
    // No `-o` is given in these cases, so the output names come from the document's: "-heft-1" and
    // "-heft-2" for two passes, "-heft" alone for a duplex file.
    const std::string first = folder.path("doc-heft-1.pdf");
    const std::string second = folder.path("doc-heft-2.pdf");
    const std::string duplex = folder.path("doc-heft.pdf");
    const char* const mark = "1. Mit Bleistift ein Kreuz auf den obersten Bogen im Papiermagazin setzen, an die Kante, "
                             "die zuerst in den Drucker geht, und dann ";
    // Ends just before the word for the side, so that each case can go on with "oben" or "unten".
    const char* const back = "2. Den Stapel aus der Ablage nehmen und so zurueck in das Papiermagazin legen: die "
                             "bedruckte Seite ";
    // The rule for the edge without `-r`. The `-r` case writes it out with "zuerst" and "zuletzt"
    // exchanged. It ends with the number of the next step, so the second file's name must follow
    // at once.
    const char* const marked_edge_last = " (liegt er schon so, ihn nicht wenden); die Kante mit dem Kreuz geht zuletzt "
                                         "hinein, wenn der Drucker die kurze Kante zuerst einzieht, sonst zuerst.\n3. ";
    // Begins after the step's number, because folding is step 4 after two passes and step 2 after
    // a duplex print. The title page has to be laid on top in two passes with `--bedruckt-oben`
    // and in duplex without it; the other two outputs fold the stack as it lies.
    const char* const title_on_top = ". Den Stapel so hinlegen, dass die Titelseite oben liegt, und in der Mitte falten";
    for (const steps_case& c : {
             steps_case{{}, {"bedruckt nach unten ablegen; sonst mit --bedruckt-oben", mark + first, back,
                             std::string("oben") + marked_edge_last + second, "4. Den Stapel in der Mitte falten",
                             "mit -r neu erzeugen", "--testdruck"}},
             steps_case{{"-r"}, {back, "oben (liegt er schon so, ihn nicht wenden); die Kante mit dem Kreuz geht "
                                       "zuerst hinein, wenn der Drucker die kurze Kante zuerst einzieht, sonst zuletzt.",
                                 second, "ohne -r neu erzeugen"}},
             steps_case{{"-w"}, {mark + first, back, std::string("unten") + marked_edge_last + second}},
             steps_case{{"--bedruckt-oben"}, {"bedruckt nach oben ablegen; sonst ohne --bedruckt-oben", back,
                                              std::string("oben") + marked_edge_last + second, std::string("4") + title_on_top}},
             steps_case{{"-w", "--bedruckt-oben"}, {back, std::string("unten") + marked_edge_last + second,
                                                    std::string("4") + title_on_top}},
             steps_case{{"--unten-zuerst"}, {mark + first, back, std::string("oben") + marked_edge_last + second}},
             steps_case{{"-d"}, {"bedruckt nach unten ablegen; sonst mit --bedruckt-oben", "1. " + duplex,
                                 "beidseitig, an der kurzen Kante wenden", std::string("2") + title_on_top,
                                 "mit -r neu erzeugen"}},
             steps_case{{"-d", "-r", "--bedruckt-oben"}, {"bedruckt nach oben ablegen; sonst ohne --bedruckt-oben",
                                                          "1. " + duplex, "beidseitig, an der langen Kante wenden",
                                                          "2. Den Stapel in der Mitte falten", "ohne -r neu erzeugen"}},
             steps_case{{"-b", "A3"}, {"auf 2 Bogen A3 quer."}},
             steps_case{{"--rechts-nach-links"}, {"Das Heft wird von rechts nach links geblaettert."}},
         }) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back(document);
        const program_result run = run_bogenlauf_pdf(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        // Running the lines together keeps this test independent of where the program breaks them,
        // which shifts with the length of the folder's name in the output.
        expect_in_order(run_together(run.out), c.in_order);
    }
}

// One page makes a booklet of 4 on a single sheet, whose inside, pages 2 and 3, is blank. The
// second pass would print nothing, so the steps must announce one pass and go straight on to
// folding.
TEST(printing_steps, of_a_one_page_document_leave_out_the_blank_inside_sides)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, 1);
    const std::string second = folder.path("doc-heft-2.pdf");
    const program_result run = run_bogenlauf_pdf({document});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // Searched in the output as printed, not run together, so the line breaks and indents are part
    // of what is expected here and below.
    EXPECT_NE(run.out.find("\nEinseitig drucken, in einem Durchgang:\n1. " + folder.path("doc-heft-1.pdf") +
                           "\n   drucken: "),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n2. " + second + "\n   ist leer, wie alle Innenseiten, und braucht nicht gedruckt zu "
                                               "werden.\n3. Den Stapel so hinlegen, dass die Titelseite oben liegt"),
              std::string::npos)
        << run.out;
    // With a single pass no stack goes back into the tray, so no word about turning it over may
    // appear.
    EXPECT_EQ(run.out.find("umdrehen"), std::string::npos) << run.out;
    // The second file is written all the same. The steps may call it empty only if none of its
    // sides carries a word.
    for (const shown_page& side : read_pdf(second)) {
        EXPECT_TRUE(side.words.empty());
    }

    // In duplex both sides are in one file, and it is printed on both sides as usual even though
    // the inside is blank.
    const program_result duplex = run_bogenlauf_pdf({"-d", document});
    EXPECT_NE(duplex.out.find("1. " + folder.path("doc-heft.pdf") + "\n   drucken: beidseitig"), std::string::npos)
        << duplex.out;
}

struct signature_case {
    int page_count;
    std::vector<std::string> options;
    std::vector<std::string> in_order; // each after the one before
    // Compared both ways: the hint has to appear where this is true and must be absent where it is
    // false.
    bool suggests_signatures;
};

// Each signature with its sheets and pages, and the hint that a thick
// single stack folds badly.
TEST(printing_steps, say_where_each_signature_starts)
{
    scratch_folder folder;
    // The line break inside the hint is part of the match. If the program breaks this sentence
    // elsewhere, the cases without the hint would still pass, and only the one that expects it
    // would fail.
    const char* const hint = "laesst sich schlecht falten; besser sind Lagen zu je\n5 Bogen: die Dateien mit -l 5 neu erzeugen.";
    // The cases at 80 and 84 pages hold the limit for the hint: 20 sheets in one stack pass
    // without it, 21 bring it up. With `-l 30` the same 21 sheets also form one stack, but the
    // user has chosen the size, so no hint is given. Nor is there one for `--schneiden`.
    for (const signature_case& c : {
             // 43 pages round up to 44, so 11 sheets, divided from the top into 4, 4 and 3. The
             // last signature is the short one, and its pages run to the booklet's 44, not to the
             // document's 43.
             signature_case{43, {"-l", "4"},
                            {"4. Den Stapel von oben her in 3 Lagen teilen:\n",
                             "   Lage 1: Bogen 1 bis 4, Seiten 1 bis 16\n", "   Lage 2: Bogen 5 bis 8, Seiten 17 bis 32\n",
                             "   Lage 3: Bogen 9 bis 11, Seiten 33 bis 44\n", "Jede Lage fuer sich in der Mitte falten"},
                            false},
             signature_case{9, {"-d", "--bogen-je-lage=1"},
                            {"2. Den Stapel so hinlegen, dass die Titelseite oben liegt, und von oben her in 3\n   Lagen",
                             "   Lage 3: Bogen 3, Seiten 9 bis 12\n"},
                            false},
             signature_case{80, {}, {"4. Den Stapel in der Mitte falten"}, false},
             signature_case{84, {}, {"Ein Stapel von 21 Bogen "}, true},
             signature_case{84, {"-l", "30"}, {"4. Den Stapel in der Mitte falten"}, false},
             signature_case{30, {"--schneiden", "-l", "3"},
                            {"ein Buchblock mit 32 Seiten auf 8 Bogen", "3 Stapel teilen:\n",
                             "   Stapel 1: Bogen 1 bis 3, Seiten 1 bis 12\n",
                             "   Stapel 3: Bogen 7 bis 8, Seiten 25 bis 32\n", "Stapel 1 oben"},
                            false},
             signature_case{84, {"--schneiden"}, {"4. Den Stapel so drehen, dass die Titelseite oben aufrecht steht"}, false},
             signature_case{20, {"--zine"},
                            {"3 Zines mit je 8 Seiten auf 3 Bogen", "   Zine 1: Bogen 1, Seiten 1 bis 8\n",
                             "   Zine 3: Bogen 3, Seiten 17 bis 24\n"},
                            false},
             // Folded more than once, each folded sheet is a signature, or
             // -l of them laid inside one another; none is too thick.
             signature_case{200, {"--falzung=quart"},
                            {"Jeder gefaltete Bogen ist eine Lage, das sind 25 Lagen: der Reihe nach\n"
                             "   aufeinandergelegt, Lage 1 oben, ergeben sie das Heft.\n"},
                            false},
             signature_case{40, {"--falzung=oktav", "-l", "2"},
                            {"   Das sind 2 Lagen:\n", "   Lage 1: Bogen 1 bis 2, Seiten 1 bis 32\n",
                             "   Lage 2: Bogen 3, Seiten 33 bis 48\n",
                             "   Die gefalteten Bogen jeder Lage ineinanderlegen, den ersten aussen"},
                            false},
             signature_case{12, {"--falzung=sedez", "-d"}, {"2. Den Stapel so", "   Das ist das Heft.\n"}, false},
         }) {
        const program_result run = run_on_pages(folder, c.page_count, c.options);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        expect_in_order(run.out, c.in_order);
        // Both sides are truth values, so a hint that is missing and one that is out of place fail
        // alike.
        EXPECT_EQ(run.out.find(hint) != std::string::npos, c.suggests_signatures) << run.out;
    }
}

// The test print needs no document and tells how to read it: with two
// passes, what to look at after the first.
TEST(printing_steps, of_the_test_print_end_with_how_to_read_it)
{
    scratch_folder folder;
    for (const bool duplex : {false, true}) {
        std::vector<std::string> arguments = {"--testdruck", "-o", folder.path("test")};
        if (duplex) {
            arguments.emplace_back("-d");
        }
        const program_result run = run_bogenlauf_pdf(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.out.rfind("Testdruck: 2 Bogen A4 quer, zu drucken wie ein Heft mit denselben Optionen.\n", 0), 0U)
            << run.out;
        // The names are worked out from the same arguments the program got, so `-d` gives the one
        // file and its absence the two passes. They open the list because the steps name them in
        // printing order.
        std::vector<std::string> in_order = output_names(folder.path("test"), arguments);
        if (!duplex) {
            // Put between the two file names, since the user looks at the first pass before
            // printing the second. The position needs a first name to be there already. The two
            // findings each end the test early, and only "Sonst" leads on to the second pass.
            in_order.insert(in_order.begin() + 1, "2. Den Stapel aus der Ablage nehmen. Den Testdruck gleich mit -w "
                                                  "wiederholen, wenn das Kreuz auf der bedruckten Seite steht, und mit "
                                                  "--bedruckt-oben, wenn die bedruckte Seite oben liegt. Sonst den "
                                                  "Stapel so zurueck in das Papiermagazin legen:");
        }
        // Starts after the step's number, which differs between duplex and two passes, so that one
        // text serves both.
        in_order.emplace_back(". Den Stapel aus der Ablage nehmen, ohne ihn zu wenden, und so drehen, dass \"Hier "
                              "nicht\" oben aufrecht steht. Dann, wie dort steht, den obersten Bogen auf dem Stapel "
                              "oder den ganzen Stapel um seine senkrechte Mitte wenden");
        const std::string steps = run_together(run.out);
        expect_in_order(steps, in_order);
        // "Sonst" stands for the choice after the first pass. A duplex print has no moment to look
        // in between, so the word must not appear there.
        EXPECT_EQ(steps.find("Sonst") != std::string::npos, !duplex) << steps;

    }
}

// Returns the text with every occurrence of `left_out` removed: "a/x b/x" without "/x" is "a b".
// `left_out` must not be empty, because an empty string is found at every position and the loop
// would never move on.
std::string without(const std::string& text, const std::string& left_out)
{
    std::string kept;
    std::size_t start = 0;
    for (std::size_t at = text.find(left_out); at != std::string::npos; at = text.find(left_out, start)) {
        kept.append(text, start, at - start);
        start = at + left_out.size();
    }
    // Adds the rest after the last occurrence; without any occurrence `start` is still 0 and this
    // copies the whole text.
    return kept.append(text, start);
}

// No line of any mode's steps is wider than 80 columns but for the names of
// files, in the longer spelling, without umlauts.
TEST(printing_steps, of_every_mode_stay_within_80_columns)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    // 84 pages are 21 sheets, thick enough for the plain booklet to bring up the hint about
    // signatures, so that its lines are measured too.
    make_document(document, 84);
    make_document(folder.path("umschlag.pdf"), 1);
    for (const bool duplex : {false, true}) {
        for (const printer_options& options : every_option_set(duplex)) {
            // Each set of printer options is run with each of these lists, chosen to bring out the
            // different kinds of steps: the test print, signatures, cutting, zines, end leaves, a
            // cover and sheets folded more than once. A new kind of output needs a list of its own
            // here, or the width of its lines goes unchecked.
            for (const std::vector<std::string>& more : {std::vector<std::string>{"--testdruck", "-o", folder.path("")},
                                                          std::vector<std::string>{document},
                                                          std::vector<std::string>{"-l", "4", "--versatz=1,5", document},
                                                          std::vector<std::string>{"--schneiden", "-l", "4", document},
                                                          std::vector<std::string>{"--zine", document},
                                                          std::vector<std::string>{"-l", "auto", "--vorsatz=10", "--versatz=10",
                                                                                   "--papierdicke=0,05", document},
                                                          std::vector<std::string>{"--umschlag", folder.path("umschlag.pdf"),
                                                                                   document},
                                                          std::vector<std::string>{"--falzung=sedez", "-l", "2",
                                                                                   "--rechts-nach-links", document},
                                                          std::vector<std::string>{"--falzung=quart", "--rueckseite",
                                                                                   "--vorsatz=2", document}}) {
                std::vector<std::string> arguments = options.arguments();
                arguments.insert(arguments.end(), more.begin(), more.end());
                const program_result run = run_bogenlauf_pdf(arguments);
                ASSERT_EQ(run.exit_status, 0) << run.err;
                // The scratch folder's path is no part of the program's wording and can be of any
                // length, so it is taken out before measuring. The file names themselves stay in
                // and still count.
                const std::string steps = without(run.out, folder.path(""));
                std::size_t start = 0;
                for (std::size_t end = steps.find('\n'); end != std::string::npos; end = steps.find('\n', start)) {
                    // The difference counts bytes without the line break. It equals the columns
                    // only while the output is plain ASCII; a letter stored in two bytes would
                    // count twice. A line of exactly 80 passes, and the message shows the line
                    // that is too wide.
                    EXPECT_LE(end - start, 80U) << options.name() << ": " << steps.substr(start, end - start);
                    start = end + 1;
                }
            }
        }
    }
}

} // namespace
} // namespace bogenlauf::testing
