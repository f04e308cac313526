// Prints the imposed files on simulated printers of every kind, folds the
// stack and reads it: pages 1 to N in order, every page upright.
//
// A sheet is a rigid body with two faces; its pose in the printer is a
// rotation of its own axes (long edge, short edge, normal of face A) into the
// printer's axes (x across the feed, y along it, z up). The printer
// - takes the top sheet of the tray and prints the face that lies at the
//   bottom there, or on top with -w;
// - draws A4 in short edge first (the sheet's long edge along the feed) or
//   long edge first, and puts the top of the landscape side on a fixed edge
//   of the feed: one of the sides for short edge first, the leading or the
//   trailing edge for long edge first;
// - lands a printed sheet printed side down on top of the sheets before it.
// Between the passes the sheets are turned over as a stack (or put back as
// they lie with -w) so that relative to the feed each is turned around its
// short edge or around its long edge. A duplex printer turns each sheet
// around its short or its long edge between its sides and lands it with the
// side printed first on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <filesystem>
#include <string>
#include <vector>

#include "folded_booklet.hpp"
#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "side_reading.hpp"

namespace bogenlauf::testing {
namespace {

using vector3 = std::array<int, 3>;

vector3 operator-(const vector3& v)
{
    return {-v[0], -v[1], -v[2]};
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

// The sheet's own axes as seen in the printer.
struct pose {
    vector3 long_edge;
    vector3 short_edge;
    vector3 face_a;

    // A direction of the printer in the sheet's own axes, and back.
    [[nodiscard]] vector3 to_sheet(const vector3& v) const
    {
        return {dot(v, long_edge), dot(v, short_edge), dot(v, face_a)};
    }
    [[nodiscard]] vector3 to_printer(const vector3& v) const
    {
        vector3 result{};
        for (std::size_t i = 0; i < 3; ++i) {
            result[i] = v[0] * long_edge[i] + v[1] * short_edge[i] + v[2] * face_a[i];
        }
        return result;
    }
};

// Turning over by 180 degrees around an axis through the sheet.
vector3 turned_around(const vector3& v, const vector3& axis)
{
    const int along = dot(v, axis);
    return {2 * along * axis[0] - v[0], 2 * along * axis[1] - v[1], 2 * along * axis[2] - v[2]};
}

pose turned_around(const pose& sheet_pose, const vector3& axis)
{
    return {turned_around(sheet_pose.long_edge, axis), turned_around(sheet_pose.short_edge, axis),
            turned_around(sheet_pose.face_a, axis)};
}

enum class edge { short_edge, long_edge };

pose turned_around_edge(const pose& sheet_pose, edge around)
{
    return turned_around(sheet_pose, around == edge::short_edge ? sheet_pose.short_edge : sheet_pose.long_edge);
}

// One document page printed on a sheet, in the sheet's own axes.
struct printed_page {
    int number;
    vector3 top;       // where the page's top edge points
    vector3 half;      // from the fold towards the half it sits on
    bool on_face_a;
};

struct physical_sheet {
    pose in_printer;
    std::vector<printed_page> pages;
};

using physical_stack = std::vector<physical_sheet>; // front() lies at the bottom

struct printer {
    bool printing_side_on_top = false;
    bool short_edge_first = true;
    bool top_towards_plus = true; // the side's top on the right or on the leading edge
    std::string name;

    [[nodiscard]] pose tray_pose() const
    {
        return short_edge_first ? pose{along_feed, across_feed, up} : pose{across_feed, along_feed, up};
    }

    [[nodiscard]] vector3 top_of_side() const
    {
        const vector3 top = short_edge_first ? across_feed : along_feed;
        return top_towards_plus ? top : -top;
    }

    // Draws one side of an imposed file onto the face towards the print
    // head; tells whether that is face A.
    bool print_side(physical_sheet& sheet, const side_reading& side) const
    {
        const vector3 towards_head = printing_side_on_top ? up : -up;
        const vector3 top = top_of_side();
        const vector3 right = cross(top, towards_head); // as seen from the head
        const bool on_face_a = dot(sheet.in_printer.face_a, towards_head) > 0;
        for (const auto& [half, towards] : {std::pair{side.left, -right}, std::pair{side.right, right}}) {
            if (half.page == 0) {
                continue;
            }
            EXPECT_TRUE(half.orientation == turn::upright || half.orientation == turn::upside_down)
                << "page " << half.page << " stands sideways on its side";
            const vector3 page_top = half.orientation == turn::upright ? top : -top;
            sheet.pages.push_back({half.page, sheet.in_printer.to_sheet(page_top), sheet.in_printer.to_sheet(towards),
                                   on_face_a});
        }
        return on_face_a;
    }

    // Lands the sheet printed side down.
    [[nodiscard]] pose landed(const pose& printed) const
    {
        return printing_side_on_top ? turned_around(printed, along_feed) : printed;
    }
};

physical_stack print_pass(const printer& device, const std::vector<side_reading>& sides, physical_stack tray)
{
    physical_stack output;
    for (const side_reading& side : sides) {
        EXPECT_FALSE(tray.empty()) << "more sides than sheets";
        if (tray.empty()) {
            break;
        }
        physical_sheet sheet = tray.back();
        tray.pop_back();
        device.print_side(sheet, side);
        sheet.in_printer = device.landed(sheet.in_printer);
        output.push_back(sheet);
    }
    return output;
}

// Puts the first pass's stack back into the tray: each sheet turned around
// `around` relative to the way it went in, the stack's order reversed when
// it is turned over as a whole.
physical_stack put_back(const printer& device, physical_stack printed, edge around)
{
    if (!device.printing_side_on_top) {
        std::reverse(printed.begin(), printed.end());
    }
    for (physical_sheet& sheet : printed) {
        sheet.in_printer = turned_around_edge(device.tray_pose(), around);
    }
    return printed;
}

physical_stack print_duplex(const printer& device, const std::vector<side_reading>& sides, edge turned_on)
{
    physical_stack output;
    for (std::size_t i = 0; i + 1 < sides.size(); i += 2) {
        physical_sheet sheet{device.tray_pose(), {}};
        const bool first_on_face_a = device.print_side(sheet, sides[i]);
        sheet.in_printer = turned_around_edge(sheet.in_printer, turned_on);
        device.print_side(sheet, sides[i + 1]);
        // The side printed first lies on top.
        const vector3 face_a_up = first_on_face_a ? up : -up;
        sheet.in_printer = dot(sheet.in_printer.face_a, face_a_up) > 0 ? sheet.in_printer
                                                                        : turned_around(sheet.in_printer, along_feed);
        output.push_back(sheet);
    }
    return output;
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
            const bool face_up = sheet.in_printer.to_printer({0, 0, page.on_face_a ? 1 : -1}) == up;
            const vector3 right_as_seen = cross(*booklet_top, face_up ? up : -up);
            const bool on_right = sheet.in_printer.to_printer(page.half) == right_as_seen;
            pages& face = face_up ? top_face : bottom_face;
            (on_right ? face.right : face.left) = page.number;
        }
        read.push_back({top_face, bottom_face});
    }
    return read;
}

std::vector<printer> every_printer()
{
    std::vector<printer> printers;
    for (const bool on_top : {false, true}) {
        for (const bool short_first : {true, false}) {
            for (const bool plus : {true, false}) {
                printers.push_back({on_top, short_first, plus,
                                    std::string(on_top ? "side to print on top" : "side to print at the bottom") +
                                        (short_first ? ", short edge first" : ", long edge first") +
                                        (plus ? "" : ", top the other way")});
            }
        }
    }
    return printers;
}

std::string edge_name(edge around)
{
    return around == edge::short_edge ? "short edge" : "long edge";
}

void expect_read_booklet(const physical_stack& printed, int booklet_size, int page_count, const std::string& how)
{
    bool all_upright = false;
    const stack read = as_read(printed, all_upright);
    EXPECT_TRUE(all_upright) << how << ": not every page stands upright";
    expect_booklet(read, booklet_size, how, page_count);
}

constexpr std::array page_counts = {1, 6, 13, 32};

// Makes a document of numbered pages and reads what a viewer shows of it.
std::vector<shown_page> numbered_document(const std::string& path, int page_count)
{
    make_document(path, page_count);
    return read_pdf(path);
}

struct numbered {
    int page_count;
    int booklet_size;
    std::string path;
    std::vector<shown_page> shown;
};

// Every document of `page_counts` on every printer, with the second sides
// turned around either edge.
template <typename Visit>
void on_every_printer(const scratch_folder& folder, Visit visit)
{
    for (const int page_count : page_counts) {
        const std::string path = folder.path("doc" + std::to_string(page_count) + ".pdf");
        const numbered document{page_count, booklet_size_for(page_count), path, numbered_document(path, page_count)};
        for (const printer& device : every_printer()) {
            for (const edge around : {edge::short_edge, edge::long_edge}) {
                visit(document, device, around);
            }
        }
    }
}

// The steps name -w for a printer that prints the side on top, and -r when
// the stack goes back turned around its long edge.
TEST(printed_booklet, two_passes_on_every_printer_fold_into_the_booklet)
{
    scratch_folder folder;
    on_every_printer(folder, [&](const numbered& document, const printer& device, edge around) {
        std::vector<std::string> arguments = {"-o", folder.path("heft"), document.path};
        if (device.printing_side_on_top) {
            arguments.emplace_back("-w");
        }
        if (around == edge::long_edge) {
            arguments.emplace_back("-r");
        }
        ASSERT_EQ(run_bogenlauf_pdf(arguments).exit_status, 0);
        const physical_stack blank(static_cast<std::size_t>(document.booklet_size / 4),
                                   physical_sheet{device.tray_pose(), {}});
        const physical_stack first = print_pass(device, read_sides(folder.path("heft-1.pdf"), document.shown), blank);
        const physical_stack done = print_pass(device, read_sides(folder.path("heft-2.pdf"), document.shown),
                                               put_back(device, first, around));
        expect_read_booklet(done, document.booklet_size, document.page_count,
                            device.name + ", turned around its " + edge_name(around) + ", " +
                                std::to_string(document.page_count) + " pages");
    });
}

TEST(printed_booklet, duplex_on_every_printer_folds_into_the_booklet)
{
    scratch_folder folder;
    on_every_printer(folder, [&](const numbered& document, const printer& device, edge turned_on) {
        std::vector<std::string> arguments = {"-d", "-o", folder.path("heft"), document.path};
        if (turned_on == edge::long_edge) {
            arguments.emplace_back("-r");
        }
        ASSERT_EQ(run_bogenlauf_pdf(arguments).exit_status, 0);
        expect_read_booklet(print_duplex(device, read_sides(folder.path("heft.pdf"), document.shown), turned_on),
                            document.booklet_size, document.page_count,
                            device.name + ", duplex on the " + edge_name(turned_on) + ", " +
                                std::to_string(document.page_count) + " pages");
    });
}

// The simulation tells a wrong choice: without -r a stack turned around its
// long edge gives pages upside down.
TEST(printed_booklet, a_stack_turned_the_other_way_shows_upside_down_pages)
{
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    const std::vector<shown_page> shown = numbered_document(document, 8);
    ASSERT_EQ(run_bogenlauf_pdf({"-o", folder.path("heft"), document}).exit_status, 0);
    const printer device = every_printer().front();
    const physical_stack blank(2, physical_sheet{device.tray_pose(), {}});
    const physical_stack first = print_pass(device, read_sides(folder.path("heft-1.pdf"), shown), blank);
    const physical_stack done =
        print_pass(device, read_sides(folder.path("heft-2.pdf"), shown), put_back(device, first, edge::long_edge));
    bool all_upright = true;
    static_cast<void>(as_read(done, all_upright));
    EXPECT_FALSE(all_upright);
}

} // namespace
} // namespace bogenlauf::testing
