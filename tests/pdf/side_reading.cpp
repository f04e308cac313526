/*
 * Works out from the words on a printed sheet which page each part of it shows, how that page is
 * turned and scaled, and whether it is fitted and centred. The words whose centres lie in an area
 * are sorted into number, mark, label and the rest; the number selects the page of the original
 * document to compare with. The line from number to mark, measured on both, gives turn and scale,
 * and from these follows where the page's middle went. Halves and cells of a grid go through the
 * same reading and differ only in the area passed in. A separate reading groups a side's words
 * into lines and tells which way each line runs.
 */
#include "side_reading.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

#include "test_document.hpp"

namespace bogenlauf::testing {

namespace {

// Word boxes come from font metrics and are printed to a few decimals.
constexpr double position_tolerance = 1.0; // points
// This and the next are shares, not points: on a half 420 points wide, 0.002 allows 0.84 points.
// The aspect is measured on the box of a single word, where a small error weighs more, and so gets
// more room.
constexpr double fit_tolerance = 0.002;
constexpr double aspect_tolerance = 0.02;

// Upright comes first because `std::max_element` keeps the first of equals: where no turn agrees
// better than another, `turn_between` answers upright.
constexpr std::array every_turn = {turn::upright, turn::top_right, turn::upside_down, turn::top_left};

point operator-(const point& a, const point& b)
{
    return {a.x - b.x, a.y - b.y};
}

double length(const point& v)
{
    return std::hypot(v.x, v.y);
}

// Turns a direction on the page by `orientation`, y pointing down.
point turned(const point& v, turn orientation)
{
    // The turns are named for where the page's top goes. Up is {0, -1}; `top_right` makes it {1,
    // 0}, which points right, and `top_left` makes it {-1, 0}.
    switch (orientation) {
    case turn::top_right:
        return {-v.y, v.x};
    case turn::upside_down:
        return {-v.x, -v.y};
    case turn::top_left:
        return {v.y, -v.x};
    case turn::upright:
        break;
    }
    return v;
}

// True for the turns that exchange width and height.
bool sideways(turn orientation)
{
    return orientation == turn::top_right || orientation == turn::top_left;
}

// Accepts ASCII digits only and rejects the empty text, so `std::stoi` finds digits to convert in
// whatever passes. Comparing characters also avoids `std::isdigit`, which is undefined for the
// negative values that bytes of UTF-8 can have.
bool is_number(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The words of the page's number, its mark and the word before the number,
// found on one page.
struct page_words {
    // The pointers lead into the words of the page that was read and are good only as long as it
    // lives. Null means that the word was not found.
    const word* number = nullptr;
    const word* mark = nullptr;
    const word* label = nullptr;
    std::vector<std::string> others;
};

// The first word of each kind takes its place. A second one, such as another page's number on the
// same half, ends up in `others` and is so reported as stray.
page_words sort_words(const std::vector<const word*>& words)
{
    page_words sorted;
    for (const word* candidate : words) {
        const word** slot = is_number(candidate->text)   ? &sorted.number
                            : candidate->text == top_mark ? &sorted.mark
                            : candidate->text == "Seite"  ? &sorted.label
                                                          : nullptr;
        if (slot != nullptr && *slot == nullptr) {
            *slot = candidate;
        } else {
            sorted.others.push_back(candidate->text);
        }
    }
    return sorted;
}

page_words words_of(const shown_page& page)
{
    std::vector<const word*> all;
    for (const word& each : page.words) {
        all.push_back(&each);
    }
    return sort_words(all);
}

// Picks the quarter turn that brings `original` closest to the direction of `shown`, by the
// largest dot product; lengths do not matter. For {0, -100} against {50, 2}, upright gives -200
// and `top_right` 5000, so slight slants do no harm.
turn turn_between(const point& original, const point& shown)
{
    auto agreement = [&](turn orientation) {
        const point candidate = turned(original, orientation);
        return candidate.x * shown.x + candidate.y * shown.y;
    };
    return *std::max_element(every_turn.begin(), every_turn.end(),
                             [&](turn a, turn b) { return agreement(a) < agreement(b); });
}

bool near(double value, double wanted, double tolerance)
{
    return std::abs(value - wanted) <= tolerance;
}

// The part of a side that one page may fill, in points: half a side or a cell of a grid. Leaving
// out `top` makes it begin at the upper edge.
struct half_area {
    double left;
    double width;
    double height;
    double top = 0; // from the top of the side
};

// Fitted: as large as the half allows in one direction, within it in the
// other; centred: the page's middle on the half's middle; aspect kept: the
// label word is scaled alike along and across.
bool placed_in(const half_area& half, const shown_page& original, const page_words& in, const page_words& out,
               turn orientation, double scale, const point& middle_out)
{
    const bool centred = near(middle_out.x, half.left + half.width / 2, position_tolerance) &&
                         near(middle_out.y, half.top + half.height / 2, position_tolerance);

    const bool across = sideways(orientation);
    // A page turned sideways fills the width with its height. The larger of the two shares must be
    // 1: upright A4, 595 by 842, at scale 0.707 measures about 421 by 595 and fills such a half
    // both ways. A share above 1 would stick out, and both below 1 would waste room.
    const double shown_width = scale * (across ? original.height : original.width);
    const double shown_height = scale * (across ? original.width : original.height);
    const bool fitted = near(std::max(shown_width / half.width, shown_height / half.height), 1, fit_tolerance);

    const box& label_in = in.label->bounds;
    const box& label_out = out.label->bounds;
    // `scale` comes from the distance between two words, so a page stretched in one direction only
    // shows here, where the label's sides are each compared with it.
    const double along = label_out.width() / (across ? label_in.height() : label_in.width());
    const double crosswise = label_out.height() / (across ? label_in.width() : label_in.height());
    const bool aspect_kept = near(along / scale, 1, aspect_tolerance) && near(crosswise / scale, 1, aspect_tolerance);
    return centred && fitted && aspect_kept;
}

half_reading read_half(const shown_page& side, const half_area& half, const std::vector<shown_page>& document)
{
    std::vector<const word*> on_half;
    for (const word& each : side.words) {
        const point centre = each.bounds.centre();
        // Left and top edges belong to the area, right and bottom ones do not, so a word centred
        // exactly on the fold counts for the right half alone.
        if (centre.x >= half.left && centre.x < half.left + half.width && centre.y >= half.top &&
            centre.y < half.top + half.height) {
            on_half.push_back(&each);
        }
    }
    page_words out = sort_words(on_half);
    half_reading reading;
    reading.stray_words = out.others;
    // Without a number no page can be named, so a mark or label found alone is stray as well. An
    // empty half returns with no stray words.
    if (out.number == nullptr) {
        for (const word* part : {out.mark, out.label}) {
            if (part != nullptr) {
                reading.stray_words.push_back(part->text);
            }
        }
        return reading;
    }
    reading.page = std::stoi(out.number->text);
    // The number is kept as read, but without a matching original page, a mark and a label there
    // is nothing to measure.
    if (reading.page < 1 || static_cast<std::size_t>(reading.page) > document.size() || out.mark == nullptr ||
        out.label == nullptr) {
        return reading;
    }
    const shown_page& original = document[static_cast<std::size_t>(reading.page - 1)];
    const page_words in = words_of(original);
    // This concerns the document compared against, not the sheet, so it stops the reading instead
    // of becoming part of the result.
    if (in.number == nullptr || in.mark == nullptr || in.label == nullptr) {
        throw std::runtime_error("the document's page " + std::to_string(reading.page) + " lacks its words");
    }
    const point mark_in = in.mark->bounds.centre() - in.number->bounds.centre();
    const point mark_out = out.mark->bounds.centre() - out.number->bounds.centre();
    reading.orientation = turn_between(mark_in, mark_out);
    // Number and mark 200 points apart in the document and 141.4 on the sheet give 0.707. Their
    // centres must differ in the document, or this would divide by zero.
    reading.scale = length(mark_out) / length(mark_in);
    // From its number, where the middle of the page went.
    const point middle_offset = turned(point{original.width / 2, original.height / 2} - in.number->bounds.centre(),
                                       reading.orientation);
    // With an offset of {197.5, 321}, `top_right` and a scale of 0.5, the middle lies {-160.5,
    // 98.75} from the number; a number at {300, 100} puts it at {139.5, 198.75}.
    const point number_out = out.number->bounds.centre();
    reading.middle = {number_out.x + reading.scale * middle_offset.x, number_out.y + reading.scale * middle_offset.y};
    reading.placed = placed_in(half, original, in, out, reading.orientation, reading.scale, reading.middle);
    return reading;
}

} // namespace

side_reading read_side(const shown_page& side, const std::vector<shown_page>& document)
{
    const double half_width = side.width / 2;
    return {read_half(side, {0, half_width, side.height}, document),
            read_half(side, {half_width, half_width, side.height}, document)};
}

// Goes row by row from the top left, so the cell at a row and column, both counted from 0, is at
// row * columns + column.
std::vector<half_reading> read_cells(const shown_page& side, const std::vector<shown_page>& document, int columns,
                                     int rows)
{
    const double width = side.width / columns;
    const double height = side.height / rows;
    std::vector<half_reading> cells;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            cells.push_back(read_half(side, {column * width, width, height, row * height}, document));
        }
    }
    return cells;
}

std::vector<side_reading> read_sides(const std::string& path, const std::vector<shown_page>& document)
{
    std::vector<side_reading> sides;
    for (const shown_page& side : read_pdf(path)) {
        sides.push_back(read_side(side, document));
    }
    return sides;
}

// Lists left before right, side after side: sides showing 4 and 1, then 2 and 3, give 4, 1, 2, 3.
std::vector<int> pages_shown(const std::string& path, const std::vector<shown_page>& document)
{
    std::vector<int> pages;
    for (const side_reading& side : read_sides(path, document)) {
        pages.insert(pages.end(), {side.left.page, side.right.page});
    }
    return pages;
}

std::vector<text_line> lines_of(const shown_page& side)
{
    // The map puts the lines in the order of their numbers while the words within each keep the
    // order in which they were read.
    std::map<int, std::vector<const word*>> by_line;
    for (const word& each : side.words) {
        by_line[each.line].push_back(&each);
    }
    std::vector<text_line> lines;
    for (const auto& [line, words] : by_line) {
        // A single word has no step to a next one, so its direction cannot be told and the line is
        // left out.
        if (words.size() < 2) {
            continue;
        }
        // Words come in reading order: the step from one to the next is the
        // way the line runs.
        const point step = words[1]->bounds.centre() - words[0]->bounds.centre();
        // Unturned text runs along {1, 0}. A step straight down, {0, 1}, is that direction after
        // `top_right`.
        text_line read{{}, turn_between({1, 0}, step)};
        for (const word* each : words) {
            read.words.push_back(each->text);
        }
        lines.push_back(read);
    }
    return lines;
}

const char* turn_name(turn orientation)
{
    switch (orientation) {
    case turn::top_right:
        return "top right";
    case turn::upside_down:
        return "upside down";
    case turn::top_left:
        return "top left";
    case turn::upright:
        break;
    }
    return "upright";
}

} // namespace bogenlauf::testing
