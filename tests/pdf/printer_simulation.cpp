#include "printer_simulation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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

physical_stack print_pass(const printer& device, const printable_file& sides, physical_stack tray)
{
    physical_stack output;
    for (const printable_side& side : sides) {
        EXPECT_FALSE(tray.empty()) << "more sides than sheets";
        if (tray.empty()) {
            break;
        }
        physical_sheet sheet = tray.back();
        tray.pop_back();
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

// Puts the first pass's stack back into the tray with the printed face up
// or down: turned over as a whole where it lies the other way, which
// reverses its order. In the tray a sheet lies in one of four poses: as it
// went in first, turned in its plane, or turned over around either edge.
// The two with the printed face as wanted differ in which edge goes in
// first; turned around the short edge means, relative to the way it went in
// first, the other short edge first for a printer that draws the short edge
// first, and the same long edge first otherwise.
physical_stack put_back(const printer& device, physical_stack printed, bool printed_face_up)
{
    if (printed.empty()) {
        return printed;
    }
    const physical_sheet& any = printed.front();
    const bool face_a = printed_on_face_a(any);
    if ((dot(normal_of(any.in_printer, face_a), up) > 0) != printed_face_up) {
        std::reverse(printed.begin(), printed.end());
    }
    const pose first = tray_pose(device);
    const bool other_end_first = (device.turned_around == edge::short_edge) == device.short_edge_first;
    const std::array candidates = {first, turned_around(first, up), turned_around_edge(first, edge::short_edge),
                                   turned_around_edge(first, edge::long_edge)};
    const auto* chosen = std::find_if(candidates.begin(), candidates.end(), [&](const pose& candidate) {
        const vector3 leading = device.short_edge_first ? candidate.long_edge : candidate.short_edge;
        return (dot(normal_of(candidate, face_a), up) > 0) == printed_face_up &&
               (leading == -along_feed) == other_end_first;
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
        physical_sheet sheet{tray_pose(device), {}, {}};
        const bool first_on_face_a = print_side(device, sheet, sides[i]);
        sheet.in_printer = turned_around_edge(sheet.in_printer, device.turned_around);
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

// The options of the upright lines "mit -w", "ohne -r statt mit", ...
test_print_verdict verdict_of(const std::vector<const printed_line*>& lines, const printer_options& given)
{
    test_print_verdict verdict{given, false, "no verdict stands upright on the lower face"};
    for (const printed_line* line : lines) {
        const std::vector<std::string>& words = line->words;
        if (words == std::vector<std::string>{"ALLES", "PASST"} || words == std::vector<std::string>{"PASST", "NICHT"}) {
            verdict.fits = words[0] == "ALLES";
            verdict.trouble.clear();
        }
        for (const auto& [option, value] : {std::pair{"-w", &verdict.options.paper_turned},
                                           std::pair{"-r", &verdict.options.second_sides_turned},
                                           std::pair{"--bedruckt-oben", &verdict.options.printed_side_up}}) {
            if (const std::optional<bool> named = option_named(option, words)) {
                *value = *named;
            }
        }
    }
    return verdict;
}

// The command "bogenlauf-pdf --testdruck ..." to print the test with.
std::optional<printer_options> test_command_in(const std::vector<printed_line>& lines, const printer_options& given)
{
    for (const printed_line& line : lines) {
        if (line.words.size() >= 2 && line.words[0] == "bogenlauf-pdf" && line.words[1] == "--testdruck") {
            printer_options named{given.duplex, false, false, false};
            const auto has = [&](const char* option) {
                return std::find(line.words.begin(), line.words.end(), option) != line.words.end();
            };
            named.paper_turned = has("-w");
            named.second_sides_turned = has("-r");
            named.printed_side_up = has("--bedruckt-oben");
            return named;
        }
    }
    return std::nullopt;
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
           (short_edge_first ? ", short edge first" : ", long edge first") +
           (top_towards_plus ? "" : ", top the other way") +
           (lands_printed_side_up ? ", printed side up" : ", printed side down") +
           (turned_around == edge::short_edge ? ", around the short edge" : ", around the long edge");
}

std::vector<printer> every_printer()
{
    std::vector<printer> printers;
    for (const bool on_top : {false, true}) {
        for (const bool short_first : {true, false}) {
            for (const bool plus_side : {true, false}) {
                for (const bool side_up : {false, true}) {
                    for (const edge around : {edge::short_edge, edge::long_edge}) {
                        printers.push_back({on_top, short_first, plus_side, side_up, around});
                    }
                }
            }
        }
    }
    return printers;
}

std::vector<std::string> printer_options::arguments() const
{
    std::vector<std::string> words;
    for (const auto& [set, option] : {std::pair{duplex, "-d"}, std::pair{paper_turned, "-w"},
                                      std::pair{second_sides_turned, "-r"}, std::pair{printed_side_up, "--bedruckt-oben"}}) {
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

printer_options fitting_options(const printer& device, bool duplex)
{
    return {duplex, !duplex && device.printing_side_on_top, device.turned_around == edge::long_edge,
            device.lands_printed_side_up};
}

std::vector<printer_options> every_option_set(bool duplex)
{
    std::vector<printer_options> sets;
    for (const bool paper_turned : duplex ? std::vector<bool>{false} : std::vector<bool>{false, true}) {
        for (const bool turned : {false, true}) {
            for (const bool side_up : {false, true}) {
                sets.push_back({duplex, paper_turned, turned, side_up});
            }
        }
    }
    return sets;
}

std::vector<printable_file> imposed_files(const std::string& prefix, const std::string& document,
                                          const std::vector<shown_page>& shown, const printer_options& options,
                                          const std::vector<std::string>& more)
{
    std::vector<std::string> arguments = options.arguments();
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.insert(arguments.end(), {"-o", prefix, document});
    const program_result run = run_bogenlauf_pdf(arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    std::vector<printable_file> files;
    for (const std::string& name : output_names(prefix, options.arguments())) {
        files.emplace_back();
        for (const side_reading& side : read_sides(name, shown)) {
            files.back().push_back({side, {}});
        }
    }
    return files;
}

std::vector<printable_file> test_print_files(const std::string& prefix, const printer_options& options)
{
    std::vector<std::string> arguments = options.arguments();
    arguments.insert(arguments.end(), {"--testdruck", "-o", prefix});
    const program_result run = run_bogenlauf_pdf(arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    std::vector<printable_file> files;
    for (const std::string& name : output_names(prefix, options.arguments())) {
        files.emplace_back();
        for (const shown_page& side : read_pdf(name)) {
            files.back().push_back({{}, lines_of(side)});
        }
    }
    return files;
}

physical_stack print_as_the_steps_say(const printer& device, const printer_options& options,
                                      const std::vector<printable_file>& files, std::size_t sheets)
{
    if (options.duplex) {
        EXPECT_EQ(files.size(), 1U);
        return print_duplex(device, files.front());
    }
    EXPECT_EQ(files.size(), 2U);
    const physical_stack blank(sheets, physical_sheet{tray_pose(device), {}, {}});
    const physical_stack first = print_pass(device, files[0], blank);
    // The steps: the printed side up in the tray, or down with -w.
    return print_pass(device, files[1], put_back(device, first, !options.paper_turned));
}

booklet_reading read_booklet(const physical_stack& finished, const printer_options& options,
                             int sheets_per_signature, bool right_to_left)
{
    booklet_reading reading;
    stack read = as_read(finished, reading.all_upright);
    // The steps turn the stack over where its first sheet's outside lies down.
    if (options.duplex != options.printed_side_up) {
        read = turned_over(read);
    }
    if (right_to_left) {
        read = mirrored(read);
    }
    const std::size_t group = sheets_per_signature == 0 ? read.size() : static_cast<std::size_t>(sheets_per_signature);
    for (std::size_t taken = 0; taken < read.size(); taken += group) {
        const std::size_t count = std::min(group, read.size() - taken);
        const stack signature(read.end() - static_cast<std::ptrdiff_t>(taken + count),
                              read.end() - static_cast<std::ptrdiff_t>(taken));
        const std::vector<int> pages = reading_order(signature);
        reading.pages.insert(reading.pages.end(), pages.begin(), pages.end());
    }
    return reading;
}

test_print_verdict read_test_print(const physical_stack& finished, const printer_options& given)
{
    if (finished.empty()) {
        return {given, false, "no sheets"};
    }
    const physical_sheet& top = finished.back();
    const bool face_a_up = face_a_is(top, true);
    std::vector<const printed_line*> upper;
    std::vector<const printed_line*> lower;
    for (const printed_line& line : top.lines) {
        (line.on_face_a == face_a_up ? upper : lower).push_back(&line);
    }
    if (upper.empty() || lower.empty()) {
        const std::optional<printer_options> next = test_command_in(top.lines, given);
        return next ? test_print_verdict{*next, false, ""}
                    : test_print_verdict{given, false, "one face is blank, and no test is named"};
    }
    // Turned in its plane so that TESTDRUCK stands upright, then over like
    // a booklet page, around the line from the top down through its middle.
    const auto headline = std::find_if(upper.begin(), upper.end(),
                                       [](const printed_line* line) { return line->words.front() == "TESTDRUCK"; });
    if (headline == upper.end()) {
        return {given, false, "no TESTDRUCK on the upper face"};
    }
    const vector3 reading = -(*headline)->reading;
    const vector3 top_edge = (*headline)->top;
    std::vector<const printed_line*> upright;
    for (const printed_line* line : lower) {
        if (line->reading == reading && line->top == top_edge) {
            upright.push_back(line);
        }
    }
    return verdict_of(upright, given);
}

} // namespace bogenlauf::testing
