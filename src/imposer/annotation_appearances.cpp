/*
 * Turns the entries of PDF annotations and form widgets into appearance streams, the content a
 * viewer shows for them. For markup, draw_markup_appearance picks a draw function by subtype; that
 * function appends operators to the content of one `drawing`, which collects the resources
 * alongside and finally replaces the annotation's /AP. Buttons and fields build their content as a
 * string and wrap it with form_stream instead. In both, an empty colour operator means that the
 * part is not painted. Colours, widths and dashes must be written before a path begins, and the
 * painting operator after it.
 */
#include "imposer/annotation_appearances.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <qpdf/QUtil.hh>

#include "imposer/pdf_numbers.hpp"
#include "imposer/standard_fonts.hpp"

namespace bogenlauf::imposer {

namespace {

using rectangle = QPDFObjectHandle::Rectangle;

// A position, or a direction and distance as in `up` and `back` below. Most markup uses the page's
// coordinates; free text counts from the lower left corner of its box.
struct point {
    double x;
    double y;
};

// Coordinates to a thousandth of a point, finer than any printer draws.
std::string number(double value)
{
    return decimal_number(value, 3);
}

std::string operands_of(point where)
{
    return number(where.x) + " " + number(where.y);
}

// The array's numbers, or none where any item is not a finite number.
std::vector<double> numbers_of(QPDFObjectHandle array)
{
    std::vector<double> numbers;
    if (!array.isArray()) {
        return numbers;
    }
    for (QPDFObjectHandle& item : array.getArrayAsVector()) {
        double value = 0;
        if (!item.getValueAsNumber(value) || !std::isfinite(value)) {
            // Leaving out just the bad item would shift the later ones, so that a y could be read
            // as an x; callers see an empty list instead, the same as for a missing array.
            return {};
        }
        numbers.push_back(value);
    }
    return numbers;
}

std::vector<point> points_of(const QPDFObjectHandle& array)
{
    const std::vector<double> numbers = numbers_of(array);
    std::vector<point> points;
    // Testing at + 1 drops an odd number at the end and copes with an empty list: five numbers
    // give two points.
    for (std::size_t at = 0; at + 1 < numbers.size(); at += 2) {
        points.push_back({numbers[at], numbers[at + 1]});
    }
    return points;
}

std::optional<rectangle> rectangle_of(QPDFObjectHandle annotation)
{
    QPDFObjectHandle area = annotation.getKey("/Rect");
    if (!area.isRectangle()) {
        return std::nullopt;
    }
    // The library sorts the corners, so llx is not above urx nor lly above ury, whatever order the
    // array has. Callers rely on this when they subtract them for a width and height.
    const rectangle box = area.getArrayAsRectangle();
    if (!std::isfinite(box.llx) || !std::isfinite(box.lly) || !std::isfinite(box.urx) || !std::isfinite(box.ury)) {
        return std::nullopt;
    }
    return box;
}

// The operator that sets a colour of 1 (grey), 3 (RGB) or 4 (CMYK)
// components; empty for none, as an empty array asks.
std::string colour_operator(const std::vector<double>& components, bool stroking)
{
    std::string operands;
    for (const double component : components) {
        operands += number(component) + " ";
    }
    // The number of components alone decides the colour space, so three components give RG for
    // strokes and rg for fills. Other counts, such as 2, give the empty string too, which callers
    // take as no colour.
    switch (components.size()) {
    case 1:
        return operands + (stroking ? "G" : "g");
    case 3:
        return operands + (stroking ? "RG" : "rg");
    case 4:
        return operands + (stroking ? "K" : "k");
    default:
        return "";
    }
}

std::string colour_operator(const QPDFObjectHandle& colour, bool stroking)
{
    return colour_operator(numbers_of(colour), stroking);
}

// The width of the border: /BS's, the third number of /Border, or 1.
double border_width(QPDFObjectHandle annotation)
{
    double width = 1;
    QPDFObjectHandle style = annotation.getKey("/BS");
    // /BS goes before /Border, but only when it has a /W. A /W that is not a number leaves the
    // width at 1.
    if (style.isDictionary() && style.hasKey("/W")) {
        style.getKey("/W").getValueAsNumber(width);
    } else if (const std::vector<double> border = numbers_of(annotation.getKey("/Border")); border.size() >= 3) {
        width = border[2];
    }
    // The finite test comes before the clamp because comparisons with NaN are false and clamp
    // would hand it back. A width of -2 becomes 0 and one of 500 becomes 100.
    return std::isfinite(width) ? std::clamp(width, 0.0, 100.0) : 1;
}

// The dashes of a dashed border, as the operator that sets them.
std::string dashes(QPDFObjectHandle annotation)
{
    QPDFObjectHandle style = annotation.getKey("/BS");
    if (!style.isDictionary() || !style.getKey("/S").isNameAndEquals("/D")) {
        return "";
    }
    std::vector<double> pattern = numbers_of(style.getKey("/D"));
    // The d operator takes no negative lengths and not all zeros, so such patterns, like a missing
    // one, become 3 on, 3 off. Lengths 0 and 3 are kept, since one of them is positive.
    if (pattern.empty() || std::none_of(pattern.begin(), pattern.end(), [](double length) { return length > 0; }) ||
        std::any_of(pattern.begin(), pattern.end(), [](double length) { return length < 0; })) {
        pattern = {3};
    }
    std::string operands = "[";
    for (const double length : pattern) {
        if (operands.size() > 1) {
            operands += ' ';
        }
        operands += number(length);
    }
    operands += "] 0 d\n";
    return operands;
}

// What an appearance draws with: its content and the resources it needs.
class drawing {
public:
    explicit drawing(const QPDFObjectHandle& annotation) : annotation_(annotation)
    {
        // Must come before the opacity is read, as graphics_state() looks into this dictionary.
        resources_ = QPDFObjectHandle::newDictionary();
        double opacity = 1;
        annotation_.getKey("/CA").getValueAsNumber(opacity);
        // An opacity of 1, also the value when /CA is missing or no number, is what a viewer
        // starts with and needs no graphics state.
        if (std::isfinite(opacity) && opacity >= 0 && opacity < 1) {
            // /CA holds for strokes and /ca for fills, so a filled shape with a border needs both
            // to fade evenly.
            graphics_state().replaceKey("/CA", QPDFObjectHandle::newReal(number(opacity)));
            graphics_state().replaceKey("/ca", QPDFObjectHandle::newReal(number(opacity)));
        }
    }

    // Highlights are laid over the text as a marker is, which leaves the
    // text black.
    void multiply() { graphics_state().replaceKey("/BM", QPDFObjectHandle::newName("/Multiply")); }

    // The name carries its slash and must be the one the content gives to Tf, or the viewer finds
    // no font.
    void add_font(const std::string& name, const QPDFObjectHandle& font)
    {
        if (!resources_.hasKey("/Font")) {
            resources_.replaceKey("/Font", QPDFObjectHandle::newDictionary());
        }
        resources_.getKey("/Font").replaceKey(name, font);
    }

    // Hands out the string itself, so the draw functions append to it in place; the reference is
    // good as long as the drawing lives.
    std::string& content() { return content_; }

    // Gives the annotation the drawing as its appearance, in the box, and
    // the only one: a state it names would hide a single appearance.
    void make_appearance(QPDF& document, const rectangle& box)
    {
        // The q and Q pair keeps colours, clips and widths within the drawing. The graphics state
        // is set ahead of the content, so multiply() works on everything drawn even when it is
        // called after content was added.
        std::string drawn = "q\n";
        if (resources_.hasKey("/ExtGState")) {
            drawn += "/GS0 gs\n";
        }
        drawn += content_ + "Q\n";
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&document, drawn);
        QPDFObjectHandle dictionary = stream.getDict();
        dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        // Viewers fit this box onto the annotation's /Rect and clip to it. A box equal to /Rect
        // thus lets the content use page coordinates, while one starting at 0 0 lets it count from
        // its own corner.
        dictionary.replaceKey("/BBox", pdf_rectangle(box));
        dictionary.replaceKey("/Resources", resources_);
        QPDFObjectHandle appearances = QPDFObjectHandle::newDictionary();
        appearances.replaceKey("/N", stream);
        annotation_.replaceKey("/AP", appearances);
        annotation_.removeKey("/AS");
    }

private:
    // Creates the state on first use, so that a drawing with neither opacity nor blending gets no
    // /ExtGState and make_appearance writes no gs. The handle returned shares the dictionary in
    // the resources, so keys put into it stay there.
    QPDFObjectHandle graphics_state()
    {
        if (!resources_.hasKey("/ExtGState")) {
            QPDFObjectHandle states = QPDFObjectHandle::newDictionary();
            states.replaceKey("/GS0", QPDFObjectHandle::newDictionary());
            resources_.replaceKey("/ExtGState", states);
        }
        return resources_.getKey("/ExtGState").getKey("/GS0");
    }

    QPDFObjectHandle annotation_;
    QPDFObjectHandle resources_;
    std::string content_;
};

// How a path is painted: filled in the interior colour, stroked in the
// border colour, both or neither.
std::string painted(bool filled, bool stroked)
{
    if (filled && stroked) {
        return "B\n";
    }
    if (filled) {
        return "f\n";
    }
    // A path has to be ended by some painting operator; n ends it without leaving a mark.
    return stroked ? "S\n" : "n\n";
}

// What pens_of chose. The draw functions ask whether a string is empty to learn if they stroke or
// fill.
struct pens {
    std::string stroke; // the colour operator, empty for no border
    std::string fill;   // the colour operator, empty for no interior
    double width;
};

// The border's colour (/C), interior colour (/IC), width and dashes.
pens pens_of(QPDFObjectHandle annotation, std::string& content)
{
    // Besides returning the choice, this writes the colour, width and dash operators to the
    // content. Call it before the first path operator, since PDF allows no such settings between
    // the start of a path and its painting.
    pens chosen{colour_operator(annotation.getKey("/C"), true), colour_operator(annotation.getKey("/IC"), false),
                border_width(annotation)};
    // In PDF a line width of 0 is the thinnest line the device can draw, not an absent one, so the
    // stroke is dropped here.
    if (chosen.width == 0) {
        chosen.stroke.clear();
    }
    if (!chosen.stroke.empty()) {
        content += chosen.stroke + "\n" + number(chosen.width) + " w\n" + dashes(annotation);
    }
    if (!chosen.fill.empty()) {
        content += chosen.fill + "\n";
    }
    return chosen;
}

// Leaves the path open and unpainted, for the caller to close with h and to paint. No points give
// an empty string.
std::string polyline(const std::vector<point>& points)
{
    std::string path;
    for (std::size_t at = 0; at < points.size(); ++at) {
        path += operands_of(points[at]) + (at == 0 ? " m\n" : " l\n");
    }
    return path;
}

// Text marked up: each quadrilateral of its quad points, given as a
// viewer takes them, the upper edge's two points before the lower's.
void draw_text_markup(drawing& drawn, QPDFObjectHandle annotation, const std::string& kind)
{
    const std::vector<double> quads = numbers_of(annotation.getKey("/QuadPoints"));
    // A highlight is an area and needs the fill colour; the other kinds are lines and need the
    // stroke colour. Without a colour the appearance stays empty.
    const std::string colour = colour_operator(annotation.getKey("/C"), kind != "/Highlight");
    if (colour.empty()) {
        return;
    }
    std::string& content = drawn.content();
    content += colour + "\n";
    if (kind == "/Highlight") {
        drawn.multiply();
    }
    // Eight numbers make one quadrilateral, and a rest of fewer is left out: 18 numbers give two.
    for (std::size_t first = 0; first + 8 <= quads.size(); first += 8) {
        const point upper_left{quads[first], quads[first + 1]};
        const point upper_right{quads[first + 2], quads[first + 3]};
        const point lower_left{quads[first + 4], quads[first + 5]};
        const point lower_right{quads[first + 6], quads[first + 7]};
        if (kind == "/Highlight") {
            // The corners are walked around the edge, lower right before lower left; in the order
            // they are stored the outline would cross itself.
            content += polyline({upper_left, upper_right, lower_right, lower_left}) + "h f\n";
            continue;
        }
        // Measured along the left edge rather than by y alone, so that turned text gets its true
        // height. A height of 0 has no direction and would divide by zero below.
        const double height = std::hypot(upper_left.x - lower_left.x, upper_left.y - lower_left.y);
        if (height == 0) {
            continue;
        }
        // A line a fourteenth of the text's height, as viewers draw it
        // through the text; under it, a line of a point at its lower edge.
        const double thickness = height / 14;
        // Unit vector from the lower edge to the upper. `raised` moves a point along it, so the
        // lines follow text at any angle.
        const point up{(upper_left.x - lower_left.x) / height, (upper_left.y - lower_left.y) / height};
        const auto raised = [&](point from, double by) { return point{from.x + up.x * by, from.y + up.y * by}; };
        if (kind == "/Underline") {
            content += "1 w\n" + polyline({lower_left, lower_right}) + "S\n";
            continue;
        }
        content += number(thickness) + " w\n";
        if (kind == "/StrikeOut") {
            // For a height of 14 the line is 1 wide and lies 6.3 above the lower edge.
            content += polyline({raised(lower_left, height * 0.45), raised(lower_right, height * 0.45)}) + "S\n";
        } else {
            // Squiggly: a zigzag along the lower edge, a sixth of the height high.
            const double length = std::hypot(lower_right.x - lower_left.x, lower_right.y - lower_left.y);
            // One stroke of the zigzag for each third of the height: an edge 60 long under text 12
            // high gets 60 / 4 = 15. The least is 1, because `share` divides by it.
            const int waves = std::clamp(static_cast<int>(length / (height / 3)), 1, 10000);
            std::vector<point> zigzag;
            for (int step = 0; step <= waves; ++step) {
                const double share = static_cast<double>(step) / waves;
                const point on_edge{lower_left.x + (lower_right.x - lower_left.x) * share,
                                    lower_left.y + (lower_right.y - lower_left.y) * share};
                // Even steps stay near the edge and odd ones rise to a sixth of the height, which
                // makes the zigzag; sharing out the edge evenly puts the last point at its very
                // end.
                zigzag.push_back(raised(on_edge, step % 2 == 0 ? thickness : height / 6));
            }
            content += polyline(zigzag) + "S\n";
        }
    }
}

// A square or a circle within the rectangle, its border inside it.
void draw_square_or_circle(drawing& drawn, const QPDFObjectHandle& annotation, const rectangle& box, bool circle)
{
    std::string& content = drawn.content();
    const pens chosen = pens_of(annotation, content);
    // A stroke lies half on either side of its path, so the path moves in by half the width. In a
    // box 100 wide, a border of 4 gives a path 96 wide that starts 2 from the left.
    const double inset = chosen.stroke.empty() ? 0 : chosen.width / 2;
    const double left = box.llx + inset;
    const double bottom = box.lly + inset;
    // A border wider than the box would make the size negative; the shape shrinks to nothing
    // instead.
    const double width = std::max(0.0, box.urx - box.llx - 2 * inset);
    const double height = std::max(0.0, box.ury - box.lly - 2 * inset);
    if (!circle) {
        content += number(left) + " " + number(bottom) + " " + number(width) + " " + number(height) + " re\n";
    } else {
        // Four Bézier curves, each a quarter of the ellipse.
        constexpr double kappa = 0.5523;
        const point centre{left + width / 2, bottom + height / 2};
        const double rx = width / 2;
        const double ry = height / 2;
        content += operands_of({centre.x + rx, centre.y}) + " m\n";
        // Counterclockwise from the rightmost point. Each entry holds two control points and the
        // end point; the start is where the curve before it ended, and the last one returns to the
        // first point.
        const std::vector<std::vector<point>> quarters = {
            {{centre.x + rx, centre.y + kappa * ry}, {centre.x + kappa * rx, centre.y + ry}, {centre.x, centre.y + ry}},
            {{centre.x - kappa * rx, centre.y + ry}, {centre.x - rx, centre.y + kappa * ry}, {centre.x - rx, centre.y}},
            {{centre.x - rx, centre.y - kappa * ry}, {centre.x - kappa * rx, centre.y - ry}, {centre.x, centre.y - ry}},
            {{centre.x + kappa * rx, centre.y - ry},
             {centre.x + rx, centre.y - kappa * ry},
             {centre.x + rx, centre.y}}};
        for (const std::vector<point>& quarter : quarters) {
            content += operands_of(quarter[0]) + " " + operands_of(quarter[1]) + " " + operands_of(quarter[2]) + " c\n";
        }
        content += "h\n";
    }
    content += painted(!chosen.fill.empty(), !chosen.stroke.empty());
}

// An arrowhead at `tip` of a line that comes from `from`, open or closed
// and filled in the interior colour.
std::string arrowhead(point tip, point from, double width, const std::string& ending, bool filled)
{
    const double length = std::hypot(tip.x - from.x, tip.y - from.y);
    // A line whose ends coincide has no direction to point in, and the divisions below need a
    // length.
    if (length == 0) {
        return "";
    }
    const double size = std::max(3.0, 3 * width);
    // `back` runs from the tip along the line and `side` stands at a right angle to it, a third as
    // long. For a width of 1 the size is 3, so the head is 4.5 long and reaches 1.5 to either
    // side.
    const point back{(from.x - tip.x) / length * size * 1.5, (from.y - tip.y) / length * size * 1.5};
    const point side{-back.y / 3, back.x / 3};
    const std::string path = polyline({{tip.x + back.x + side.x, tip.y + back.y + side.y},
                                       tip,
                                       {tip.x + back.x - side.x, tip.y + back.y - side.y}});
    if (ending == "/ClosedArrow") {
        // Stroked without asking, because draw_line comes here only when there is a border colour.
        // The fill colour was set by pens_of.
        return path + "h " + painted(filled, true);
    }
    // Endings other than the two arrows add nothing, and the line simply stops there.
    return ending == "/OpenArrow" ? path + "S\n" : "";
}

void draw_line(drawing& drawn, QPDFObjectHandle annotation)
{
    const std::vector<point> ends = points_of(annotation.getKey("/L"));
    if (ends.size() != 2) {
        return;
    }
    std::string& content = drawn.content();
    const pens chosen = pens_of(annotation, content);
    // A line is all stroke: without a border colour or with a width of 0 there is nothing to draw,
    // whatever the interior colour.
    if (chosen.stroke.empty()) {
        return;
    }
    content += polyline(ends) + "S\n";
    QPDFObjectHandle endings = annotation.getKey("/LE");
    if (endings.isArray() && endings.getArrayNItems() == 2) {
        // The two names in /LE go with the two ends in order. Each head takes the opposite end as
        // the point it comes from, so both point outwards.
        for (int end = 0; end < 2; ++end) {
            QPDFObjectHandle ending = endings.getArrayItem(end);
            if (ending.isName()) {
                const point tip = ends[static_cast<std::size_t>(end)];
                const point from = ends[static_cast<std::size_t>(1 - end)];
                content += arrowhead(tip, from, chosen.width, ending.getName(), !chosen.fill.empty());
            }
        }
    }
}

// Ink: each of its paths; polygons and polylines: their vertices.
void draw_paths(drawing& drawn, QPDFObjectHandle annotation, const std::string& kind)
{
    std::string& content = drawn.content();
    const pens chosen = pens_of(annotation, content);
    // Round caps and joins, so that drawn strokes and sharp corners get no square ends or spikes.
    content += "1 J 1 j\n";
    if (kind == "/Ink") {
        QPDFObjectHandle ink = annotation.getKey("/InkList");
        if (ink.isArray() && !chosen.stroke.empty()) {
            for (QPDFObjectHandle& path : ink.getArrayAsVector()) {
                // Every path is stroked by itself, so no line joins the end of one to the start of
                // the next.
                content += polyline(points_of(path)) + "S\n";
            }
        }
        return;
    }
    const std::vector<point> vertices = points_of(annotation.getKey("/Vertices"));
    if (vertices.empty()) {
        return;
    }
    const bool closed = kind == "/Polygon";
    // Filling would close an open polyline by a straight edge, so only polygons are filled, even
    // if a polyline has an interior colour.
    content += polyline(vertices) + (closed ? "h " : "") +
               painted(closed && !chosen.fill.empty(), !chosen.stroke.empty());
}

// What a default appearance string (/DA) sets: the font, its size and the
// colour of the text.
struct text_appearance {
    // These values stand when the string leaves something out. Size 0 means that the caller
    // chooses: 10 for free text, a share of the box for buttons. The single colour component 0 is
    // black.
    std::string font = "/Helv";
    double size = 0;
    std::vector<double> colour{0};
};

// Operands come before their operator in PDF content, so they are collected until an operator
// arrives and then dropped. In "0 g /Helv 12 Tf", the 0 becomes the colour at g, then the name and
// the 12 are taken at Tf. A later setting replaces an earlier one.
class appearance_reader final : public QPDFObjectHandle::ParserCallbacks {
public:
    void handleObject(QPDFObjectHandle object) override
    {
        if (!object.isOperator()) {
            operands_.push_back(object);
            return;
        }
        const std::string name = object.getOperatorValue();
        // Counted from the end, so that stray operands before the name and size do no harm.
        if (name == "Tf" && operands_.size() >= 2 && operands_[operands_.size() - 2].isName()) {
            read_.font = operands_[operands_.size() - 2].getName();
            operands_.back().getValueAsNumber(read_.size);
        } else if (name == "g" || name == "rg" || name == "k") {
            std::vector<double> colour;
            for (QPDFObjectHandle& operand : operands_) {
                double value = 0;
                if (operand.getValueAsNumber(value)) {
                    colour.push_back(value);
                }
            }
            // Just the components are kept; colour_operator finds the operator again from their
            // number, for strokes as well as fills.
            read_.colour = colour;
        }
        // Also done after operators that are not understood, or their operands would be taken for
        // those of the next one.
        operands_.clear();
    }

    // The library's base class demands this method; nothing is left to do at the end.
    void handleEOF() override {}

    [[nodiscard]] text_appearance read() const { return read_; }

private:
    text_appearance read_;
    std::vector<QPDFObjectHandle> operands_;
};

text_appearance text_appearance_of(QPDF& document, const std::string& appearance)
{
    appearance_reader reader;
    try {
        // Wrapped in a stream because the library's content parser reads streams; no other object
        // refers to it afterwards.
        QPDFObjectHandle::newStream(&document, appearance).parseAsContents(&reader);
    } catch (const std::exception&) { // NOLINT(bugprone-empty-catch): what was read before the damage counts
    }
    text_appearance read = reader.read();
    // Sizes that make no sense are treated as not given: 12 stays, while -5 and 1200 become 0 and
    // leave the choice to the caller.
    if (!std::isfinite(read.size) || read.size < 0 || read.size > 1000) {
        read.size = 0;
    }
    return read;
}

// The form's font of that name, or null.
QPDFObjectHandle font_named(const QPDFObjectHandle& default_resources, const std::string& name)
{
    QPDFObjectHandle resources = default_resources;
    QPDFObjectHandle fonts = resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle::newNull();
    return fonts.isDictionary() ? fonts.getKey(name) : QPDFObjectHandle::newNull();
}

// The font for the text: the form's font of that name where it is a simple
// font in the encoding of Windows, else Helvetica in that encoding.
QPDFObjectHandle font_for_text(const QPDFObjectHandle& default_resources, const std::string& name)
{
    QPDFObjectHandle font = font_named(default_resources, name);
    QPDFObjectHandle subtype = font.isDictionary() ? font.getKey("/Subtype") : QPDFObjectHandle::newNull();
    // draw_free_text writes one byte per character in the encoding of Windows, so the font must
    // read bytes the same way. A composite font could take two bytes for one character.
    if (font.isDictionary() && font.getKey("/Encoding").isNameAndEquals("/WinAnsiEncoding") &&
        (subtype.isNameAndEquals("/Type1") || subtype.isNameAndEquals("/TrueType"))) {
        return font;
    }
    return standard_font("/Helvetica", font_encoding::windows);
}

// The width of the text in the font, by its widths where it gives them,
// else by the mean width of Helvetica's letters.
double text_width(const std::string& encoded, QPDFObjectHandle font, double size)
{
    // /Widths starts at the code in /FirstChar and counts in thousandths of the font size: with a
    // first code of 32, the letter A, code 65, has its width at index 33.
    const std::vector<double> widths = numbers_of(font.getKey("/Widths"));
    long long first = 0;
    font.getKey("/FirstChar").getValueAsInt(first);
    double width = 0;
    for (const char character : encoded) {
        // Through unsigned char, as accented letters lie above 127 and a plain char may hold them
        // as negative numbers.
        const auto code = static_cast<long long>(static_cast<unsigned char>(character));
        const bool given = code >= first && code - first < static_cast<long long>(widths.size());
        // Codes outside the array count 520. Ten characters without widths at size 10 thus measure
        // 5200 / 1000 * 10 = 52.
        width += given ? widths[static_cast<std::size_t>(code - first)] : 520;
    }
    return width / 1000 * size;
}

// The text's lines as they fit the width: at its line breaks and, where a
// line is too long, between words.
std::vector<std::string> lines_within(const std::string& encoded, QPDFObjectHandle font, double size, double width)
{
    std::vector<std::string> lines;
    std::string paragraph;
    // Fills lines greedily: words join the line until the next one would pass the width. Appends
    // to `lines` and is called once per paragraph.
    const auto wrap = [&](const std::string& text) {
        std::string line;
        std::size_t start = 0;
        // With <= the loop also runs for an empty text, and the push after it adds an empty line,
        // so blank lines keep their height.
        while (start <= text.size()) {
            const std::size_t space = std::min(text.find(' ', start), text.size());
            const std::string word = text.substr(start, space - start);
            std::string longer = line;
            if (!longer.empty()) {
                longer += ' ';
            }
            longer += word;
            // The first word of a line is taken however long it is. Words are not broken; the clip
            // in draw_free_text cuts off what sticks out.
            if (!line.empty() && text_width(longer, font, size) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            start = space + 1;
        }
        lines.push_back(line);
    };
    for (std::size_t at = 0; at < encoded.size(); ++at) {
        const char character = encoded[at];
        if (character == '\r' || character == '\n') {
            wrap(paragraph);
            paragraph.clear();
            // A carriage return with a line feed is one break, not two.
            if (character == '\r' && at + 1 < encoded.size() && encoded[at + 1] == '\n') {
                ++at;
            }
        } else {
            paragraph += character;
        }
    }
    // The text after the last break has no break to trigger it. This call also means that there is
    // at least one line, even for an empty text.
    wrap(paragraph);
    return lines;
}

// Free text: its box, bordered in the colour of its text, filled in /C
// where it gives one, and its text from the top left, line under line.
void draw_free_text(QPDF& document, drawing& drawn, QPDFObjectHandle annotation,
                    const QPDFObjectHandle& default_resources, const rectangle& box)
{
    QPDFObjectHandle form = document.getRoot().getKey("/AcroForm");
    QPDFObjectHandle given = annotation.getKey("/DA");
    // An annotation without its own default appearance takes the one of the form; with neither,
    // the defaults of text_appearance hold.
    if (!given.isString() && form.isDictionary()) {
        given = form.getKey("/DA");
    }
    const text_appearance style = text_appearance_of(document, given.isString() ? given.getStringValue() : "");
    const double size = style.size > 0 ? style.size : 10;
    const double width = box.urx - box.llx;
    const double height = box.ury - box.lly;
    const double border = border_width(annotation);
    const std::string fill = colour_operator(annotation.getKey("/C"), false);
    std::string& content = drawn.content();
    if (border > 0 || !fill.empty()) {
        content += colour_operator(style.colour, true) + "\n" + fill + "\n" + number(border) + " w\n";
        content += dashes(annotation);
        // The rectangle is moved in by half the border to keep the stroke within the box. With a
        // border of 0 only the fill is painted.
        content += number(border / 2) + " " + number(border / 2) + " " + number(width - border) + " " +
                   number(height - border) + " re\n" + painted(!fill.empty(), border > 0);
    }
    QPDFObjectHandle text = annotation.getKey("/Contents");
    if (!text.isString()) {
        return;
    }
    const QPDFObjectHandle font = font_for_text(default_resources, style.font);
    drawn.add_font(style.font, font);
    // Twice the border on every side: a border of 1 leaves 2 free, and the text gets the box's
    // width less 4.
    const double margin = 2 * border;
    // Converted before wrapping, so that the widths are looked up by the same bytes that are
    // written. Characters the encoding lacks become question marks.
    const std::vector<std::string> lines =
        lines_within(QUtil::utf8_to_win_ansi(text.getUTF8Value(), '?'), font, size, width - 2 * margin);
    long long quadding = 0;
    annotation.getKey("/Q").getValueAsInt(quadding);
    // Clips to the area within the margins, so long words and surplus lines do not run over the
    // border. The clip lasts until the Q that make_appearance adds.
    content += number(margin) + " " + number(margin) + " " + number(width - 2 * margin) + " " +
               number(height - 2 * margin) + " re W n\n";
    content += "BT\n" + colour_operator(style.colour, false) + "\n" + style.font + " " + number(size) + " Tf\n";
    // Td moves from the start of the previous line, not from the corner, so each line is placed by
    // the difference. Centred lines starting at 22 and 12 are written as moves of 22 and -10.
    double previous_left = 0;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const double free = width - 2 * margin - text_width(lines[line], font, size);
        const double left = margin + (quadding == 1 ? free / 2 : quadding == 2 ? free : 0);
        // The first line climbs from the lower edge to one size below the top margin: with height
        // 50, margin 2 and size 10, to 38. Later lines go down by the font size. The sign turns
        // when written.
        const double down = line == 0 ? -(height - margin - size) : size;
        // unparse() writes the string with its delimiters and escapes, so parentheses in the text
        // do not end it early.
        content += number(left - previous_left) + " " + number(-down) + " Td\n" +
                   QPDFObjectHandle::newString(lines[line]).unparse() + " Tj\n";
        previous_left = left;
    }
    content += "ET\n";
}

std::string state_colour(QPDFObjectHandle characteristics, const char* key, bool stroking)
{
    return characteristics.isDictionary() ? colour_operator(characteristics.getKey(key), stroking) : "";
}

// The background and border of a form field, as its /MK gives them; a
// border only where the field gives its width.
std::string field_frame(QPDFObjectHandle widget, double width, double height)
{
    QPDFObjectHandle characteristics = widget.getKey("/MK");
    std::string frame;
    if (const std::string background = state_colour(characteristics, "/BG", false); !background.empty()) {
        // Background and border each stand in their own q and Q, so their colours do not reach the
        // text that follows. The background comes first, or it would cover the border.
        frame += "q " + background + " 0 0 " + number(width) + " " + number(height) + " re f Q\n";
    }
    const std::string border = state_colour(characteristics, "/BC", true);
    const double border_size = border_width(widget);
    // border_width answers 1 even when the widget has neither entry, so their presence is tested
    // here.
    if (!border.empty() && border_size > 0 && (widget.hasKey("/BS") || widget.hasKey("/Border"))) {
        frame += "q " + border + " " + number(border_size) + " w " + number(border_size / 2) + " " +
                 number(border_size / 2) + " " + number(width - border_size) + " " + number(height - border_size) +
                 " re S Q\n";
    }
    return frame;
}

// The font a form field's value is written in: the form's font of that
// name, but where it is one that the reader brings, for Latin letters,
// without an encoding of its own, a copy in the encoding of Windows: its
// standard encoding lacks the accented letters, which the library writes
// only in that encoding. Where the form has no font of that name, viewers
// take Helvetica.
QPDFObjectHandle font_of_value(const QPDFObjectHandle& default_resources, const std::string& name)
{
    QPDFObjectHandle font = font_named(default_resources, name);
    if (!font.isDictionary()) {
        return standard_font("/Helvetica", font_encoding::windows);
    }
    QPDFObjectHandle base = font.getKey("/BaseFont");
    // These two have signs in place of letters and an encoding of their own; the one of Windows
    // would pick the wrong signs or none.
    const bool symbolic = base.isNameAndEquals("/Symbol") || base.isNameAndEquals("/ZapfDingbats");
    if (!font.getKey("/Subtype").isNameAndEquals("/Type1") || font.hasKey("/Encoding") ||
        font.hasKey("/FontDescriptor") || !base.isName() || symbolic) {
        return font;
    }
    // Copied first, because the form's own dictionary may serve other fields and must stay as it
    // is.
    QPDFObjectHandle in_encoding = font.shallowCopy();
    in_encoding.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
    return in_encoding;
}

// Wraps content that counts from its own lower left corner. The stream is only returned; the
// caller decides where it is attached.
QPDFObjectHandle form_stream(QPDF& document, const std::string& content, double width, double height,
                             const QPDFObjectHandle& resources)
{
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&document, content);
    QPDFObjectHandle dictionary = stream.getDict();
    dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dictionary.replaceKey("/BBox", pdf_rectangle({0, 0, width, height}));
    dictionary.replaceKey("/Resources", resources);
    return stream;
}

} // namespace

// Returns false, with the annotation unchanged, if it has no subtype name or no usable /Rect or is
// of a kind not drawn here. True means that /AP was replaced, possibly by an empty drawing, as
// when a colour is missing.
bool draw_markup_appearance(QPDF& document, QPDFObjectHandle annotation, const QPDFObjectHandle& default_resources)
{
    QPDFObjectHandle subtype = annotation.getKey("/Subtype");
    const std::optional<rectangle> box = rectangle_of(annotation);
    if (!subtype.isName() || !box) {
        return false;
    }
    const std::string kind = subtype.getName();
    drawing drawn(annotation);
    if (kind == "/Highlight" || kind == "/Underline" || kind == "/StrikeOut" || kind == "/Squiggly") {
        draw_text_markup(drawn, annotation, kind);
    } else if (kind == "/Square" || kind == "/Circle") {
        draw_square_or_circle(drawn, annotation, *box, kind == "/Circle");
    } else if (kind == "/Line") {
        draw_line(drawn, annotation);
    } else if (kind == "/Ink" || kind == "/Polygon" || kind == "/PolyLine") {
        draw_paths(drawn, annotation, kind);
    } else if (kind == "/FreeText") {
        draw_free_text(document, drawn, annotation, default_resources, *box);
        // Free text was laid out from 0 0, so its box starts there; the kinds below keep the page
        // coordinates of /Rect.
        drawn.make_appearance(document, {0, 0, box->urx - box->llx, box->ury - box->lly});
        return true;
    } else {
        return false;
    }
    drawn.make_appearance(document, *box);
    return true;
}

// Draws the look of one state and makes it the current one through /AS. The state is a name with
// its slash, used as the key under /N. Without a usable /Rect the widget is left alone.
void draw_button_appearance(QPDF& document, QPDFObjectHandle widget, const std::string& state, bool radio)
{
    const std::optional<rectangle> box = rectangle_of(widget);
    if (!box) {
        return;
    }
    const double width = box->urx - box->llx;
    const double height = box->ury - box->lly;
    QPDFObjectHandle characteristics = widget.getKey("/MK");
    QPDFObjectHandle caption = characteristics.isDictionary() ? characteristics.getKey("/CA") : QPDFObjectHandle();
    // ZapfDingbats' tick and its dot.
    std::string symbol = radio ? "l" : "4";
    // Without /MK the handle is uninitialised, so that is tested first. Of a longer caption only
    // the first byte counts, as one symbol is drawn.
    if (caption.isInitialized() && caption.isString() && !caption.getStringValue().empty()) {
        symbol = caption.getStringValue().substr(0, 1);
    }
    QPDFObjectHandle given = widget.getKey("/DA");
    const text_appearance style = text_appearance_of(document, given.isString() ? given.getStringValue() : "");
    // Most of ZapfDingbats' symbols are about four fifths of a size wide.
    const double size = style.size > 0 ? style.size : 0.8 * std::min(width, height);
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    // The symbol is written in this font whatever font /DA names; only the size and colour of /DA
    // are used.
    fonts.replaceKey("/ZaDb", standard_font("/ZapfDingbats", font_encoding::font_own));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    // Centres the symbol, taken as 0.8 of the size wide and 0.7 high. In a box of 20 by 12 the
    // size is 9.6, so it starts at (20 - 7.68) / 2 = 6.16 across and (12 - 6.72) / 2 = 2.64 up.
    const std::string content = field_frame(widget, width, height) + "q BT " + colour_operator(style.colour, false) +
                                " /ZaDb " + number(size) + " Tf " + number((width - 0.8 * size) / 2) + " " +
                                number((height - 0.7 * size) / 2) + " Td " +
                                QPDFObjectHandle::newString(symbol).unparse() + " Tj ET Q\n";
    QPDFObjectHandle appearances = widget.getKey("/AP");
    if (!appearances.isDictionary()) {
        appearances = QPDFObjectHandle::newDictionary();
        widget.replaceKey("/AP", appearances);
    }
    QPDFObjectHandle states = appearances.getKey("/N");
    // A single stream under /N cannot hold several states and is replaced by a dictionary. An
    // existing dictionary is kept, so repeated calls with other states add to it.
    if (!states.isDictionary() || states.isStream()) {
        states = QPDFObjectHandle::newDictionary();
        appearances.replaceKey("/N", states);
    }
    states.replaceKey(state, form_stream(document, content, width, height, resources));
    widget.replaceKey("/AS", QPDFObjectHandle::newName(state));
}

// Returns the stream without attaching it to the widget.
QPDFObjectHandle field_appearance(QPDF& document, const QPDFObjectHandle& widget, const std::string& default_appearance,
                                  const QPDFObjectHandle& default_resources)
{
    // A widget without a usable /Rect gets an appearance of size 0 instead of an error.
    const rectangle box = rectangle_of(widget).value_or(rectangle{0, 0, 0, 0});
    const double width = box.urx - box.llx;
    const double height = box.ury - box.lly;
    const std::string font_name = text_appearance_of(document, default_appearance).font;
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    // Stored under the name found in the default appearance, even if the font itself is a
    // substitute, so that a Tf with that name finds it.
    fonts.replaceKey(font_name, font_of_value(default_resources, font_name));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    // The /Tx marked content is the place of the field's value and stays empty here; only the
    // frame is drawn, and it lies before the marks so that text written between them comes out on
    // top.
    return form_stream(document, field_frame(widget, width, height) + "/Tx BMC\nEMC\n", width, height, resources);
}

} // namespace bogenlauf::imposer
