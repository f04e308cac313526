// The test print on every simulated printer (printer_simulation.hpp), first
// with each set of options that does not fit and then with whatever its
// sheets say: read as its steps say, it leads to the options that fit, says
// that they do, and those give the booklet. Each set's files are made and
// read once.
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

// The most test prints from any options to the fitting ones: one for the
// tray, one for the rest, one to show that all fits.
constexpr int most_rounds = 3;

// Each set's test print, made and read once.
class test_prints {
public:
    explicit test_prints(const scratch_folder& folder) : folder_(folder) {}

    const std::vector<printable_file>& of(const printer_options& options)
    {
        auto found = made_.find(options.name());
        if (found == made_.end()) {
            found = made_.emplace(options.name(), test_print_files(folder_.path("test"), options)).first;
        }
        return found->second;
    }

private:
    const scratch_folder& folder_;
    std::map<std::string, std::vector<printable_file>> made_;
};

class test_print : public ::testing::TestWithParam<bool> {};

TEST_P(test_print, leads_from_any_options_to_the_fitting_ones_on_every_printer)
{
    scratch_folder folder;
    test_prints prints(folder);
    const std::string document = folder.path("doc.pdf");
    make_document(document, 13);
    const std::vector<shown_page> shown = read_pdf(document);
    std::map<std::string, std::vector<printable_file>> booklets;
    for (const printer& device : every_printer()) {
        const printer_options fitting = fitting_options(device, GetParam());
        for (const printer_options& start : every_option_set(GetParam())) {
            const std::string how = device.name() + ", starting with " + start.name();
            printer_options options = start;
            test_print_verdict verdict;
            int rounds = 0;
            while (rounds < most_rounds && !verdict.fits) {
                ++rounds;
                const physical_stack done = print_as_the_steps_say(device, options, prints.of(options), 2);
                verdict = read_test_print(done, options);
                ASSERT_EQ(verdict.trouble, "") << how << ", printed with " << options.name();
                EXPECT_TRUE(verdict.fits || verdict.options != options) << how << ": no fitting options named";
                options = verdict.options;
            }
            EXPECT_TRUE(verdict.fits) << how << ": still no fit after " << rounds << " test prints";
            EXPECT_EQ(options, fitting) << how << ": ends with " << options.name();
            EXPECT_EQ(rounds == 1, start == fitting) << how << ": " << rounds << " test prints";

            auto booklet = booklets.find(options.name());
            if (booklet == booklets.end()) {
                booklet =
                    booklets.emplace(options.name(), imposed_files(folder.path("heft"), document, shown, options)).first;
            }
            const booklet_reading read =
                read_booklet(print_as_the_steps_say(device, options, booklet->second, 4), options, 0, false);
            EXPECT_TRUE(read.all_upright) << how << ": the booklet has pages upside down";
            EXPECT_EQ(read.pages, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0, 0})) << how;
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

} // namespace
} // namespace bogenlauf::testing
