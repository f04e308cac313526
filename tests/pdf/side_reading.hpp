// Reads one side of an imposed sheet: which document page each half shows,
// which way up, and whether it is fitted and centred as it should be. The
// words of the document's own pages tell how each page looks unimposed.
#pragma once

#include <string>
#include <vector>

#include "pdf_reader.hpp"

namespace bogenlauf::testing {

// Where the page's top points on the sheet as seen.
enum class turn { upright, top_right, upside_down, top_left };

struct half_reading {
    int page = 0; // the page number shown, 0 for a blank half
    turn orientation = turn::upright;
    bool placed = false; // scaled to fit the half, aspect ratio kept, centred
    double scale = 0;    // the page's size on the sheet by its size in the document
    point middle{0, 0};  // where the page's middle is on the sheet
    std::vector<std::string> stray_words; // words on the half that are no part of its page
};

struct side_reading {
    half_reading left;
    half_reading right;
};

side_reading read_side(const shown_page& side, const std::vector<shown_page>& document);

// A side of `columns` by `rows` cells, each read as a half is, row by row
// from the top left.
std::vector<half_reading> read_cells(const shown_page& side, const std::vector<shown_page>& document, int columns,
                                     int rows);

// Every side of an imposed file.
std::vector<side_reading> read_sides(const std::string& path, const std::vector<shown_page>& document);

// A line of text on a side: its words and which way it runs as seen. A line
// of one word, whose way cannot be told, is left out.
struct text_line {
    std::vector<std::string> words;
    turn orientation;
};

std::vector<text_line> lines_of(const shown_page& side);

// The page numbers on the halves of every side in turn, left before right as
// seen, 0 for a blank half.
std::vector<int> pages_shown(const std::string& path, const std::vector<shown_page>& document);

const char* turn_name(turn orientation);

} // namespace bogenlauf::testing
