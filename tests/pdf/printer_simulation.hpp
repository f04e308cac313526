// Printers simulated as rigid sheets in space, so that the imposed files and
// the test print are checked the way they will be printed, folded and read.
//
// A sheet is a rigid body with two faces; its pose in the printer is a
// rotation of its own axes (long edge, short edge, normal of face A) into the
// printer's axes (x across the feed, y along it, z up). The printer
// - takes the top sheet of the tray and prints the face that lies at the
//   bottom there, or the one on top;
// - draws A4 in short edge first (the sheet's long edge along the feed) or
//   long edge first, and puts the top of the landscape side on a fixed edge
//   of the feed: one of the sides for short edge first, the leading or the
//   trailing edge for long edge first;
// - lands each sheet on top of the ones before it, printed side down or
//   printed side up, turned over the rollers where its path turns it.
// Between two passes the user puts the stack back as the steps say, with the
// printed face up or down, turned over as a whole where it lies the other
// way; and so that, relative to the way it went in first, each sheet is
// turned around its short edge or its long edge: which edge goes in first
// is what the user controls. A duplex printer turns each sheet around its
// short or its long edge between its sides and lands it with the side
// printed first down or up.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "side_reading.hpp"

namespace bogenlauf::testing {

enum class edge { short_edge, long_edge };

struct printer {
    bool printing_side_on_top;
    bool short_edge_first;
    bool top_towards_plus; // the side's top on the right or on the leading edge
    bool lands_printed_side_up;
    edge turned_around; // the stack between the passes, or a duplex sheet between its sides

    [[nodiscard]] std::string name() const;
};

// Every combination of the above.
std::vector<printer> every_printer();

// The options of bogenlauf-pdf that describe the printer.
struct printer_options {
    bool duplex = false;
    bool paper_turned = false;        // -w
    bool second_sides_turned = false; // -r
    bool printed_side_up = false;     // --bedruckt-oben

    [[nodiscard]] std::vector<std::string> arguments() const;
    [[nodiscard]] std::string name() const;
    bool operator==(const printer_options& other) const = default;
};

// The options that fit the printer: what the user should end up with.
printer_options fitting_options(const printer& device, bool duplex);

// Every combination of options for one kind of printing.
std::vector<printer_options> every_option_set(bool duplex);

// One side of an output file as the printer gets it: the document pages on
// its halves and its lines of text.
struct printable_side {
    side_reading halves;
    std::vector<text_line> lines;
};

using printable_file = std::vector<printable_side>;

// The files that bogenlauf-pdf writes for the document with the options
// and `more`, as the printer gets them.
std::vector<printable_file> imposed_files(const std::string& prefix, const std::string& document,
                                          const std::vector<shown_page>& shown, const printer_options& options,
                                          const std::vector<std::string>& more = {});

// The test print's files for the options.
std::vector<printable_file> test_print_files(const std::string& prefix, const printer_options& options);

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
};

struct printed_line {
    std::vector<std::string> words;
    vector3 reading; // the way it runs, in the sheet's own axes
    vector3 top;     // where the tops of its letters point
    bool on_face_a;
};

struct physical_sheet {
    pose in_printer;
    std::vector<printed_page> pages;
    std::vector<printed_line> lines;
};

using physical_stack = std::vector<physical_sheet>; // front() lies at the bottom

// Prints the files on `sheets` blank sheets as the steps for the options say.
physical_stack print_as_the_steps_say(const printer& device, const printer_options& options,
                                      const std::vector<printable_file>& files, std::size_t sheets);

// The finished stack read as the steps say: turned over where they say so,
// taken from the top `sheets_per_signature` sheets at a time (0 for all),
// each signature folded on its own, its top sheet outermost, and read in
// turn, from the right with `right_to_left`. The pages in reading order, 0
// for a blank one; `all_upright` tells whether every page stands the same
// way up.
struct booklet_reading {
    std::vector<int> pages;
    bool all_upright = true;
};

booklet_reading read_booklet(const physical_stack& finished, const printer_options& options,
                             int sheets_per_signature, bool right_to_left);

// The finished test print read as its steps say: the options its upright
// text names, and whether it says they fit.
struct test_print_verdict {
    printer_options options;
    bool fits = false;
    std::string trouble; // why nothing could be read, or empty
};

test_print_verdict read_test_print(const physical_stack& finished, const printer_options& given);

} // namespace bogenlauf::testing
