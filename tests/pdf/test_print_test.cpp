// The test print on every simulated printer (printer_simulation.hpp), for
// every habit of putting the stack back, starting from every set of
// options and then made again with whatever its sheets or its steps say:
// printed and read as its steps say, it shows no verdict before the turn
// they ask for, leads to options that fit within two test prints, says so
// when made with them, and those give the booklet, folded once or, the same
// test print made with --falzung=oktav, three times. Each set's files are
// made and read once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"
#include "printer_simulation.hpp"
#include "side_reading.hpp"

namespace bogenlauf::testing {
namespace {

// Two test prints to reach the options that fit, and one more that says so.
constexpr int most_rounds = 3;

// Each set's run, made and read once.
class runs_by_options {
public:
    template <typename Make>
    const printing_run& of(const printer_options& options, Make make)
    {
        auto found = made_.find(options.name());
        if (found == made_.end()) {
            found = made_.emplace(options.name(), make(options)).first;
        }
        return found->second;
    }

private:
    std::map<std::string, printing_run> made_;
};

class test_print : public ::testing::TestWithParam<bool> {};

TEST_P(test_print, leads_every_printer_and_habit_from_any_options_to_a_booklet_that_comes_out_right)
{
    const bool duplex = GetParam();
    scratch_folder folder;
    const std::string document = folder.path("doc.pdf");
    make_document(document, 13);
    const std::vector<shown_page> shown = read_pdf(document);
    for (const std::vector<std::string>& folding :
         {std::vector<std::string>{}, std::vector<std::string>{"--falzung=oktav"}}) {
        runs_by_options test_prints;
        runs_by_options booklets;
        const auto test_print_of = [&](const printer_options& options) {
            return test_print_files(folder.path("test"), options, folding);
        };
        const auto booklet_of = [&](const printer_options& options) {
            return imposed_files(folder.path("heft"), document, shown, options, folding);
        };
        for (const printer& device : every_printer(duplex)) {
            for (const habit user : every_habit(duplex)) {
                for (const printer_options& start : every_option_set(duplex)) {
                    const std::string how = device.name() + ", " + habit_name(user) + ", starting with " + start.name() +
                                            (folding.empty() ? "" : " " + folding.front());
                    printer_options options = start;
                    bool all_fits = false;
                    int rounds = 0;
                    while (rounds < most_rounds && !all_fits) {
                        ++rounds;
                        const std::string round = how + ", test print " + std::to_string(rounds) + " with " + options.name();
                        const printing_run& run = test_prints.of(options, test_print_of);
                        const printing_outcome printed = print_as_the_steps_say(device, user, options, run, 2);
                        const printer_options before = options;
                        if (printed.test_again_with) {
                            options = *printed.test_again_with;
                        } else {
                            const test_print_verdict verdict = read_test_print(printed.finished, options, run.steps);
                            ASSERT_EQ(verdict.trouble, "") << round;
                            EXPECT_FALSE(verdict.verdict_in_sight) << round << ": a verdict in sight before the turn";
                            EXPECT_EQ(verdict.upright_verdicts, 1) << round << ": not one verdict upright after the turn";
                            all_fits = verdict.fits;
                            options = verdict.options;
                        }
                        EXPECT_EQ(all_fits, options == before) << round << ": names no other options, or others with "
                                                                          "ALLES PASST";
                    }
                    EXPECT_TRUE(all_fits) << how << ": still no fit after " << rounds << " test prints";
                    EXPECT_EQ(rounds == 1, fits(device, user, start)) << how << ": " << rounds << " test prints";

                    const printing_run& booklet = booklets.of(options, booklet_of);
                    const std::size_t sheets = booklet.files.front().size() / (duplex ? 2 : 1);
                    const booklet_reading read = read_booklet(
                        print_as_the_steps_say(device, user, options, booklet, sheets).finished, booklet.steps, 1, 0, false);
                    EXPECT_EQ(read.trouble, "") << how << ", ends with " << options.name();
                    EXPECT_TRUE(read.all_upright) << how << ", ends with " << options.name() << ": pages upside down";
                    EXPECT_EQ(read.pages, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0, 0}))
                        << how << ", ends with " << options.name();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(kinds, test_print, ::testing::Values(false, true), printing_kind);

// Where the second pass prints over the first, each stays readable: the
// first side of every sheet keeps to the top left and bottom right quarters,
// the second to the others, on every sheet format.
TEST(test_print, keeps_the_sides_of_each_pass_to_their_quarters)
{
    scratch_folder folder;
    for (const char* format : {"A4", "A5", "Letter", "Tabloid"}) {
        for (const bool duplex : {false, true}) {
            for (const printer_options& options : every_option_set(duplex)) {
                std::vector<std::string> arguments = options.arguments();
                arguments.insert(arguments.end(), {"--testdruck", "-b", format, "-o", folder.path("test")});
                ASSERT_EQ(run_bogenlauf_pdf(arguments).exit_status, 0);
                const std::vector<std::string> names = output_names(folder.path("test"), options.arguments());
                for (std::size_t output = 0; output < names.size(); ++output) {
                    const std::vector<shown_page> sides = read_pdf(names[output]);
                    ASSERT_EQ(sides.size() * names.size(), 4U);
                    for (std::size_t at = 0; at < sides.size(); ++at) {
                        const bool first_of_sheet = duplex ? at % 2 == 0 : output == 0;
                        const shown_page& side = sides[at];
                        EXPECT_FALSE(side.words.empty());
                        for (const word& each : side.words) {
                            const bool left = each.bounds.x_max <= side.width / 2;
                            const bool right = each.bounds.x_min >= side.width / 2;
                            const bool top = each.bounds.y_max <= side.height / 2;
                            const bool bottom = each.bounds.y_min >= side.height / 2;
                            const bool in_quarter = first_of_sheet ? (left && top) || (right && bottom)
                                                                   : (right && top) || (left && bottom);
                            EXPECT_TRUE(in_quarter && each.bounds.x_min >= 0 && each.bounds.x_max <= side.width)
                                << format << ", " << options.name() << ", " << names[output] << " side " << at + 1
                                << ": \"" << each.text << "\" leaves its quarter";
                        }
                    }
                }
            }
        }
    }
}

// With --rand every side shows a frame at the margin from each edge, found
// from each edge along the middle lines of a rendering, and keeps its text
// within it.
TEST(test_print, frames_every_side_at_the_margin)
{
    constexpr double dots_per_point = 2;
    constexpr double points_per_millimetre = 72 / 25.4;
    struct framed {
        std::vector<std::string> options;
        double margin;    // in millimetres
        std::string said; // the margin in the steps
    };
    scratch_folder folder;
    for (const framed& c : {framed{{"--rand=5"}, 5, "5"},
                            framed{{"--rand", "12,5", "-b", "A3", "-d", "-r"}, 12.5, "12,5"},
                            framed{{"--rand=30", "-b", "A5", "-w"}, 30, "30"}}) {
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--testdruck", "-o", folder.path("test")});
        const program_result run = run_bogenlauf_pdf(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_NE(run.out.find("Ein Rahmen zeigt den Rand von " + c.said + " mm"), std::string::npos)
            << run.out;
        const double margin = c.margin * points_per_millimetre;
        for (const std::string& name : output_names(folder.path("test"), c.options)) {
            const std::vector<shown_page> sides = read_pdf(name);
            for (std::size_t at = 0; at < sides.size(); ++at) {
                const std::string where = c.options.front() + ", " + name + " side " + std::to_string(at + 1);
                const grey_picture picture = rendered_page(name, static_cast<int>(at) + 1, 72 * dots_per_point);
                const int middle_x = picture.width / 2;
                const int middle_y = picture.height / 2;
                // From an edge inwards, the points to the first dark dot.
                const auto first_dark = [&](int x, int y, int step_x, int step_y) {
                    int steps = 0;
                    while (picture.at(x, y) > 128) {
                        x += step_x;
                        y += step_y;
                        ++steps;
                    }
                    return steps / dots_per_point;
                };
                for (const double found :
                     {first_dark(0, middle_y, 1, 0), first_dark(picture.width - 1, middle_y, -1, 0),
                      first_dark(middle_x, 0, 0, 1), first_dark(middle_x, picture.height - 1, 0, -1)}) {
                    EXPECT_NEAR(found, margin, 1) << where;
                }
                for (const word& each : sides[at].words) {
                    EXPECT_TRUE(each.bounds.x_min > margin && each.bounds.y_min > margin &&
                                each.bounds.x_max < sides[at].width - margin &&
                                each.bounds.y_max < sides[at].height - margin)
                        << where << ": \"" << each.text << "\" outside the frame";
                }
            }
        }
    }
}

} // namespace
} // namespace bogenlauf::testing
