#include "printer_simulation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <utility>

#include "folded_booklet.hpp"
#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"

namespace bogenlauf::testing {

namespace {

vector3 operator-(const vector3& v)
{
    return {-v[0], -v[1], -v[2]};
}

vector3 operator*(int factor, const vector3& v)
{
    return {factor * v[0], factor * v[1], factor * v[2]};
}

vector3 cross(const vector3& a, const vector3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

int dot(const vector3& a, const vector3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

constexpr vector3 across_feed{1, 0, 0};
constexpr vector3 along_feed{0, 1, 0};
constexpr vector3 up{0, 0, 1};

// Turning by 180 degrees around an axis through the sheet.
vector3 turned_around(const vector3& v, const vector3& axis)
{
    const vector3 along = 2 * dot(v, axis) * axis;
    return {along[0] - v[0], along[1] - v[1], along[2] - v[2]};
}

pose turned_around(const pose& sheet_pose, const vector3& axis)
{
    return {turned_around(sheet_pose.long_edge, axis), turned_around(sheet_pose.short_edge, axis),
            turned_around(sheet_pose.face_a, axis)};
}

pose turned_around_edge(const pose& sheet_pose, edge around)
{
    return turned_around(sheet_pose, around == edge::short_edge ? sheet_pose.short_edge : sheet_pose.long_edge);
}

pose tray_pose(const printer& device)
{
    return device.short_edge_first ? pose{along_feed, across_feed, up} : pose{across_feed, along_feed, up};
}

vector3 top_of_side(const printer& device)
{
    const vector3 top = device.short_edge_first ? across_feed : along_feed;
    return device.top_towards_plus ? top : -top;
}

vector3 towards_head(const printer& device)
{
    return device.printing_side_on_top ? up : -up;
}

// The face's outward normal in the printer.
vector3 normal_of(const pose& sheet_pose, bool face_a)
{
    return face_a ? sheet_pose.face_a : -sheet_pose.face_a;
}

// Draws one side onto the face towards the print head; tells whether that
// is face A.
bool print_side(const printer& device, physical_sheet& sheet, const printable_side& side)
{
    const vector3 head = towards_head(device);
    const vector3 top = top_of_side(device);
    const vector3 right = cross(top, head); // as seen from the head
    const bool on_face_a = dot(sheet.in_printer.face_a, head) > 0;
    for (const auto& [half, towards] : {std::pair{side.halves.left, -right}, std::pair{side.halves.right, right}}) {
        if (half.page == 0) {
            continue;
        }
        EXPECT_TRUE(half.orientation == turn::upright || half.orientation == turn::upside_down)
            << "page " << half.page << " stands sideways on its side";
        const vector3 page_top = half.orientation == turn::upright ? top : -top;
        sheet.pages.push_back(
            {half.page, sheet.in_printer.to_sheet(page_top), sheet.in_printer.to_sheet(towards), on_face_a});
    }
    if (!side.cells.empty()) {
        sheet.columns = side.columns;
        sheet.rows = static_cast<int>(side.cells.size()) / side.columns;
    }
    for (std::size_t at = 0; at < side.cells.size(); ++at) {
        const half_reading& cell = side.cells[at];
        if (cell.page == 0) {
            continue;
        }
        const auto columns = static_cast<std::size_t>(side.columns);
        const int rows = static_cast<int>(side.cells.size() / columns);
        const int across = 2 * static_cast<int>(at % columns) - (side.columns - 1);
        const int down = 2 * static_cast<int>(at / columns) - (rows - 1);
        const vector3 place{across * right[0] - down * top[0], across * right[1] - down * top[1],
                            across * right[2] - down * top[2]};
        const vector3 page_top = cell.orientation == turn::upright       ? top
                                 : cell.orientation == turn::upside_down ? -top
                                 : cell.orientation == turn::top_right   ? right
                                                                         : -right;
        sheet.pages.push_back({cell.page, sheet.in_printer.to_sheet(page_top), {}, on_face_a,
                               sheet.in_printer.to_sheet(place)});
    }
    for (const text_line& line : side.lines) {
        if (line.orientation == turn::upright || line.orientation == turn::upside_down) {
            const int way = line.orientation == turn::upright ? 1 : -1;
            sheet.lines.push_back({line.words, sheet.in_printer.to_sheet(way * right),
                                   sheet.in_printer.to_sheet(way * top), on_face_a});
        }
    }
    return on_face_a;
}

// The sheet after it landed with the face that was printed on it last
// (`face_a` or not) up or down, turned over the rollers where its path
// turns it.
pose landed(const pose& printed, bool face_a, bool face_up)
{
    const bool is_up = dot(normal_of(printed, face_a), up) > 0;
    return is_up == face_up ? printed : turned_around(printed, across_feed);
}

// The top sheet of the tray, or the bottom one where the printer draws that.
physical_sheet drawn(const printer& device, physical_stack& tray)
{
    const auto at = device.draws_bottom_sheet ? tray.begin() : tray.end() - 1;
    physical_sheet sheet = *at;
    tray.erase(at);
    return sheet;
}

physical_stack print_pass(const printer& device, const printable_file& sides, physical_stack tray)
{
    physical_stack output;
    for (const printable_side& side : sides) {
        EXPECT_FALSE(tray.empty()) << "more sides than sheets";
        if (tray.empty()) {
            break;
        }
        physical_sheet sheet = drawn(device, tray);
        const bool face_a = print_side(device, sheet, side);
        sheet.in_printer = landed(sheet.in_printer, face_a, device.lands_printed_side_up);
        output.push_back(sheet);
    }
    return output;
}

// The face that the first pass printed.
bool printed_on_face_a(const physical_sheet& sheet)
{
    return sheet.pages.empty() ? sheet.lines.empty() || sheet.lines.front().on_face_a : sheet.pages.front().on_face_a;
}

bool printed_side_lies_up(const physical_sheet& sheet)
{
    return dot(normal_of(sheet.in_printer, printed_on_face_a(sheet)), up) > 0;
}

// A sheet of the pass that shows how all of them lie: the first with
// anything printed on it, as a user sees past the sheets left blank.
const physical_sheet& showing_the_printed_side(const physical_stack& printed)
{
    const auto shown = std::find_if(printed.begin(), printed.end(), [](const physical_sheet& sheet) {
        return !sheet.pages.empty() || !sheet.lines.empty();
    });
    return shown == printed.end() ? printed.front() : *shown;
}

// What the steps say, as a user reads them: the words of the text with
// its lines run together.
class steps_as_read {
public:
    explicit steps_as_read(const std::string& steps)
    {
        for (const char letter : steps) {
            const bool space = letter == ' ' || letter == '\n';
            if (!space || (!text_.empty() && text_.back() != ' ')) {
                text_ += space ? ' ' : letter;
            }
        }
    }

    [[nodiscard]] bool say(const std::string& words) const { return text_.find(words) != std::string::npos; }

    // The parts of the first passage that the pattern matches, or none.
    [[nodiscard]] std::optional<std::smatch> find(const std::regex& pattern) const
    {
        std::smatch found;
        if (!std::regex_search(text_, found, pattern)) {
            return std::nullopt;
        }
        return found;
    }

    [[nodiscard]] const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Where the stack must be in the tray for the second pass.
struct stack_back {
    bool printed_side_up;
    bool marked_edge_first; // on this printer
};

std::optional<stack_back> stated_stack_back(const steps_as_read& steps, const printer& device)
{
    static const std::regex pattern(
        R"(Papiermagazin legen: die bedruckte Seite (oben|unten) \(liegt er schon so, ihn nicht wenden\); die )"
        R"(Kante mit dem Kreuz geht (zuerst|zuletzt) hinein, wenn der Drucker die kurze Kante zuerst einzieht, )"
        R"(sonst (zuerst|zuletzt)\.)");
    const std::optional<std::smatch> found = steps.find(pattern);
    if (!found) {
        return std::nullopt;
    }
    return stack_back{(*found)[1] == "oben", (device.short_edge_first ? (*found)[2] : (*found)[3]) == "zuerst"};
}

// The options that the first pass of a test print shows, where they are
// not those it was made with: "Den Testdruck gleich mit -w wiederholen, wenn
// das Kreuz auf der bedruckten Seite steht, und ohne --bedruckt-oben, wenn
// die bedruckte Seite unten liegt."
std::optional<printer_options> stated_test_again(const steps_as_read& steps, const physical_stack& printed,
                                                 const printer_options& given)
{
    static const std::regex pattern(
        R"(Den Testdruck gleich (mit|ohne) (\S+) wiederholen, wenn ([^,.]+), und (mit|ohne) (\S+), wenn ([^,.]+)\.)");
    const std::optional<std::smatch> found = steps.find(pattern);
    if (!found) {
        return std::nullopt;
    }
    const auto marked = std::find_if(printed.begin(), printed.end(),
                                     [](const physical_sheet& sheet) { return sheet.cross.has_value(); });
    EXPECT_NE(marked, printed.end()) << "no sheet carries the cross";
    if (marked == printed.end()) {
        return std::nullopt;
    }
    const bool cross_on_printed_side = marked->cross->on_face_a == printed_on_face_a(*marked);
    const auto holds = [&](const std::string& condition) {
        if (condition == "das Kreuz auf der bedruckten Seite steht" || condition == "das Kreuz auf der leeren Seite steht") {
            return cross_on_printed_side == (condition.find("bedruckten") != std::string::npos);
        }
        EXPECT_TRUE(condition == "die bedruckte Seite oben liegt" || condition == "die bedruckte Seite unten liegt")
            << "cannot see whether " << condition;
        return printed_side_lies_up(*marked) == (condition.find("oben") != std::string::npos);
    };
    printer_options next = given;
    bool again = false;
    for (const std::size_t at : {1U, 4U}) {
        if (!holds((*found)[at + 2])) {
            continue;
        }
        const bool with = (*found)[at] == "mit";
        const std::string option = (*found)[at + 1];
        EXPECT_TRUE(option == "-w" || option == "--bedruckt-oben") << "the steps name " << option;
        (option == "-w" ? next.paper_turned : next.printed_side_up) = with;
        again = true;
    }
    return again ? std::optional<printer_options>(next) : std::nullopt;
}

// Puts the first pass's stack back into the tray with the printed face up
// or down: turned over as a whole where it lies the other way, which
// reverses its order. In the tray a sheet lies in one of four poses: as it
// went in first, turned in its plane, or turned over around either edge.
// The two with the printed face as wanted differ in which edge goes in
// first: the marked one, as the steps say, or out of habit the one that a
// turn around the short edge brings first, relative to the way it went in
// (the other short edge for a printer that draws the short edge first, the
// same long edge otherwise), or around the long edge.
physical_stack put_back(const printer& device, habit user, physical_stack printed, const stack_back& wanted)
{
    if (printed.empty()) {
        return printed;
    }
    if (printed_side_lies_up(showing_the_printed_side(printed)) != wanted.printed_side_up) {
        std::reverse(printed.begin(), printed.end());
    }
    const bool face_a = printed_on_face_a(showing_the_printed_side(printed));
    const pose first = tray_pose(device);
    const vector3 first_edge = first.to_sheet(along_feed);
    const bool marked_first = user == habit::as_told
                                  ? wanted.marked_edge_first
                                  : (user == habit::around_short_edge) != device.short_edge_first;
    const std::array candidates = {first, turned_around(first, up), turned_around_edge(first, edge::short_edge),
                                   turned_around_edge(first, edge::long_edge)};
    const auto* chosen = std::find_if(candidates.begin(), candidates.end(), [&](const pose& candidate) {
        return (dot(normal_of(candidate, face_a), up) > 0) == wanted.printed_side_up &&
               (candidate.to_sheet(along_feed) == first_edge) == marked_first;
    });
    for (physical_sheet& sheet : printed) {
        sheet.in_printer = *chosen;
    }
    return printed;
}

physical_stack print_duplex(const printer& device, const printable_file& sides)
{
    physical_stack output;
    for (std::size_t i = 0; i + 1 < sides.size(); i += 2) {
        physical_sheet sheet{tray_pose(device), {}, {}, {}};
        const bool first_on_face_a = print_side(device, sheet, sides[i]);
        sheet.in_printer = turned_around_edge(sheet.in_printer, device.duplex_turn);
        print_side(device, sheet, sides[i + 1]);
        sheet.in_printer = landed(sheet.in_printer, first_on_face_a, device.lands_printed_side_up);
        output.push_back(sheet);
    }
    return output;
}

// Whether the face of the sheet on the side `face_up` of the stack is face A.
bool face_a_is(const physical_sheet& sheet, bool face_up)
{
    return (dot(sheet.in_printer.face_a, up) > 0) == face_up;
}

// Reads the stack as it lies. Every page must stand the same way up as the
// first; then each face's halves, as seen from above or from below, give
// its left and right page.
stack as_read(const physical_stack& printed, bool& all_upright)
{
    all_upright = true;
    std::optional<vector3> booklet_top;
    stack read;
    for (const physical_sheet& sheet : printed) {
        pages top_face{0, 0};
        pages bottom_face{0, 0};
        for (const printed_page& page : sheet.pages) {
            const vector3 top = sheet.in_printer.to_printer(page.top);
            booklet_top = booklet_top.value_or(top);
            all_upright = all_upright && top == *booklet_top;
            const bool face_up = face_a_is(sheet, true) == page.on_face_a;
            const vector3 right_as_seen = cross(*booklet_top, face_up ? up : -up);
            const bool on_right = sheet.in_printer.to_printer(page.half) == right_as_seen;
            pages& face = face_up ? top_face : bottom_face;
            (on_right ? face.right : face.left) = page.number;
        }
        read.push_back({top_face, bottom_face});
    }
    return read;
}

stack turned_over(stack sheets)
{
    std::reverse(sheets.begin(), sheets.end());
    for (sheet& each : sheets) {
        std::swap(each.up, each.down);
    }
    return sheets;
}

// A booklet read from the right has each left page on the right.
stack mirrored(stack sheets)
{
    for (sheet& each : sheets) {
        for (std::optional<pages>* face : {&each.up, &each.down}) {
            if (face->has_value()) {
                std::swap((*face)->left, (*face)->right);
            }
        }
    }
    return sheets;
}

// A stack, its top sheet last, cut through between the pages of each side
// and the half the steps name laid on the other: each half sheet a leaf,
// its upper face before its lower one, which shows it the other way round.
std::vector<int> cut_and_stacked(const stack& sheets, bool right_half_on_top)
{
    std::vector<int> order;
    for (const bool first_half : {true, false}) {
        const bool right = first_half == right_half_on_top;
        for (auto sheet = sheets.rbegin(); sheet != sheets.rend(); ++sheet) {
            const pages upper = sheet->up.value_or(pages{0, 0});
            const pages lower = sheet->down.value_or(pages{0, 0});
            order.push_back(right ? upper.right : upper.left);
            order.push_back(right ? lower.left : lower.right);
        }
    }
    return order;
}

bool shows(const std::optional<pages>& face, int page)
{
    return face && (face->left == page || face->right == page);
}

std::optional<bool> option_named(const std::string& option, const std::vector<std::string>& words)
{
    if (words.size() < 2 || words[1] != option) {
        return std::nullopt;
    }
    if (words[0] == "mit" || words[0] == "ohne") {
        return words[0] == "mit";
    }
    return std::nullopt;
}

bool is_verdict(const std::vector<std::string>& words)
{
    return words == std::vector<std::string>{"ALLES", "PASST"} || words == std::vector<std::string>{"PASST", "NICHT"};
}

// A line of the verdict: its first line, or one that names an option.
bool is_part_of_a_verdict(const std::vector<std::string>& words)
{
    return is_verdict(words) ||
           (words.size() >= 2 && (words[0] == "mit" || words[0] == "ohne") && words[1].rfind('-', 0) == 0);
}

// The options of the upright lines "mit -w", "ohne -r statt mit", ...
test_print_verdict verdict_of(const std::vector<const printed_line*>& lines, const printer_options& given)
{
    test_print_verdict verdict{given, false, "no verdict stands upright on the face brought up", false, 0};
    for (const printed_line* line : lines) {
        const std::vector<std::string>& words = line->words;
        if (is_verdict(words)) {
            verdict.fits = words[0] == "ALLES";
            verdict.trouble.clear();
            ++verdict.upright_verdicts;
        }
        for (const auto& [option, value] : {std::pair{"-w", &verdict.options.paper_turned},
                                           std::pair{"-r", &verdict.options.second_sides_turned},
                                           std::pair{"--bedruckt-oben", &verdict.options.printed_side_up},
                                           std::pair{"--unten-zuerst", &verdict.options.bottom_sheet_first}}) {
            if (const std::optional<bool> named = option_named(option, words)) {
                *value = *named;
            }
        }
    }
    return verdict;
}

// A line as the printer holds it: where it runs and where its top points.
struct line_in_space {
    const printed_line* line;
    vector3 reading;
    vector3 top;
};

// The lines on the face of the sheet that looks up, or down.
std::vector<line_in_space> lines_facing(const physical_sheet& sheet, bool face_up)
{
    std::vector<line_in_space> lines;
    for (const printed_line& line : sheet.lines) {
        if (line.on_face_a == face_a_is(sheet, face_up)) {
            lines.push_back({&line, sheet.in_printer.to_printer(line.reading), sheet.in_printer.to_printer(line.top)});
        }
    }
    return lines;
}

// A sheet folded more than once, on the table: x to the right and y
// towards the top of the title page as it lies upright, z up.

// One fold as the steps name it: "Falz 2: waagerecht durch die Mitte, die
// obere Haelfte nach hinten".
struct stated_fold {
    bool vertical;
    bool lower_half_behind; // the left half, or the bottom one
};

struct stated_folding {
    std::vector<stated_fold> folds;
    std::vector<vector3> cut_edges; // outwards from the folded sheet, on the table
    // The sheets of each signature, from the top; none where the steps say
    // every folded sheet is one.
    std::vector<int> signature_sheets;
    bool one_sheet_each = false;
};

std::optional<stated_folding> stated_folding_of(const steps_as_read& steps)
{
    static const std::regex fold_pattern(
        R"(Falz (\d+): (senkrecht|waagerecht) durch die Mitte, die (linke|rechte|obere|untere) H(?:ae|ä)lfte nach hinten)");
    stated_folding stated;
    const std::string& text = steps.text();
    for (auto match = std::sregex_iterator(text.begin(), text.end(), fold_pattern); match != std::sregex_iterator();
         ++match) {
        const std::string half = (*match)[3];
        stated.folds.push_back({(*match)[2] == "senkrecht", half == "linke" || half == "untere"});
    }
    if (stated.folds.empty()) {
        return std::nullopt;
    }
    static const std::regex cut_pattern(R"(Den gefalteten Bogen (.*?) aufschneiden)");
    if (const std::optional<std::smatch> cut = steps.find(cut_pattern)) {
        const std::string edges = (*cut)[1];
        for (const auto& [word, edge] : {std::pair{"(oben)", vector3{0, 1, 0}}, std::pair{"(unten)", vector3{0, -1, 0}},
                                         std::pair{"(links)", vector3{-1, 0, 0}},
                                         std::pair{"(rechts)", vector3{1, 0, 0}}}) {
            if (edges.find(word) != std::string::npos) {
                stated.cut_edges.push_back(edge);
            }
        }
    }
    stated.one_sheet_each = steps.say("Jeder gefaltete Bogen ist eine Lage");
    static const std::regex signature_pattern(R"(Lage \d+: Bogen (\d+)(?: bis (\d+))?,)");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), signature_pattern);
         match != std::sregex_iterator(); ++match) {
        const int first = std::stoi((*match)[1]);
        const int last = (*match)[2].matched ? std::stoi((*match)[2]) : first;
        stated.signature_sheets.push_back(last - first + 1);
    }
    return stated;
}

// A leaf of a folded sheet: one cell with its two faces.
struct leaf {
    double x;
    double y;
    int layer = 0; // from the top
    int page_up = 0;
    int page_down = 0;
    vector3 top_up{};   // the tops of its pages on the table
    vector3 top_down{};
};

// Where two cells of the sheet hang together until cut.
struct joint {
    std::size_t one;
    std::size_t other;
    double x;
    double y;
};

struct folded_sheet_on_table {
    std::vector<leaf> leaves; // from the top, once folded
    std::vector<joint> joints;
};

double along(const std::array<double, 2>& at, const pose& sheet_pose, const vector3& direction)
{
    return at[0] * dot(sheet_pose.long_edge, direction) + at[1] * dot(sheet_pose.short_edge, direction);
}

// The sheet as it lies on the table, its cells and their pages; `right` and
// `towards_top` are the table's x and y in the printer's axes.
folded_sheet_on_table laid_on_table(const physical_sheet& sheet, const vector3& right, const vector3& towards_top)
{
    folded_sheet_on_table laid;
    const auto cell_at = [&](int column, int row) {
        return std::array<double, 2>{(column + 0.5) / sheet.columns - 0.5, (row + 0.5) / sheet.rows - 0.5};
    };
    for (int row = 0; row < sheet.rows; ++row) {
        for (int column = 0; column < sheet.columns; ++column) {
            const std::array<double, 2> at = cell_at(column, row);
            leaf cell{along(at, sheet.in_printer, right), along(at, sheet.in_printer, towards_top)};
            for (const printed_page& page : sheet.pages) {
                // Its place is in half cells along the long edge and the short one.
                if (page.place[0] != 2 * column + 1 - sheet.columns || page.place[1] != 2 * row + 1 - sheet.rows) {
                    continue;
                }
                const vector3 top = sheet.in_printer.to_printer(page.top);
                const vector3 on_table{dot(top, right), dot(top, towards_top), 0};
                const bool face_up = dot(normal_of(sheet.in_printer, page.on_face_a), up) > 0;
                (face_up ? cell.page_up : cell.page_down) = page.number;
                (face_up ? cell.top_up : cell.top_down) = on_table;
            }
            laid.leaves.push_back(cell);
        }
    }
    const auto index = [&](int column, int row) { return static_cast<std::size_t>(row * sheet.columns + column); };
    for (int row = 0; row < sheet.rows; ++row) {
        for (int column = 0; column < sheet.columns; ++column) {
            for (const auto& [next_column, next_row] : {std::pair{column + 1, row}, std::pair{column, row + 1}}) {
                if (next_column < sheet.columns && next_row < sheet.rows) {
                    const leaf& one = laid.leaves[index(column, row)];
                    const leaf& other = laid.leaves[index(next_column, next_row)];
                    laid.joints.push_back({index(column, row), index(next_column, next_row), (one.x + other.x) / 2,
                                           (one.y + other.y) / 2});
                }
            }
        }
    }
    return laid;
}

// Folds the sheet through the middle of what lies on the table, the half
// named going behind: turned over around the line, under the other half.
void fold_on_table(folded_sheet_on_table& sheet, const stated_fold& folded)
{
    const auto coordinate = [&](auto& thing) -> double& { return folded.vertical ? thing.x : thing.y; };
    double lowest = 1;
    double highest = -1;
    int layers = 0;
    for (leaf& cell : sheet.leaves) {
        lowest = std::min(lowest, coordinate(cell));
        highest = std::max(highest, coordinate(cell));
        layers = std::max(layers, cell.layer + 1);
    }
    const double middle = (lowest + highest) / 2;
    const auto behind = [&](double at) { return folded.lower_half_behind ? at < middle - 1e-9 : at > middle + 1e-9; };
    const auto turned = [&](const vector3& top) {
        return folded.vertical ? vector3{-top[0], top[1], 0} : vector3{top[0], -top[1], 0};
    };
    for (leaf& cell : sheet.leaves) {
        if (behind(coordinate(cell))) {
            coordinate(cell) = 2 * middle - coordinate(cell);
            cell.layer = 2 * layers - 1 - cell.layer;
            std::swap(cell.page_up, cell.page_down);
            std::swap(cell.top_up, cell.top_down);
            cell.top_up = turned(cell.top_up);
            cell.top_down = turned(cell.top_down);
        }
    }
    for (joint& held : sheet.joints) {
        if (behind(coordinate(held))) {
            coordinate(held) = 2 * middle - coordinate(held);
        }
    }
}

// The edge of the folded sheet where a joint lies, outwards.
vector3 edge_of(const folded_sheet_on_table& sheet, const joint& held)
{
    const leaf& any = sheet.leaves.front();
    const double dx = held.x - any.x;
    const double dy = held.y - any.y;
    return std::abs(dx) > std::abs(dy) ? vector3{dx > 0 ? 1 : -1, 0, 0} : vector3{0, dy > 0 ? 1 : -1, 0};
}

// The leaves of one folded sheet from the top, cut where the steps say;
// `trouble` says where it does not hang together at its spine alone.
std::vector<leaf> folded_and_cut(folded_sheet_on_table sheet, const stated_folding& stated, const vector3& spine,
                                 std::string& trouble)
{
    for (const stated_fold& folded : stated.folds) {
        fold_on_table(sheet, folded);
    }
    if (std::any_of(sheet.leaves.begin(), sheet.leaves.end(), [&](const leaf& cell) {
            return std::abs(cell.x - sheet.leaves.front().x) > 1e-9 || std::abs(cell.y - sheet.leaves.front().y) > 1e-9;
        })) {
        trouble = "the folds leave part of the sheet unfolded";
    }
    std::vector<int> held_at_spine(sheet.leaves.size(), 0);
    for (const joint& held : sheet.joints) {
        const vector3 edge = edge_of(sheet, held);
        if (std::find(stated.cut_edges.begin(), stated.cut_edges.end(), edge) != stated.cut_edges.end()) {
            continue;
        }
        if (edge != spine) {
            trouble = "leaves hang together at an edge that is not cut";
        }
        ++held_at_spine[held.one];
        ++held_at_spine[held.other];
    }
    if (std::any_of(held_at_spine.begin(), held_at_spine.end(), [](int joints) { return joints != 1; })) {
        trouble = trouble.empty() ? "a leaf is not held at the spine by one fold" : trouble;
    }
    std::sort(sheet.leaves.begin(), sheet.leaves.end(),
              [](const leaf& one, const leaf& other) { return one.layer < other.layer; });
    return sheet.leaves;
}

// The folded sheets of a signature laid inside one another, the first
// outermost.
std::vector<leaf> nested(const std::vector<std::vector<leaf>>& sheets)
{
    std::vector<leaf> inside;
    for (auto sheet = sheets.rbegin(); sheet != sheets.rend(); ++sheet) {
        const auto half = sheet->begin() + static_cast<std::ptrdiff_t>(sheet->size() / 2);
        std::vector<leaf> around(sheet->begin(), half);
        around.insert(around.end(), inside.begin(), inside.end());
        around.insert(around.end(), half, sheet->end());
        inside = around;
    }
    return inside;
}

booklet_reading read_folded_sheets(physical_stack finished, const steps_as_read& steps, const stated_folding& stated,
                                   int title_page, bool right_to_left)
{
    booklet_reading reading;
    const auto face_shows = [](const physical_sheet& sheet, bool face_up, int page) {
        return std::any_of(sheet.pages.begin(), sheet.pages.end(), [&](const printed_page& printed) {
            return printed.number == page && face_a_is(sheet, face_up) == printed.on_face_a;
        });
    };
    if (finished.empty()) {
        return {{}, false, "no sheets"};
    }
    // Laid so that the title page lies on top, where the steps say so.
    if (steps.say("so hinlegen, dass die Titelseite oben liegt") && face_shows(finished.front(), false, title_page)) {
        std::reverse(finished.begin(), finished.end());
        for (physical_sheet& sheet : finished) {
            sheet.in_printer = turned_around(sheet.in_printer, across_feed);
        }
    }
    // Turned in its plane so that the title page stands upright.
    const physical_sheet& top_sheet = finished.back();
    const auto title = std::find_if(top_sheet.pages.begin(), top_sheet.pages.end(), [&](const printed_page& page) {
        return page.number == title_page && face_a_is(top_sheet, true) == page.on_face_a;
    });
    if (title == top_sheet.pages.end()) {
        return {{}, false, "the title page is not on top"};
    }
    const vector3 towards_top = top_sheet.in_printer.to_printer(title->top);
    const vector3 right = cross(towards_top, up);
    const vector3 spine{right_to_left ? 1 : -1, 0, 0};
    std::vector<std::vector<leaf>> sheets;
    for (auto sheet = finished.rbegin(); sheet != finished.rend(); ++sheet) {
        sheets.push_back(folded_and_cut(laid_on_table(*sheet, right, towards_top), stated, spine, reading.trouble));
    }
    std::vector<int> signature_sheets = stated.signature_sheets;
    if (stated.one_sheet_each || (signature_sheets.empty() && sheets.size() == 1)) {
        signature_sheets.assign(sheets.size(), 1);
    } else if (signature_sheets.empty()) {
        signature_sheets = {static_cast<int>(sheets.size())};
    }
    std::size_t taken = 0;
    for (const int count : signature_sheets) {
        const auto first = sheets.begin() + static_cast<std::ptrdiff_t>(std::min(taken, sheets.size()));
        const auto last = sheets.begin() + static_cast<std::ptrdiff_t>(std::min(taken + static_cast<std::size_t>(count), sheets.size()));
        for (const leaf& turned : nested({first, last})) {
            reading.pages.insert(reading.pages.end(), {turned.page_up, turned.page_down});
            for (const auto& [page, top] : {std::pair{turned.page_up, turned.top_up}, std::pair{turned.page_down, turned.top_down}}) {
                reading.all_upright = reading.all_upright && (page == 0 || top == vector3{0, 1, 0});
            }
        }
        taken += static_cast<std::size_t>(count);
    }
    if (taken != sheets.size()) {
        reading.trouble = "the signatures the steps name do not take every sheet";
    }
    return reading;
}

// The columns and rows of each side for the --falzung among the options.
std::array<int, 2> cells_of_folding(const std::vector<std::string>& options)
{
    const std::vector<std::pair<std::string, std::array<int, 2>>> grids = {
        {"quart", {2, 2}}, {"oktav", {4, 2}}, {"sedez", {4, 4}}};
    for (std::size_t at = 0; at < options.size(); ++at) {
        const std::string& option = options[at];
        const std::string name = option.rfind("--falzung=", 0) == 0 ? option.substr(10)
                                 : option == "--falzung" && at + 1 < options.size() ? options[at + 1]
                                                                                   : "";
        for (const auto& [known, grid] : grids) {
            if (name == known) {
                return grid;
            }
        }
    }
    return {2, 1};
}

} // namespace

vector3 pose::to_sheet(const vector3& v) const
{
    return {dot(v, long_edge), dot(v, short_edge), dot(v, face_a)};
}

vector3 pose::to_printer(const vector3& v) const
{
    vector3 result{};
    for (std::size_t i = 0; i < 3; ++i) {
        result[i] = v[0] * long_edge[i] + v[1] * short_edge[i] + v[2] * face_a[i];
    }
    return result;
}

std::string printer::name() const
{
    return std::string(printing_side_on_top ? "side to print on top" : "side to print at the bottom") +
           (draws_bottom_sheet ? ", bottom sheet first" : "") +
           (short_edge_first ? ", short edge first" : ", long edge first") +
           (top_towards_plus ? "" : ", top the other way") +
           (lands_printed_side_up ? ", printed side up" : ", printed side down") +
           (duplex_turn == edge::short_edge ? "" : ", duplex on the long edge");
}

std::vector<printer> every_printer(bool duplex)
{
    std::vector<printer> printers;
    const std::vector<bool> single_sided_only = duplex ? std::vector<bool>{false} : std::vector<bool>{false, true};
    const std::vector<edge> duplex_only =
        duplex ? std::vector<edge>{edge::short_edge, edge::long_edge} : std::vector<edge>{edge::short_edge};
    for (const bool on_top : single_sided_only) {
        for (const bool bottom_sheet : single_sided_only) {
            for (const bool short_first : {true, false}) {
                for (const bool plus_side : {true, false}) {
                    for (const bool side_up : {false, true}) {
                        for (const edge turn : duplex_only) {
                            printers.push_back({on_top, bottom_sheet, short_first, plus_side, side_up, turn});
                        }
                    }
                }
            }
        }
    }
    return printers;
}

std::vector<habit> every_habit(bool duplex)
{
    return duplex ? std::vector<habit>{habit::as_told}
                  : std::vector<habit>{habit::as_told, habit::around_short_edge, habit::around_long_edge};
}

std::string habit_name(habit user)
{
    return user == habit::as_told             ? "doing as told"
           : user == habit::around_short_edge ? "turning around the short edge"
                                              : "turning around the long edge";
}

std::vector<std::string> printer_options::arguments() const
{
    std::vector<std::string> words;
    for (const auto& [set, option] :
         {std::pair{duplex, "-d"}, std::pair{paper_turned, "-w"}, std::pair{second_sides_turned, "-r"},
          std::pair{printed_side_up, "--bedruckt-oben"}, std::pair{bottom_sheet_first, "--unten-zuerst"}}) {
        if (set) {
            words.emplace_back(option);
        }
    }
    return words;
}

std::string printer_options::name() const
{
    std::string text;
    for (const std::string& word : arguments()) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text.empty() ? "no options" : text;
}

bool fits(const printer& device, habit user, const printer_options& options)
{
    if (options.duplex) {
        return options.second_sides_turned == (device.duplex_turn == edge::long_edge) &&
               options.printed_side_up == device.lands_printed_side_up;
    }
    return options.paper_turned == device.printing_side_on_top &&
           options.bottom_sheet_first == device.draws_bottom_sheet &&
           options.printed_side_up == device.lands_printed_side_up &&
           (user == habit::as_told || options.second_sides_turned == (user == habit::around_long_edge));
}

std::vector<printer_options> every_option_set(bool duplex)
{
    std::vector<printer_options> sets;
    const std::vector<bool> single_sided_only = duplex ? std::vector<bool>{false} : std::vector<bool>{false, true};
    for (const bool paper_turned : single_sided_only) {
        for (const bool bottom_sheet : single_sided_only) {
            for (const bool turned : {false, true}) {
                for (const bool side_up : {false, true}) {
                    sets.push_back({duplex, paper_turned, turned, side_up, bottom_sheet});
                }
            }
        }
    }
    return sets;
}

printing_run imposed_files(const std::string& prefix, const std::string& document,
                           const std::vector<shown_page>& shown, const printer_options& options,
                           const std::vector<std::string>& more)
{
    std::vector<std::string> arguments = options.arguments();
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.insert(arguments.end(), {"-o", prefix, document});
    const program_result run = run_bogenlauf_pdf(arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    printing_run made{{}, run.out};
    const std::array<int, 2> grid = cells_of_folding(more);
    for (const std::string& name : output_names(prefix, options.arguments())) {
        made.files.emplace_back();
        for (const shown_page& side : read_pdf(name)) {
            if (grid[1] == 1) {
                made.files.back().push_back({read_side(side, shown), {}});
            } else {
                made.files.back().push_back({{}, {}, read_cells(side, shown, grid[0], grid[1]), grid[0]});
            }
        }
    }
    return made;
}

printing_run imposed_zines(const std::string& prefix, const std::string& document,
                           const std::vector<shown_page>& shown, const printer_options& options,
                           const std::vector<std::string>& more)
{
    std::vector<std::string> arguments = options.arguments();
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.insert(arguments.end(), {"--zine", "-o", prefix, document});
    const program_result run = run_bogenlauf_pdf(arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    constexpr int columns = 4;
    constexpr int rows = 2;
    printing_run made{{{}}, run.out};
    for (const shown_page& side : read_pdf(prefix + ".pdf")) {
        made.files.back().push_back({{}, {}, read_cells(side, shown, columns, rows), columns});
    }
    return made;
}

printing_run test_print_files(const std::string& prefix, const printer_options& options,
                              const std::vector<std::string>& more)
{
    std::vector<std::string> arguments = options.arguments();
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.insert(arguments.end(), {"--testdruck", "-o", prefix});
    const program_result run = run_bogenlauf_pdf(arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    printing_run made{{}, run.out};
    for (const std::string& name : output_names(prefix, options.arguments())) {
        made.files.emplace_back();
        for (const shown_page& side : read_pdf(name)) {
            made.files.back().push_back({{}, lines_of(side)});
        }
    }
    return made;
}

printing_outcome print_as_the_steps_say(const printer& device, habit user, const printer_options& options,
                                        const printing_run& run, std::size_t sheets)
{
    const steps_as_read steps(run.steps);
    physical_stack blank(sheets, physical_sheet{tray_pose(device), {}, {}, {}});
    // A zine's one file, on one side, on any printer.
    if (run.files.size() == 1 && steps.say("Einseitig drucken, in einem Durchgang:")) {
        return {print_pass(device, run.files.front(), blank), std::nullopt};
    }
    if (options.duplex) {
        EXPECT_EQ(run.files.size(), 1U);
        return {print_duplex(device, run.files.front()), std::nullopt};
    }
    EXPECT_EQ(run.files.size(), 2U);
    if (steps.say("Mit Bleistift ein Kreuz auf den obersten Bogen im Papiermagazin setzen, an die Kante, die zuerst "
                  "in den Drucker geht")) {
        blank.back().cross = pencil_cross{true, tray_pose(device).to_sheet(along_feed)};
    }
    const physical_stack first = print_pass(device, run.files[0], blank);
    if (steps.say("ist leer, wie alle Innenseiten, und braucht nicht gedruckt zu werden.")) {
        return {first, std::nullopt};
    }
    if (const std::optional<printer_options> again = stated_test_again(steps, first, options)) {
        return {{}, again};
    }
    const std::optional<stack_back> back = stated_stack_back(steps, device);
    EXPECT_TRUE(back.has_value()) << "the steps say nowhere how the stack goes back:\n" << steps.text();
    if (!back) {
        return {};
    }
    return {print_pass(device, run.files[1], put_back(device, user, first, *back)), std::nullopt};
}

booklet_reading read_booklet(const physical_stack& finished, const std::string& steps, int title_page,
                             int sheets_per_signature, bool right_to_left)
{
    if (const std::optional<stated_folding> stated = stated_folding_of(steps_as_read(steps))) {
        return read_folded_sheets(finished, steps_as_read(steps), *stated, title_page, right_to_left);
    }
    booklet_reading reading;
    stack read = as_read(finished, reading.all_upright);
    // Laid so that the title page lies on top, where the steps say so.
    if (steps_as_read(steps).say("so hinlegen, dass die Titelseite oben liegt") && !read.empty() &&
        shows(read.front().down, title_page)) {
        read = turned_over(read);
    }
    const steps_as_read said(steps);
    const bool cut = said.say("senkrecht in der Mitte durchschneiden");
    if (cut && !said.say(right_to_left ? "rechte Haelfte auf die linke legen" : "linke Haelfte auf die rechte legen")) {
        ADD_FAILURE() << "the steps lay no half of the cut stack on the other:\n" << said.text();
    }
    if (right_to_left && !cut) {
        read = mirrored(read);
    }
    const std::size_t group = sheets_per_signature == 0 ? read.size() : static_cast<std::size_t>(sheets_per_signature);
    for (std::size_t taken = 0; taken < read.size(); taken += group) {
        const std::size_t count = std::min(group, read.size() - taken);
        const stack signature(read.end() - static_cast<std::ptrdiff_t>(taken + count),
                              read.end() - static_cast<std::ptrdiff_t>(taken));
        const std::vector<int> pages = cut ? cut_and_stacked(signature, said.say("rechte Haelfte auf die linke legen"))
                                           : reading_order(signature);
        reading.pages.insert(reading.pages.end(), pages.begin(), pages.end());
    }
    return reading;
}

namespace {

// "von einem Viertel bis zu drei Vierteln der Breite": a share of the width.
double share_named(const std::string& words)
{
    return words == "einem Viertel" ? 0.25 : words == "der Mitte" ? 0.5 : 0.75;
}

// A zine's sheet as its folder sees it, laid printed side up and turned so
// that `upright_page` stands upright: the page in each cell, row by row,
// and whether it stands upright (or else upside down); none where a page
// stands sideways.
struct laid_zine {
    std::array<int, 8> pages{};
    std::array<bool, 8> upright{};
};

std::optional<laid_zine> laid_printed_side_up(const physical_sheet& sheet)
{
    const auto lowest = std::min_element(sheet.pages.begin(), sheet.pages.end(),
                                         [](const printed_page& a, const printed_page& b) { return a.number < b.number; });
    if (lowest == sheet.pages.end()) {
        return laid_zine{};
    }
    const vector3 seen_from = normal_of(sheet.in_printer, lowest->on_face_a);
    const vector3 upwards = sheet.in_printer.to_printer(lowest->top);
    const vector3 right = cross(upwards, seen_from);
    laid_zine laid;
    for (const printed_page& page : sheet.pages) {
        const vector3 place = sheet.in_printer.to_printer(page.place);
        const vector3 top = sheet.in_printer.to_printer(page.top);
        if (top != upwards && top != -upwards) {
            return std::nullopt;
        }
        const int column = (dot(place, right) + 3) / 2;
        const int row = (1 - dot(place, upwards)) / 2;
        const auto at = static_cast<std::size_t>(row * 4 + column);
        laid.pages.at(at) = page.number;
        laid.upright.at(at) = top == upwards;
    }
    return laid;
}

} // namespace

booklet_reading read_zines(const physical_stack& finished, const std::string& steps, int title_page,
                           bool right_to_left)
{
    booklet_reading reading;
    const steps_as_read said(steps);
    static const std::regex laid_pattern(R"(die Titelseite (unten|oben) (rechts|links) aufrecht)");
    static const std::regex cut_pattern(
        R"(Durch beide Lagen am Falz entlang einschneiden, von ([A-Za-z ]+) bis zu ([A-Za-z ]+) der Breite)");
    const std::optional<std::smatch> laid_as = said.find(laid_pattern);
    const std::optional<std::smatch> cut = said.find(cut_pattern);
    if (!laid_as || !cut || !said.say("Waagerecht in der Mitte falten, die bedruckte Seite aussen, und gefaltet lassen") ||
        !said.say("Senkrecht bei einem Viertel und bei drei Vierteln falten") ||
        !said.say("Die beiden Enden zueinander schieben")) {
        ADD_FAILURE() << "the steps fold no zine as the simulation knows it:\n" << said.text();
        return reading;
    }
    // Cut along the lengthwise fold between the outer quarters, each outer
    // quarter stays a wing of its two cells joined at the fold; the middle
    // quarters of either layer, joined at the middle crease, make the other
    // two. Around the spine, the faces follow one another so.
    if (share_named((*cut)[1]) != 0.25 || share_named((*cut)[2]) != 0.75) {
        ADD_FAILURE() << "a cut the simulation cannot fold: " << (*cut)[0];
        return reading;
    }
    constexpr std::array<std::size_t, 8> around_the_spine = {0, 4, 5, 6, 7, 3, 2, 1};
    const std::size_t front_cell = ((*laid_as)[1] == "unten" ? 4U : 0U) + ((*laid_as)[2] == "rechts" ? 3U : 0U);
    // The front page opens on the left where its wing lies right of the spine.
    if (((*laid_as)[2] == "rechts") == right_to_left) {
        ADD_FAILURE() << "the zine opens the other way: " << (*laid_as)[0];
    }
    physical_stack pile = finished;
    const auto shows_title = [&](const physical_sheet& sheet) {
        return std::any_of(sheet.pages.begin(), sheet.pages.end(),
                           [&](const printed_page& page) { return page.number == title_page; });
    };
    if (said.say("so hinlegen, dass die Titelseite oben liegt") && !pile.empty() && shows_title(pile.front()) &&
        !shows_title(pile.back())) {
        std::reverse(pile.begin(), pile.end());
    }
    for (auto sheet = pile.rbegin(); sheet != pile.rend(); ++sheet) {
        const std::optional<laid_zine> laid = laid_printed_side_up(*sheet);
        if (!laid) {
            reading.all_upright = false;
            continue;
        }
        const auto start = static_cast<std::size_t>(
            std::find(around_the_spine.begin(), around_the_spine.end(), front_cell) - around_the_spine.begin());
        // Its back is the other face of its wing, next to it around the spine.
        const std::size_t step = start % 2 == 0 ? 1 : around_the_spine.size() - 1;
        for (std::size_t turned = 0; turned < around_the_spine.size(); ++turned) {
            const std::size_t cell = around_the_spine[(start + turned * step) % around_the_spine.size()];
            reading.pages.push_back(laid->pages.at(cell));
            // Every head meets the lengthwise fold: upright below it, upside down above.
            reading.all_upright = reading.all_upright && (laid->pages.at(cell) == 0 || laid->upright.at(cell) == (cell >= 4));
        }
    }
    return reading;
}

test_print_verdict read_test_print(const physical_stack& finished, const printer_options& given,
                                   const std::string& steps)
{
    if (finished.empty()) {
        return {given, false, "no sheets"};
    }
    if (!steps_as_read(steps).say("und so drehen, dass \"Hier nicht\" oben aufrecht steht. Dann, wie dort steht, den "
                                  "obersten Bogen auf dem Stapel oder den ganzen Stapel um seine senkrechte Mitte "
                                  "wenden, wie man eine Heftseite umblaettert: die grosse Schrift, die dann oben "
                                  "aufrecht steht, sagt")) {
        return {given, false, "the steps say otherwise how to read the test print"};
    }
    const physical_sheet& top = finished.back();
    const std::vector<line_in_space> upper = lines_facing(top, true);
    // Turned in its plane so that "Hier nicht" stands upright, then over
    // like a booklet page, around the line from the top down through its
    // middle: the top sheet, or the whole stack, as the face says.
    const auto not_here = std::find_if(upper.begin(), upper.end(), [](const line_in_space& line) {
        return line.line->words.size() >= 2 && line.line->words[0] == "Hier" && line.line->words[1].rfind("nicht", 0) == 0;
    });
    if (not_here == upper.end()) {
        return {given, false, "no \"Hier nicht\" on the face on top"};
    }
    const auto asks = [&](const std::vector<std::string>& words) {
        return std::any_of(upper.begin(), upper.end(), [&](const line_in_space& line) {
            return line.line->words == words && line.reading == not_here->reading && line.top == not_here->top;
        });
    };
    const bool top_sheet = asks({"Bogen", "wenden"});
    if (!top_sheet && !asks({"Stapel", "wenden"})) {
        return {given, false, "the face on top asks for no turn"};
    }
    std::vector<const printed_line*> upright;
    for (const line_in_space& line : lines_facing(top_sheet ? top : finished.front(), false)) {
        if (line.reading == -not_here->reading && line.top == not_here->top) {
            upright.push_back(line.line);
        }
    }
    test_print_verdict verdict = verdict_of(upright, given);
    verdict.verdict_in_sight = std::any_of(upper.begin(), upper.end(), [](const line_in_space& line) {
        return is_part_of_a_verdict(line.line->words);
    });
    return verdict;
}

} // namespace bogenlauf::testing
