// Printers simulated as rigid sheets in space, so that the imposed files and
// the test print are checked the way they will be printed, folded and read.
//
// A sheet is a rigid body with two faces; its pose in the printer is a
// rotation of its own axes (long edge, short edge, normal of face A) into the
// printer's axes (x across the feed, y along it, z up). The printer
// - takes the top sheet of the tray, or the bottom one, and prints the face
//   that lies at the bottom there, or the one on top;
// - draws A4 in short edge first (the sheet's long edge along the feed) or
//   long edge first, and puts the top of the landscape side on a fixed edge
//   of the feed: one of the sides for short edge first, the leading or the
//   trailing edge for long edge first;
// - lands each sheet on top of the ones before it, printed side down or
//   printed side up, turned over the rollers where its path turns it.
// A duplex printer turns each sheet around its short or its long edge
// between its sides and lands it with the side printed first down or up.
//
// The user does what the printed steps say, read from the program's
// standard output: marks the edge of the top sheet that goes in first,
// looks at the first pass where a test print asks to, puts the stack back
// into the tray with the printed side up or down as they say, turned over
// as a whole where it lies the other way, and folds it as they say. Which
// edge goes in first is what the user controls: either as the steps say for
// the printer's way of drawing, or out of habit always so that, relative to
// the way it went in first, each sheet is turned around its short edge, or
// around its long edge.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "side_reading.hpp"

namespace bogenlauf::testing {

enum class edge { short_edge, long_edge };

struct printer {
    bool printing_side_on_top;
    bool draws_bottom_sheet;
    bool short_edge_first;
    bool top_towards_plus; // the side's top on the right or on the leading edge
    bool lands_printed_side_up;
    edge duplex_turn; // a duplex sheet between its sides

    [[nodiscard]] std::string name() const;
};

// Every combination of the above that makes a difference: a duplex printer
// prints blank sheets only, so neither its tray's printing side nor the end
// it draws from counts; a single-sided one turns no sheet itself.
std::vector<printer> every_printer(bool duplex);

// How a user puts the first pass's stack back into the tray.
enum class habit { as_told, around_short_edge, around_long_edge };

// Every habit, or only doing as told where no stack goes back.
std::vector<habit> every_habit(bool duplex);

std::string habit_name(habit user);

// The options of bogenlauf-pdf that describe the printer.
struct printer_options {
    bool duplex = false;
    bool paper_turned = false;        // -w
    bool second_sides_turned = false; // -r
    bool printed_side_up = false;     // --bedruckt-oben
    bool bottom_sheet_first = false;  // --unten-zuerst

    [[nodiscard]] std::vector<std::string> arguments() const;
    [[nodiscard]] std::string name() const;
    bool operator==(const printer_options& other) const = default;
};

// Whether a booklet made with the options comes out right on the printer
// for a user with the habit: what the user should end up with. Doing as
// told, either -r fits, since the steps turn the stack as -r needs.
bool fits(const printer& device, habit user, const printer_options& options);

// Every combination of options for one kind of printing.
std::vector<printer_options> every_option_set(bool duplex);

// One side of an output file as the printer gets it: the document pages on
// its halves and its lines of text.
struct printable_side {
    side_reading halves;
    std::vector<text_line> lines;
    // A zine's side, or one of a sheet folded more than once, instead of
    // halves: its cells row by row, in columns.
    std::vector<half_reading> cells{};
    int columns = 0;
};

using printable_file = std::vector<printable_side>;

// What one run of bogenlauf-pdf gives to print: its files, as the printer
// gets them, and the steps it writes.
struct printing_run {
    std::vector<printable_file> files;
    std::string steps;
};

// The files that bogenlauf-pdf writes for the document with the options
// and `more`, their sides divided into the cells of the --falzung in `more`.
printing_run imposed_files(const std::string& prefix, const std::string& document,
                           const std::vector<shown_page>& shown, const printer_options& options,
                           const std::vector<std::string>& more = {});

// The zines that bogenlauf-pdf writes with --zine, the options and `more`:
// one file, each side read cell by cell.
printing_run imposed_zines(const std::string& prefix, const std::string& document,
                           const std::vector<shown_page>& shown, const printer_options& options,
                           const std::vector<std::string>& more = {});

// The test print for the options and `more`.
printing_run test_print_files(const std::string& prefix, const printer_options& options,
                              const std::vector<std::string>& more = {});

using vector3 = std::array<int, 3>;

struct pose {
    vector3 long_edge;
    vector3 short_edge;
    vector3 face_a;

    // A direction of the printer in the sheet's own axes, and back.
    [[nodiscard]] vector3 to_sheet(const vector3& v) const;
    [[nodiscard]] vector3 to_printer(const vector3& v) const;
};

// One document page printed on a sheet, in the sheet's own axes.
struct printed_page {
    int number;
    vector3 top;  // where the page's top edge points
    vector3 half; // from the fold towards the half it sits on
    bool on_face_a;
    vector3 place{}; // a cell's: from the side's middle to the cell's, in half cells
};

struct printed_line {
    std::vector<std::string> words;
    vector3 reading; // the way it runs, in the sheet's own axes
    vector3 top;     // where the tops of its letters point
    bool on_face_a;
};

// The pencil cross that the steps ask for, in the sheet's own axes: on the
// face that lay on top in the tray, at the edge that went in first.
struct pencil_cross {
    bool on_face_a;
    vector3 edge; // from the sheet's middle towards that edge
};

struct physical_sheet {
    pose in_printer;
    std::vector<printed_page> pages;
    std::vector<printed_line> lines;
    std::optional<pencil_cross> cross;
    int columns = 0; // the cells of each side where they are printed instead of halves
    int rows = 0;
};

using physical_stack = std::vector<physical_sheet>; // front() lies at the bottom

// The printed stack, or the options of the test print to make instead where
// the steps end the test after its first pass.
struct printing_outcome {
    physical_stack finished;
    std::optional<printer_options> test_again_with;
};

// Prints the run on `sheets` blank sheets as its steps say, made with the
// options, for a user with the habit.
printing_outcome print_as_the_steps_say(const printer& device, habit user, const printer_options& options,
                                        const printing_run& run, std::size_t sheets);

// The finished stack read as the steps say: laid as their last step says,
// the title page being the document page `title_page`, taken from the top `sheets_per_signature` sheets at a time (0 for all),
// each signature folded on its own, its top sheet outermost, and read in
// turn, from the right with `right_to_left`. The pages in reading order, 0
// for a blank one; `all_upright` tells whether every page stands the same
// way up.
//
// Where the steps fold each sheet more than once, the sheets are taken from
// the top one by one and folded as the steps' folds say, the half they name
// going behind, cut open where they say, and laid into signatures as they
// say (`sheets_per_signature` is not used then); the book must then hang
// together at its spine alone, on the left (or the right), every leaf held
// there, or `trouble` says what is wrong.
struct booklet_reading {
    std::vector<int> pages;
    bool all_upright = true;
    std::string trouble;
};

booklet_reading read_booklet(const physical_stack& finished, const std::string& steps, int title_page,
                             int sheets_per_signature, bool right_to_left);

// The finished test print read as its steps say: the options its upright
// text names, whether it says they fit, and what was in sight before the
// turn.
struct test_print_verdict {
    printer_options options;
    bool fits = false;
    std::string trouble;                // why nothing could be read, or empty
    bool verdict_in_sight = false;      // on the face on top, before the turn
    int upright_verdicts = 0;           // after the turn
};

// The finished stack of zines read as the steps say: laid as they say, the
// title page being the document page `title_page`, each sheet from the top
// laid printed side up with its first page upright, folded along the lines
// and cut where the steps say, its ends pushed together into four wings
// around the spine, and the wings laid together with the front page, in
// the cell the steps name, in front. Each zine must open on the reader's
// left, or on the right with `right_to_left`.
booklet_reading read_zines(const physical_stack& finished, const std::string& steps, int title_page,
                           bool right_to_left);

test_print_verdict read_test_print(const physical_stack& finished, const printer_options& given,
                                   const std::string& steps);

} // namespace bogenlauf::testing
