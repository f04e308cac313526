// Reading argument vectors into the run settings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bogenlauf/command_line.hpp"

namespace bogenlauf {
namespace {

std::optional<run_settings> read(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "bogenlauf");
    return read_command_line(static_cast<int>(arguments.size()), arguments.data());
}

struct settings_case {
    std::vector<const char*> arguments;
    run_settings expected;
};

void PrintTo(const settings_case& c, std::ostream* os)
{
    for (const char* argument : c.arguments) {
        *os << " '" << argument << "'";
    }
}

class command_line : public ::testing::TestWithParam<settings_case> {};

TEST_P(command_line, gives_settings)
{
    const std::optional<run_settings> settings = read(GetParam().arguments);
    ASSERT_TRUE(settings.has_value());
    const run_settings& expected = GetParam().expected;
    EXPECT_EQ(settings->help_shown, expected.help_shown);
    EXPECT_EQ(settings->html, expected.html);
    EXPECT_EQ(settings->html_fragment, expected.html_fragment);
    EXPECT_EQ(settings->duplex, expected.duplex);
    EXPECT_EQ(settings->comma_list, expected.comma_list);
    EXPECT_EQ(settings->paper_turned, expected.paper_turned);
    EXPECT_EQ(settings->lowest, expected.lowest);
    EXPECT_EQ(settings->highest, expected.highest);
}

// Field order: help_shown, html, html_fragment, duplex, comma_list, paper_turned, lowest, highest.
INSTANTIATE_TEST_SUITE_P(options, command_line, ::testing::Values(
    settings_case{{"8", "8"}, {false, false, false, false, false, false, 8, 8}},
    settings_case{{"8", "-h"}, {false, false, false, false, false, false, 0, 8}}, // two arguments: no options
    settings_case{{"8", "8", "-h"}, {false, true, false, false, false, false, 8, 8}},
    settings_case{{"8", "8", "-ht"}, {false, true, true, false, false, false, 8, 8}},
    settings_case{{"8", "8", "-ht", "-h"}, {false, true, true, false, false, false, 8, 8}},
    settings_case{{"8", "8", "-h", "-k"}, {false, false, false, false, true, false, 8, 8}},
    settings_case{{"8", "8", "-k", "-ht"}, {false, false, false, false, true, false, 8, 8}},
    settings_case{{"8", "8", "-d", "-w"}, {false, false, false, true, false, true, 8, 8}},
    settings_case{{"8", "8", "-w", "-w"}, {false, false, false, false, false, true, 8, 8}},
    settings_case{{"8", "8", "-H", "-dk", "d", "-d "}, {false, false, false, false, false, false, 8, 8}},
    // An option in a page-count position is honoured and counts 0.
    settings_case{{"-h", "8", "8"}, {false, true, false, false, false, false, 0, 8}},
    settings_case{{"8", "-d", "x"}, {false, false, false, true, false, false, 0, 8}}));

INSTANTIATE_TEST_SUITE_P(page_counts, command_line, ::testing::Values(
    settings_case{{"12", "4"}, {false, false, false, false, false, false, 4, 12}},
    settings_case{{"-8", "3"}, {false, false, false, false, false, false, 3, 8}},
    settings_case{{"12abc", "xyz"}, {false, false, false, false, false, false, 0, 12}},
    settings_case{{"0", "2147483644"}, {false, false, false, false, false, false, 0, 2147483644}},
    settings_case{{"-2147483644", ""}, {false, false, false, false, false, false, 0, 2147483644}}));

TEST(page_count, is_read_as_atoi_reads_it_then_made_positive)
{
    const std::vector<std::pair<const char*, int>> cases = {
        {"0", 0}, {"17", 17}, {"+17", 17}, {"-17", 17}, {" \t\n\v\f\r42", 42}, {"42 7", 42},
        {"4x2", 4}, {"", 0}, {"x", 0}, {"-", 0}, {"- 5", 0}, {"--5", 0}, {"+-5", 0},
        {"0000000000000000000012", 12}, {"2147483644", 2147483644}, {"-2147483644", 2147483644},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(read_page_count(text), std::optional<std::int32_t>(value)) << '"' << text << '"';
    }
}

TEST(page_count, beyond_the_largest_booklet_is_refused)
{
    for (const char* text : {"2147483645", "-2147483645", "2147483647", "-2147483648", "4294967296",
                             "99999999999999999999999999999999999999"}) {
        EXPECT_EQ(read_page_count(text), std::nullopt) << text;
    }
}

TEST(command_line_rejection, names_no_settings)
{
    EXPECT_EQ(read({"8", "2147483648", "-h"}), std::nullopt);
    EXPECT_EQ(read({"-2147483648", "8"}), std::nullopt);
}

} // namespace
} // namespace bogenlauf
