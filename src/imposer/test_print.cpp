#include "imposer/test_print.hpp"

#include <algorithm>
#include <optional>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "booklet/printing_order.hpp"
#include "imposer/booklet_plan.hpp"
#include "imposer/pdf_writing.hpp"
#include "imposer/pdf_numbers.hpp"
#include "imposer/standard_fonts.hpp"
#include "imposer/user_text.hpp"

// How the sheets tell. The files are those of an 8-page booklet with the
// same options: the same order and every second side turned alike.
//
// Two passes: before the second, the steps have the user look where the
// pencil cross is (on the blank side: the printer prints the side at the
// bottom of its tray, else -w) and which way up the sheets landed
// (--bedruckt-oben), and make the test again at once where either is not as
// the options say. So the sheets reach the second pass only where both are
// right, and where each side ends up on the finished stack of two sheets
// is known but for two things: whether the printer draws the top or the
// bottom sheet of its tray first (--unten-zuerst), which decides the sheet
// each inside side lands on, and whether the stack went back turned around
// its short or its long edge (-r), which decides which way up the inside
// sides stand.
//
// Each face that can lie on top of the finished stack says in large type
// "Hier nicht:" and what to turn over like a booklet page, the top sheet or
// the whole stack. That brings up a face that was underneath all along, a
// different one for each way of drawing, and that face gives its verdict
// twice: upright in one quarter and turned by 180 degrees in the opposite
// one, the turned one with -r the other way. The booklet's flip brings the
// lower face's top to the edge where the upper face has its top exactly when
// the sheets went through as the options assume (the stack turned around
// its short edge, duplex flipped on the short edge, or both around the long
// edge with -r).
//
// - Landed printed side down, the outside sides lie on top. The one on the
//   top sheet where the printer draws as the options say asks for the top
//   sheet, which brings up the last inside side; the other asks for the
//   whole stack, which brings up the first.
// - Landed printed side up, the last inside side lies on top and asks for
//   the top sheet, which brings up the outside side that the drawing put
//   under it, one for each way of drawing.
// - Duplex: the faces of the top sheet ask for the whole stack, which brings
//   up the first side of the first sheet where the sheets land with it down,
//   its second side where they land with it up.
//
// The sides of the first pass keep to the top left and bottom right
// quarters and those of the second pass to the other two, which a turn by
// 180 degrees keeps apart: where the tray was not checked and the second
// pass printed over the first, both stay readable, and each face that asks
// to be turned says first what a blank back means.

namespace bogenlauf::imposer {

namespace {

// The options that describe the printer.
struct printer_options {
    bool paper_turned;
    bool second_sides_turned;
    bool printed_side_up;
    bool bottom_sheet_first;

    bool operator==(const printer_options& other) const
    {
        return paper_turned == other.paper_turned && second_sides_turned == other.second_sides_turned &&
               printed_side_up == other.printed_side_up && bottom_sheet_first == other.bottom_sheet_first;
    }
};

struct text_line {
    user_text text;
    double size; // in points on an A4 sheet
    double gap;  // above the line
};

// The text of one side, upright in its quarter, and the same turned into
// the opposite quarter.
struct side_texts {
    bool first_of_sheet; // an outside side: the left quarters, else the right ones
    bool turned;         // the whole side by 180 degrees, as the booklet's side is
    std::vector<text_line> upright;
    std::vector<text_line> turned_over;
};

// What a face says that can lie on top of the finished stack.
enum class turn_asked { nothing, top_sheet, whole_stack };

// What each side carries: a request to turn, or the verdict for the printer
// that brings it up, its -r as given on the upright half.
struct side_role {
    turn_asked turn = turn_asked::nothing;
    std::optional<printer_options> brought_up_by;
};

constexpr double headline_size = 22;
constexpr double verdict_size = 44;
constexpr double note_size = 14;
constexpr double option_size = 24;
constexpr double blank_back_size = 18;

printer_options options_of(const imposing_settings& settings)
{
    return {settings.paper_turned, settings.second_sides_turned, settings.printed_side_up,
            settings.bottom_sheet_first};
}

user_text option_line(bool wanted, bool given, const char* option)
{
    user_text text = std::string(wanted ? "mit " : "ohne ") + option;
    if (wanted != given) {
        text += given ? " statt mit" : " statt ohne";
    }
    return text;
}

std::vector<text_line> verdict(const imposing_settings& settings, const printer_options& fitting)
{
    const printer_options given = options_of(settings);
    const bool fits = fitting == given;
    std::vector<text_line> lines = {
        {fits ? "ALLES PASST" : "PASST NICHT", verdict_size, 18},
        {fits ? "Diese Optionen passen zum Drucker:" : "Für diesen Drucker richtig sind:", note_size, 8},
    };
    if (!settings.duplex) {
        lines.push_back({option_line(fitting.paper_turned, given.paper_turned, "-w"), option_size, 4});
    }
    lines.push_back({option_line(fitting.second_sides_turned, given.second_sides_turned, "-r"), option_size, 4});
    lines.push_back({option_line(fitting.printed_side_up, given.printed_side_up, "--bedruckt-oben"), option_size, 4});
    if (!settings.duplex) {
        lines.push_back(
            {option_line(fitting.bottom_sheet_first, given.bottom_sheet_first, "--unten-zuerst"), option_size, 4});
    }
    return lines;
}

// A blank back: the second pass printed over the first, as it does where
// the tray lies the other way than -w says.
std::vector<text_line> blank_back(const imposing_settings& settings)
{
    return {{"Ist die Rückseite leer:", blank_back_size, 18},
            {"Testdruck " + std::string(settings.paper_turned ? "ohne" : "mit") + " -w wiederholen", blank_back_size,
             4}};
}

user_text headline(const imposing_settings& settings, bool first_of_sheet)
{
    if (settings.duplex) {
        return "TESTDRUCK BEIDSEITIG";
    }
    return first_of_sheet ? "TESTDRUCK 1. DURCHGANG" : "TESTDRUCK 2. DURCHGANG";
}

std::vector<text_line> turn_request(turn_asked turn)
{
    std::vector<text_line> lines = {{turn == turn_asked::nothing ? "Hier nicht" : "Hier nicht:", verdict_size, 18}};
    if (turn != turn_asked::nothing) {
        lines.push_back({turn == turn_asked::top_sheet ? "Bogen wenden" : "Stapel wenden", verdict_size, 4});
    }
    return lines;
}

side_texts texts_of(const imposing_settings& settings, const planned_side& side, const side_role& role)
{
    const bool first_of_sheet = side.outside;
    side_texts texts{first_of_sheet, side.turned, {{headline(settings, first_of_sheet), headline_size, 0}}, {}};
    const auto add = [](std::vector<text_line>& to, const std::vector<text_line>& lines) {
        to.insert(to.end(), lines.begin(), lines.end());
    };
    if (role.brought_up_by) {
        printer_options fitting = *role.brought_up_by;
        add(texts.upright, verdict(settings, fitting));
        fitting.second_sides_turned = !fitting.second_sides_turned;
        texts.turned_over = {{headline(settings, first_of_sheet), headline_size, 0}};
        add(texts.turned_over, verdict(settings, fitting));
        return texts;
    }
    add(texts.upright, turn_request(role.turn));
    if (!settings.duplex) {
        add(texts.upright, blank_back(settings));
    }
    return texts;
}

// The printer of the options, drawing its tray's sheets from the top or
// from the bottom.
printer_options drawing(const imposing_settings& settings, bool bottom_sheet_first)
{
    printer_options printer = options_of(settings);
    printer.bottom_sheet_first = bottom_sheet_first;
    return printer;
}

// The first-pass side, 0 or 1, on the top sheet of the finished stack. The
// second pass lays on top the sheet it draws last: the first pass's second
// sheet where the stack went back turned over and is drawn from the top,
// or went back as it lay and is drawn from the bottom.
std::size_t first_pass_side_on_top(const imposing_settings& settings, bool bottom_sheet_first)
{
    return turned_over_between_passes(settings.paper_turned, settings.printed_side_up) != bottom_sheet_first ? 1
                                                                                                              : 0;
}

// The roles of the two passes' sides, 0 and 1 the first pass's, 2 and 3 the
// second's, in printing order.
std::vector<side_role> two_pass_roles(const imposing_settings& settings)
{
    std::vector<side_role> roles(4);
    const bool as_given = settings.bottom_sheet_first;
    const std::size_t last_inside = 3;
    const std::size_t first_inside = 2;
    if (settings.printed_side_up) {
        roles[last_inside].turn = turn_asked::top_sheet;
        for (const bool bottom_first : {false, true}) {
            roles[first_pass_side_on_top(settings, bottom_first)].brought_up_by = drawing(settings, bottom_first);
        }
        return roles;
    }
    roles[first_pass_side_on_top(settings, as_given)].turn = turn_asked::top_sheet;
    roles[first_pass_side_on_top(settings, !as_given)].turn = turn_asked::whole_stack;
    roles[last_inside].brought_up_by = drawing(settings, as_given);
    roles[first_inside].brought_up_by = drawing(settings, !as_given);
    return roles;
}

// The roles of the duplex sides, the first sheet's first and second side,
// then the second sheet's: the whole stack turned over brings up the first
// sheet's underside, its first side where the sheets land with it down.
std::vector<side_role> duplex_roles(const imposing_settings& settings)
{
    std::vector<side_role> roles(4);
    for (const bool landed_up : {false, true}) {
        printer_options printer = options_of(settings);
        printer.printed_side_up = landed_up;
        roles[landed_up ? 1 : 0].brought_up_by = printer;
    }
    roles[2].turn = turn_asked::whole_stack;
    roles[3].turn = turn_asked::whole_stack;
    return roles;
}

std::vector<std::vector<side_texts>> texts_of_each_output(const imposing_settings& settings)
{
    constexpr std::int32_t test_pages = 8;
    std::vector<std::int32_t> pages(test_pages);
    for (std::int32_t page = 1; page <= test_pages; ++page) {
        pages[static_cast<std::size_t>(page - 1)] = page;
    }
    const std::vector<side_role> roles = settings.duplex ? duplex_roles(settings) : two_pass_roles(settings);
    // The test print's two sheets test the printer, folded once whatever the
    // booklet's folding; end leaves would add sheets.
    imposing_settings two_sheets = settings;
    two_sheets.end_leaves = 0;
    two_sheets.sheet_folding = folding::folio;
    std::vector<std::vector<side_texts>> texts;
    std::size_t number = 0;
    for (const std::vector<planned_side>& output : plan_booklet(two_sheets, pages).outputs) {
        std::vector<side_texts>& of_output = texts.emplace_back();
        for (const planned_side& side : output) {
            of_output.push_back(texts_of(settings, side, roles[number++]));
        }
    }
    return texts;
}

std::string number(double value)
{
    return decimal_number(value, 2);
}

// The lines from the top of the side's upper left or upper right quarter
// of what lies within the frame `frame` points from its edges, in type as
// much smaller as that is.
std::string block(const std::vector<text_line>& lines, const sheet_format& sheet, double frame, bool left_quarter)
{
    const double framed_width = sheet.width - 2 * frame;
    const double framed_height = sheet.height - 2 * frame;
    const double unit = std::min(sheet.width / a4_sheet.width, sheet.height / a4_sheet.height) *
                        std::min(framed_width / sheet.width, framed_height / sheet.height);
    const double margin = 24 * unit;
    const double x = frame + (left_quarter ? 0 : framed_width / 2) + margin;
    double y = sheet.height - frame - margin;
    std::string content;
    for (const text_line& line : lines) {
        y -= (line.gap + line.size) * unit;
        content += "BT /Schrift " + number(line.size * unit) + " Tf " + number(x) + " " + number(y) + " Td " +
                   pdf_string(line.text) + " Tj ET\n";
    }
    return content;
}

std::string turned_by_half_a_turn(const std::string& content, const sheet_format& sheet)
{
    return "q " + pdf_matrix({-1, 0, 0, -1, sheet.width, sheet.height}) + " cm\n" + content + "Q\n";
}

// A thin line at `margin` points from each edge of the side: where the
// printer cuts off more, a part of it is missing.
std::string margin_frame(const sheet_format& sheet, double margin)
{
    if (margin <= 0) {
        return {};
    }
    return "q 0.5 w " + number(margin) + " " + number(margin) + " " + number(sheet.width - 2 * margin) + " " +
           number(sheet.height - 2 * margin) + " re S Q\n";
}

std::string content_of(const side_texts& texts, const sheet_format& sheet, double margin)
{
    std::string content = block(texts.upright, sheet, margin, texts.first_of_sheet);
    if (!texts.turned_over.empty()) {
        content += turned_by_half_a_turn(block(texts.turned_over, sheet, margin, texts.first_of_sheet), sheet);
    }
    return margin_frame(sheet, margin) + (texts.turned ? turned_by_half_a_turn(content, sheet) : content);
}

QPDFObjectHandle bold_font(QPDF& output)
{
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/Schrift", output.makeIndirectObject(standard_font("/Helvetica-Bold", font_encoding::windows)));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    return resources;
}

} // namespace

std::vector<std::vector<std::string>> test_print_sides(const imposing_settings& settings)
{
    std::vector<std::vector<std::string>> contents;
    for (const std::vector<side_texts>& output : texts_of_each_output(settings)) {
        contents.emplace_back();
        for (const side_texts& texts : output) {
            contents.back().push_back(content_of(texts, settings.sheet, settings.margin * points_per_millimetre));
        }
    }
    return contents;
}

void write_test_print(const std::vector<std::string>& sides, const sheet_format& sheet, Pipeline& target)
{
    QPDF output;
    output.emptyPDF();
    const QPDFObjectHandle resources = bold_font(output);
    QPDFPageDocumentHelper pages(output);
    for (const std::string& content : sides) {
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/MediaBox", pdf_rectangle({0, 0, sheet.width, sheet.height}));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&output, content));
        pages.addPage(output.makeIndirectObject(page), false);
    }
    write_pdf(output, target);
}

} // namespace bogenlauf::imposer
