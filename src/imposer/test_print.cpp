#include "imposer/test_print.hpp"

#include <algorithm>
#include <optional>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QUtil.hh>

#include "booklet/printing_order.hpp"
#include "imposer/imposer.hpp"
#include "imposer/pdf_numbers.hpp"
#include "imposer/user_text.hpp"

// How the sheets tell. The files are those of an 8-page booklet with the
// same options: the same order and every second side turned alike. The
// steps have the user take the top sheet of the finished stack, turn it in
// its plane until the word TESTDRUCK on its upper face stands upright, turn
// it over like a booklet page (around the line through its middle, parallel
// to its short edges) and read the large text that then stands upright.
//
// - -r: each side gives its verdict twice, upright in one quarter and
//   turned by 180 degrees in the opposite one, the turned one with -r the
//   other way. The booklet's flip brings the lower face's top to the edge
//   where the upper face has its top exactly when the sheets went through
//   as the options assume (stack turned around its short edge, duplex
//   flipped on the short edge, or both around the long edge with -r).
// - --bedruckt-oben: the top sheet is the one printed last. In duplex
//   printing its first side lies underneath when the printer lands sheets
//   printed side down, its second side when printed side up. In two passes
//   it is the last sheet of the second pass: landed printed side down, its
//   second-pass side lies underneath; landed printed side up, its first-pass
//   side, which is the last side of the first pass when the stack was turned
//   over between the passes (the second pass then takes the sheets in the
//   first pass's order) and the first side otherwise. Only these two sides
//   give a verdict, each for the output that puts it underneath.
// - -w: with the tray the other way than the options assume, the stack goes
//   back with its printed face where the printer prints, and the second pass
//   prints over the first: one face stays blank. For that case the sides of
//   the first pass say which test to print next; so that both prints stay
//   readable on one face, the first pass's sides keep to the top left and
//   bottom right quarters and the second pass's to the other two, which a
//   turn by 180 degrees keeps apart. Where the second pass lands on the
//   printed face depends on the way the printer draws the paper in, so -r
//   and --bedruckt-oben are settled by that next test.

namespace bogenlauf::imposer {

namespace {

// The options that describe the printer.
struct printer_options {
    bool paper_turned;
    bool second_sides_turned;
    bool printed_side_up;

    bool operator==(const printer_options& other) const
    {
        return paper_turned == other.paper_turned && second_sides_turned == other.second_sides_turned &&
               printed_side_up == other.printed_side_up;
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

constexpr double headline_size = 22;
constexpr double verdict_size = 44;
constexpr double note_size = 14;
constexpr double option_size = 24;
constexpr double repeat_size = 13;

printer_options options_of(const imposing_settings& settings)
{
    return {settings.paper_turned, settings.second_sides_turned, settings.printed_side_up};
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
    return lines;
}

// The test with -w the other way, and the rest as it is.
std::vector<text_line> repeat_with_the_tray_turned(const imposing_settings& settings)
{
    std::string command = "bogenlauf-pdf --testdruck";
    command += settings.paper_turned ? "" : " -w";
    command += settings.second_sides_turned ? " -r" : "";
    command += settings.printed_side_up ? " --bedruckt-oben" : "";
    if (settings.sheet.name != a4_sheet.name) {
        command += " -b " + std::string(settings.sheet.name);
    }
    return {{"Ist eine Seite dieses Bogens leer,", repeat_size, 18},
            {"den Testdruck so wiederholen:", repeat_size, 3},
            {command, repeat_size, 3}};
}

user_text headline(const imposing_settings& settings, bool first_of_sheet)
{
    if (settings.duplex) {
        return "TESTDRUCK BEIDSEITIG";
    }
    return first_of_sheet ? "TESTDRUCK 1. DURCHGANG" : "TESTDRUCK 2. DURCHGANG";
}

// `read_with_printed_side_up`: the output that puts the side underneath on
// the top sheet, none for a side that never lies there.
side_texts texts_of(const imposing_settings& settings, const sheet_side& side, bool first_of_sheet,
                    std::optional<bool> read_with_printed_side_up)
{
    side_texts texts{first_of_sheet, side.turned, {{headline(settings, first_of_sheet), headline_size, 0}}, {}};
    if (read_with_printed_side_up) {
        printer_options fitting = options_of(settings);
        fitting.printed_side_up = *read_with_printed_side_up;
        const std::vector<text_line> upright = verdict(settings, fitting);
        texts.upright.insert(texts.upright.end(), upright.begin(), upright.end());
        fitting.second_sides_turned = !fitting.second_sides_turned;
        texts.turned_over = verdict(settings, fitting);
    }
    if (!settings.duplex && first_of_sheet) {
        const std::vector<text_line> repeat = repeat_with_the_tray_turned(settings);
        texts.upright.insert(texts.upright.end(), repeat.begin(), repeat.end());
    }
    return texts;
}

std::vector<std::vector<side_texts>> texts_of_each_output(const imposing_settings& settings)
{
    constexpr std::int32_t test_pages = 8;
    std::vector<std::int32_t> pages(test_pages);
    for (std::int32_t page = 1; page <= test_pages; ++page) {
        pages[static_cast<std::size_t>(page - 1)] = page;
    }
    const std::vector<std::vector<sheet_side>> sides = sides_of_each_output(pages, settings);

    // The sides that lie underneath on the top sheet, numbered through all
    // outputs in printing order, with the sheets landed printed side down
    // and up.
    const std::size_t count = sides.size() * sides.front().size();
    const std::size_t last = count - 1;
    const std::size_t down = settings.duplex ? last - 1 : last;
    const std::size_t first_pass_last = count / 2 - 1;
    const std::size_t up = settings.duplex ? last
                           : turned_over_between_passes(settings.paper_turned, true) ? first_pass_last
                                                                                     : 0;
    std::vector<std::vector<side_texts>> texts;
    std::size_t number = 0;
    for (std::size_t output = 0; output < sides.size(); ++output) {
        texts.emplace_back();
        for (std::size_t at = 0; at < sides[output].size(); ++at, ++number) {
            const bool first_of_sheet = settings.duplex ? at % 2 == 0 : output == 0;
            const std::optional<bool> read_with_printed_side_up =
                number == down ? std::optional<bool>(false) : number == up ? std::optional<bool>(true) : std::nullopt;
            texts.back().push_back(texts_of(settings, sides[output][at], first_of_sheet, read_with_printed_side_up));
        }
    }
    return texts;
}

// The program's words in the standard fonts' WinAnsiEncoding, as a PDF
// string.
std::string pdf_string(const user_text& text)
{
    return QPDFObjectHandle::newString(QUtil::utf8_to_win_ansi(text.spelled(spelling::umlauts))).unparse();
}

std::string number(double value)
{
    return decimal_number(value, 2);
}

// The lines from the top of the side's upper left or upper right quarter.
std::string block(const std::vector<text_line>& lines, const sheet_format& sheet, bool left_quarter)
{
    const double unit = std::min(sheet.width / a4_sheet.width, sheet.height / a4_sheet.height);
    const double margin = 24 * unit;
    const double x = (left_quarter ? 0 : sheet.width / 2) + margin;
    double y = sheet.height - margin;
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

std::string content_of(const side_texts& texts, const sheet_format& sheet)
{
    std::string content = block(texts.upright, sheet, texts.first_of_sheet);
    if (!texts.turned_over.empty()) {
        content += turned_by_half_a_turn(block(texts.turned_over, sheet, texts.first_of_sheet), sheet);
    }
    return texts.turned ? turned_by_half_a_turn(content, sheet) : content;
}

QPDFObjectHandle bold_font(QPDF& output)
{
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName("/Helvetica-Bold"));
    font.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/Schrift", output.makeIndirectObject(font));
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
            contents.back().push_back(content_of(texts, settings.sheet));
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
