/*
 * Turns the list of printing steps into one string of PDF drawing operators. The page is split
 * into equal panels side by side; for each step a panel is laid out and a visitor picks the
 * picture and the German caption by the kind of step. All of them append to one shared drawing, so
 * what is drawn later covers what was drawn before. The side on top of the stack is the one thing
 * carried from step to step, so the steps must be drawn in printing order.
 */
#include "imposer/step_drawings.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "imposer/pdf_numbers.hpp"

namespace bogenlauf::imposer {

namespace {

// Points from the page's edges, and again between the title and the panels.
constexpr double margin = 36;
constexpr double gap = 28;          // between two panels, where the arrow goes
constexpr double title_size = 14;
constexpr double number_size = 12;
constexpr double caption_size = 9;
constexpr double caption_leading = 11;
constexpr double caption_lines = 7; // room below each drawing
constexpr double printer_height = 16;
// Also the measure for the room around the stack in the tray, so a change here moves the stack and
// its cross.
constexpr double head_length = 7;   // of an arrow
// Long side by short side of each sheet drawn, whatever the format of the real paper.
constexpr double sheet_ratio = 1.414;

struct point {
    double x;
    double y;
};

// A box in the page's own space, where y grows upwards: top() is the larger y.
struct area {
    double left;
    double bottom;
    double width;
    double height;

    [[nodiscard]] double right() const { return left + width; }
    [[nodiscard]] double top() const { return bottom + height; }
    [[nodiscard]] double centre_x() const { return left + width / 2; }
};

// Coordinates, sizes and greys that are passed in or worked out all go through here into the
// content, so they share one format.
std::string number(double value)
{
    return decimal_number(value, 2);
}

std::string at(point where)
{
    return number(where.x) + " " + number(where.y);
}

// A drawing in the page's content stream, black lines on white.
class drawing {
public:
    // `where` is the left end of the baseline, not a corner of the text. The page's resources must
    // hold a font called /Schrift.
    void text(const user_text& words, point where, double size)
    {
        content_ += "BT /Schrift " + number(size) + " Tf " + at(where) + " Td " + pdf_string(words) + " Tj ET\n";
    }

    // A sheet, white over what lies below it.
    void sheet(const area& box)
    {
        // The q and Q keep the white fill to this box; without them the texts and arrow heads
        // drawn later would be white too.
        content_ += "q 1 g " + box_of(box) + " re B Q\n";
    }

    // The grey goes from 0 for black to 1 for white; the box gets no outline.
    void filled(const area& box, double grey)
    {
        content_ += "q " + number(grey) + " g " + box_of(box) + " re f Q\n";
    }

    void line(point from, point to, bool dashed = false)
    {
        content_ += std::string(dashed ? "q [4 3] 0 d " : "q ") + at(from) + " m " + at(to) + " l S Q\n";
    }

    void arrow(point from, point to)
    {
        line(from, to);
        head(to, {to.x - from.x, to.y - from.y});
    }

    // A curve from `from` to `to` that leaves towards `out` and comes in
    // from `in`.
    void curved_arrow(point from, point out, point in, point to)
    {
        // The curve touches its last control point's direction at the end, so the head points from
        // `in` to `to`, not from the start.
        content_ += "q " + at(from) + " m " + at(out) + " " + at(in) + " " + at(to) + " c S Q\n";
        head(to, {to.x - in.x, to.y - in.y});
    }

    // `size` is half the width: 4 makes a cross of 8 by 8 points.
    void cross(point centre, double size)
    {
        // The lines save and restore the state themselves, but inherit this width from the state
        // around them.
        content_ += "q 1.5 w\n";
        line({centre.x - size, centre.y - size}, {centre.x + size, centre.y + size});
        line({centre.x - size, centre.y + size}, {centre.x + size, centre.y - size});
        content_ += "Q\n";
    }

    [[nodiscard]] const std::string& content() const { return content_; }

private:
    static std::string box_of(const area& box)
    {
        return number(box.left) + " " + number(box.bottom) + " " + number(box.width) + " " + number(box.height);
    }

    // A filled triangle with its point at `tip`, head_length long and as wide. Pointing straight
    // up, its other corners lie 7 below the tip and 3.5 to either side. The length of `direction`
    // does not matter.
    void head(point tip, point direction)
    {
        const double length = std::hypot(direction.x, direction.y);
        // Without a direction there is no head to draw, and the division below would have no
        // meaning.
        if (length == 0) {
            return;
        }
        const point along{direction.x / length * head_length, direction.y / length * head_length};
        const point across{-along.y / 2, along.x / 2};
        content_ += at(tip) + " m " + at({tip.x - along.x + across.x, tip.y - along.y + across.y}) + " l " +
                    at({tip.x - along.x - across.x, tip.y - along.y - across.y}) + " l f\n";
    }

    std::string content_;
};

// The words broken into lines of about `characters`, Helvetica's letters
// being about half as wide as high.
std::vector<std::string> broken(const std::string& words, std::size_t characters)
{
    std::vector<std::string> lines{""};
    std::size_t start = 0;
    while (start < words.size()) {
        // For the last word find gives npos, which is cut to the end of the text; start then
        // passes the end and the loop stops.
        const std::size_t end = std::min(words.find(' ', start), words.size());
        const std::string word = words.substr(start, end - start);
        // The 1 is the space between. With 10 characters, "Bogen zum Zine" becomes "Bogen zum" (9)
        // and "Zine", as all of it would take 14. Lengths are in bytes, and a word longer than the
        // limit stays whole on a line of its own.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > characters) {
            lines.emplace_back();
        }
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        start = end + 1;
    }
    return lines;
}

// The file's own name, without its folder, which the steps' text names.
std::string file_name(const std::string& path)
{
    // Either kind of slash ends a folder, so paths of Windows and of other systems both work.
    const std::size_t folder_end = path.find_last_of("/\\");
    return folder_end == std::string::npos ? path : path.substr(folder_end + 1);
}

// One step: its number, a drawing and the lines below it.
class step_panel {
public:
    // Divides the panel from the top: 24 points for the step's number, then the picture, then 77
    // for the caption. A panel 377 high leaves 276 for the picture.
    step_panel(drawing& drawn, const area& panel, std::size_t number)
        : drawn_(drawn), panel_(panel),
          picture_{panel.left, panel.bottom + caption_lines * caption_leading, panel.width,
                   panel.height - caption_lines * caption_leading - number_size * 2}
    {
        drawn_.text(std::to_string(number) + ".", {panel.left, panel.top() - number_size}, number_size);
    }

    // Each paragraph starts on a new line. The first baseline is 66 points above the panel's
    // bottom and each further one 11 lower, so a seventh line stands on the bottom itself; nothing
    // here stops an eighth.
    void caption(const std::vector<std::string>& paragraphs)
    {
        // A letter counts as 4.5 points wide, so a panel of 171 points takes 38 characters a line.
        const auto characters = static_cast<std::size_t>(panel_.width / (caption_size * 0.5));
        double baseline = panel_.bottom + caption_lines * caption_leading - caption_leading;
        for (const std::string& each : paragraphs) {
            for (const std::string& line : broken(each, characters)) {
                drawn_.text(line, {panel_.left, baseline}, caption_size);
                baseline -= caption_leading;
            }
        }
    }

    // The paper tray from above with the printer beyond it, which draws the
    // sheets in by the short edge: the stack with the side on top named, and
    // where the pencil cross is, if it is drawn.
    void tray(const user_text& side_on_top, std::optional<bool> cross_at_leading_edge, bool cross_on_sheet)
    {
        const area printer{picture_.left + picture_.width * 0.1, picture_.top() - printer_height,
                           picture_.width * 0.8, printer_height};
        drawn_.filled(printer, 0.8);
        drawn_.text("Drucker", {printer.left + 4, printer.bottom + 4}, caption_size);
        // Below the stack, room for the cross at its trailing edge.
        const double room = printer.bottom - picture_.bottom - 6 * head_length;
        // Half the picture's width, or less where the height is short: 28 points stay free above
        // the stack for the arrow and at least 14 below it for the cross.
        const double sheet_width = std::min(picture_.width * 0.5, room / sheet_ratio);
        const double top = printer.bottom - 4 * head_length;
        const area stack{picture_.centre_x() - sheet_width / 2, top - sheet_width * sheet_ratio, sheet_width,
                         sheet_width * sheet_ratio};
        // From the lowest sheet to the top one, as each covers those before it; the top sheet
        // comes last and lies exactly on `stack`.
        for (const double offset : {4.0, 2.0, 0.0}) {
            drawn_.sheet({stack.left + offset, stack.bottom - offset, stack.width, stack.height});
        }
        drawn_.text(side_on_top, {stack.left + 4, stack.bottom + stack.height / 2}, caption_size);
        // The stack goes up the page into the printer, so its upper edge is the leading one.
        drawn_.arrow({stack.centre_x(), stack.top() + 2}, {stack.centre_x(), printer.bottom - 2});
        // This asks whether there is a cross at all, not where: a value of false still draws one,
        // at the trailing edge.
        if (cross_at_leading_edge) {
            // The sign works for both edges, as it is added at the top and taken off at the
            // bottom: on the sheet the cross lies 7 points within the edge, otherwise 7 points
            // beyond it.
            const double inside = cross_on_sheet ? -head_length : head_length;
            const double y = *cross_at_leading_edge ? stack.top() + inside : stack.bottom - inside;
            drawn_.cross({stack.left + stack.width * 0.25, y}, 4);
        }
    }

    // A sheet turned over on its short or its long edge.
    void turned_sheet(bool long_edge)
    {
        // The sheet lies with its long edges at top and bottom. Turning it on one of them brings
        // the bottom edge up, so that arrow runs upwards beside the sheet; turning it on a short
        // edge brings the right side over to the left, so the other arrow runs above it.
        const area sheet = landscape_sheet();
        drawn_.sheet(sheet);
        if (long_edge) {
            drawn_.curved_arrow({sheet.right() + 4, sheet.bottom + 4}, {sheet.right() + 24, sheet.bottom + 4},
                                {sheet.right() + 24, sheet.top() - 4}, {sheet.right() + 4, sheet.top() - 4});
        } else {
            drawn_.curved_arrow({sheet.right() - 4, sheet.top() + 4}, {sheet.right() - 4, sheet.top() + 24},
                                {sheet.left + 4, sheet.top() + 24}, {sheet.left + 4, sheet.top() + 4});
        }
    }

    // Both diagonals strike the sheet out.
    void left_blank()
    {
        const area sheet = landscape_sheet();
        drawn_.sheet(sheet);
        drawn_.line({sheet.left, sheet.bottom}, {sheet.right(), sheet.top()});
        drawn_.line({sheet.left, sheet.top()}, {sheet.right(), sheet.bottom});
    }

    // A sheet with the lines it is folded (dashed) or cut along, as its
    // printed side is seen.
    void lined(const std::vector<sheet_line>& lines)
    {
        // Positions are fractions of the sheet, counted from its left and from its top, while y
        // grows upwards; hence the subtraction from top(). A level line at 0.25 lies a quarter of
        // the height below the upper edge.
        const area sheet = landscape_sheet();
        drawn_.sheet(sheet);
        for (const sheet_line& each : lines) {
            if (each.vertical) {
                const double x = sheet.left + each.position * sheet.width;
                drawn_.line({x, sheet.top() - each.from * sheet.height}, {x, sheet.top() - each.to * sheet.height},
                            !each.cut);
            } else {
                const double y = sheet.top() - each.position * sheet.height;
                drawn_.line({sheet.left + each.from * sheet.width, y}, {sheet.left + each.to * sheet.width, y},
                            !each.cut);
            }
        }
    }

    // The stack folded in the middle, its right half over onto its left.
    void folded()
    {
        const area sheet = landscape_sheet();
        drawn_.sheet(sheet);
        // The fold line sticks out 6 points at either end, so that it shows beyond the sheet's
        // outline.
        drawn_.line({sheet.centre_x(), sheet.bottom - 6}, {sheet.centre_x(), sheet.top() + 6}, true);
        const double y = sheet.top() - sheet.height / 3;
        // From the middle of the right half, up over the sheet's top, down to the middle of the
        // left half.
        drawn_.curved_arrow({sheet.right() - sheet.width / 4, y}, {sheet.right() - sheet.width / 4, sheet.top() + 20},
                            {sheet.left + sheet.width / 4, sheet.top() + 20}, {sheet.left + sheet.width / 4, y});
    }

private:
    [[nodiscard]] area landscape_sheet() const
    {
        // At most three quarters of the picture's width. The 30 points taken off the height are
        // the 6 below the sheet and 24 above it, which the arrows over its top edge need.
        const double width = std::min(picture_.width * 0.75, (picture_.height - 30) * sheet_ratio);
        return {picture_.centre_x() - width / 2, picture_.bottom + 6, width, width / sheet_ratio};
    }

    drawing& drawn_;
    area panel_;
    area picture_;
};

// What each step draws; the side on top of the stack in the tray carries
// over from putting it back to the second pass.
class step_drawer {
public:
    // Made anew for each step, so it keeps only references; the caller owns the text of the side
    // on top, which would otherwise be lost between steps. std::visit needs a call operator here
    // for each kind of step.
    explicit step_drawer(step_panel& panel, user_text& side_on_top) : panel_(panel), side_on_top_(side_on_top) {}

    void operator()(const print_one_side& step)
    {
        // The marked pass starts from a blank stack. Any other pass shows what the last put_back
        // left on top, so this must be settled before the tray is drawn.
        if (step.mark_first) {
            side_on_top_ = "leer";
        }
        panel_.tray(side_on_top_, step.mark_first ? std::optional<bool>(true) : std::nullopt, true);
        std::vector<std::string> lines{file_name(step.file) + " drucken: einseitig, eine Seite pro Blatt",
                                       step.outside ? "die Außenseiten der Bogen" : "die Innenseiten"};
        if (step.mark_first) {
            // Put in front, as the cross has to be on the sheet before printing starts.
            lines.insert(lines.begin(), "vorher ein Kreuz auf den obersten Bogen, an die Kante, die zuerst "
                                        "hineingeht");
        }
        panel_.caption(lines);
    }

    void operator()(const skip_blank_sides& step)
    {
        panel_.left_blank();
        panel_.caption({file_name(step.file) + " ist leer und braucht nicht gedruckt zu werden"});
    }

    void operator()(const print_both_sides& step)
    {
        panel_.turned_sheet(step.long_edge);
        panel_.caption({file_name(step.file) + " drucken: beidseitig, an der " +
                        (step.long_edge ? "langen" : "kurzen") + " Kante wenden"});
    }

    void operator()(const put_back& step)
    {
        // Stored before drawing, as the tray here and that of the next pass both show it.
        side_on_top_ = step.printed_side_up ? "bedruckt" : "leer";
        // The cross is drawn beside the edge here, not on the sheet as in the first pass. Its edge
        // is the one for a printer that draws in the short edge; the caption tells the others to
        // reverse it.
        panel_.tray(side_on_top_, step.marked_edge_first_on_short_edge_feed, false);
        panel_.caption({std::string("den Stapel zurück ins Papiermagazin: die bedruckte Seite ") +
                            (step.printed_side_up ? "oben" : "unten"),
                        std::string("die Kante mit dem Kreuz geht ") +
                            (step.marked_edge_first_on_short_edge_feed ? "zuerst" : "zuletzt") +
                            " hinein (zieht der Drucker die lange Kante ein: umgekehrt)"});
    }

    void operator()(const fold& step)
    {
        panel_.folded();
        std::vector<std::string> lines;
        if (step.title_page_underneath) {
            lines.emplace_back("den Stapel so hinlegen, dass die Titelseite oben liegt");
        }
        // The picture is the same for one signature or several; only the caption tells how to
        // divide the stack.
        lines.emplace_back(step.signatures.size() == 1
                               ? std::string("in der Mitte falten: das ist das Heft")
                               : "von oben her in " + std::to_string(step.signatures.size()) +
                                     " Lagen teilen, jede für sich in der Mitte falten, Lage 1 oben");
        panel_.caption(lines);
    }

    void operator()(const cut_stacks& step)
    {
        // The one cut goes through the same drawing as a zine's lines, which makes it solid if it
        // is marked as a cut.
        panel_.lined({step.cut});
        std::vector<std::string> lines;
        if (step.title_page_underneath) {
            lines.emplace_back("den Stapel so hinlegen, dass die Titelseite oben liegt");
        }
        lines.emplace_back(std::string("an der Linie durchschneiden, die ") +
                           (step.right_to_left ? "rechte Hälfte auf die linke" : "linke Hälfte auf die rechte") +
                           " legen" + (step.stacks.size() == 1 ? "" : ", jeden Stapel für sich"));
        panel_.caption(lines);
    }

    void operator()(const print_in_one_pass& step)
    {
        // With no cross asked for, the last argument has no effect.
        panel_.tray("leer", std::nullopt, true);
        panel_.caption({file_name(step.file) + " drucken: einseitig, eine Seite pro Blatt",
                        "die Rückseiten bleiben leer"});
    }

    void operator()(const fold_zines& step)
    {
        panel_.lined(step.lines);
        std::vector<std::string> lines;
        if (step.title_page_underneath) {
            lines.emplace_back("den Stapel so hinlegen, dass die Titelseite oben liegt");
        }
        lines.emplace_back(step.zines.size() == 1 ? "den Bogen zum Zine falten, wie die Schritte sagen"
                                                  : "jeden Bogen für sich zum Zine falten, wie die Schritte sagen");
        panel_.caption(lines);
    }

    // There is no picture for this step, so the space above its caption stays empty.
    void operator()(const read_test_print& /*step*/) { panel_.caption({"den Testdruck lesen"}); }

    void operator()(const wrap_in_cover& /*step*/)
    {
        panel_.folded();
        panel_.caption({"den Umschlag in der Mitte falten und das Heft hineinlegen"});
    }

private:
    step_panel& panel_;
    user_text& side_on_top_;
};

} // namespace

std::string drawn_steps(const std::vector<printing_step>& steps, double width, double height)
{
    drawing drawn;
    drawn.text("Drucken und falten", {margin, height - margin - title_size}, title_size);
    // Counted as at least 1, so that an empty list does not divide by 0; the page then holds the
    // title alone.
    const double count = static_cast<double>(std::max<std::size_t>(steps.size(), 1));
    // On a page of 842 by 595 points with four steps, each panel is (842 - 72 - 84) / 4 = 171.5
    // wide and 377.3 high, the smaller of 473 and 2.2 times the width.
    const double panel_width = (width - 2 * margin - (count - 1) * gap) / count;
    const double panel_height = std::min(height - 3 * margin - title_size, panel_width * 2.2);
    const double bottom = height - 2 * margin - title_size - panel_height;
    user_text side_on_top = "leer";
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const double left = margin + static_cast<double>(index) * (panel_width + gap);
        step_panel panel(drawn, {left, bottom, panel_width, panel_height}, index + 1);
        std::visit(step_drawer(panel, side_on_top), steps[index]);
        // Arrows stand only between panels, 20 points long, with 4 points free at either end of
        // the gap.
        if (index + 1 < steps.size()) {
            const double y = bottom + panel_height / 2;
            drawn.arrow({left + panel_width + 4, y}, {left + panel_width + gap - 4, y});
        }
    }
    return drawn.content();
}

} // namespace bogenlauf::imposer
