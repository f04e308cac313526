// Prints booklets on a simulated printer, exactly as the help screen states
// its assumptions, and reads the folded stack:
// - the printer takes the top sheet of the tray and prints the side that
//   lies at the bottom there, or on top with -w;
// - a printed sheet lands with the printed side down, on top of the sheets
//   printed before it;
// - a duplex printer lands a sheet with the side printed first on top;
// - between the passes the stack is turned over ("umdrehen") or put back
//   into the tray as it lies ("in das Papiermagazin legen").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "folded_booklet.hpp"
#include "program_runner.hpp"

namespace bogenlauf::testing {
namespace {


std::vector<pages> parse_comma_line(const std::string& line)
{
    std::vector<int> numbers;
    std::istringstream in(line);
    std::string number;
    while (std::getline(in, number, ',')) {
        numbers.push_back(std::stoi(number));
    }
    EXPECT_EQ(numbers.size() % 2, 0U) << line;
    std::vector<pages> sides;
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        sides.push_back({numbers[i], numbers[i + 1]});
    }
    return sides;
}

// The comma-form lines of every booklet size, by booklet size.
std::map<int, std::vector<std::string>> comma_lines_by_size(const std::string& output)
{
    std::map<int, std::vector<std::string>> lines;
    std::istringstream in(output);
    std::string line;
    int booklet_size = -1;
    while (std::getline(in, line)) {
        if (line.rfind("Seitenzahl: ", 0) == 0) {
            booklet_size = std::stoi(line.substr(12));
            lines[booklet_size];
        } else if (booklet_size >= 0 && !line.empty() && line.find_first_not_of("0123456789,") == std::string::npos) {
            lines[booklet_size].push_back(line);
        }
    }
    return lines;
}

void print_side(sheet& printed, bool printing_side_on_top, pages side)
{
    std::optional<pages>& face = printing_side_on_top ? printed.up : printed.down;
    ASSERT_FALSE(face.has_value()) << "printed twice on one side";
    face = side;
    if (printing_side_on_top) {
        std::swap(printed.up, printed.down); // lands printed side down
    }
}

stack print_single_sided(const std::vector<pages>& sides, stack tray, bool paper_turned)
{
    stack output;
    for (const pages& side : sides) {
        EXPECT_FALSE(tray.empty()) << "more sides than sheets";
        if (tray.empty()) {
            break;
        }
        sheet printed = tray.back();
        tray.pop_back();
        print_side(printed, paper_turned, side);
        output.push_back(printed);
    }
    return output;
}

stack turn_over(stack sheets)
{
    std::reverse(sheets.begin(), sheets.end());
    for (sheet& turned : sheets) {
        std::swap(turned.up, turned.down);
    }
    return sheets;
}

stack print_duplex(const std::vector<pages>& sides)
{
    stack output;
    for (std::size_t i = 0; i + 1 < sides.size(); i += 2) {
        output.push_back({sides[i], sides[i + 1]});
    }
    return output;
}

constexpr const char* largest_size = "240";

TEST(printed_stack, two_pass_tables_fold_into_booklets)
{
    for (const bool paper_turned : {false, true}) {
        std::vector<std::string> arguments = {"0", largest_size, "-k"};
        if (paper_turned) {
            arguments.emplace_back("-w");
        }
        const program_result result = run_program(arguments);
        ASSERT_EQ(result.exit_status, 0);
        const auto lines = comma_lines_by_size(result.out);
        ASSERT_EQ(lines.size(), 61U);
        for (const auto& [booklet_size, passes] : lines) {
            if (booklet_size == 0) {
                EXPECT_TRUE(passes.empty());
                continue;
            }
            ASSERT_EQ(passes.size(), 2U) << booklet_size;
            const stack blank(static_cast<std::size_t>(booklet_size / 4));
            const stack after_first = print_single_sided(parse_comma_line(passes[0]), blank, paper_turned);
            const stack back_in_tray = paper_turned ? after_first : turn_over(after_first);
            const stack done = print_single_sided(parse_comma_line(passes[1]), back_in_tray, paper_turned);
            expect_booklet(done, booklet_size, paper_turned ? "two-pass -w" : "two-pass");
        }
    }
}

TEST(printed_stack, duplex_tables_fold_into_booklets)
{
    const program_result result = run_program({"0", largest_size, "-k", "-d"});
    ASSERT_EQ(result.exit_status, 0);
    const auto lines = comma_lines_by_size(result.out);
    ASSERT_EQ(lines.size(), 61U);
    for (const auto& [booklet_size, table] : lines) {
        ASSERT_EQ(table.size(), booklet_size == 0 ? 0U : 1U) << booklet_size;
        if (booklet_size > 0) {
            expect_booklet(print_duplex(parse_comma_line(table[0])), booklet_size, "duplex");
        }
    }
}

// The text tables list the same sides in the same order as the comma lists.
TEST(printed_stack, text_rows_agree_with_comma_lists)
{
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"-w"}, std::vector<std::string>{"-d"}}) {
        std::vector<std::string> text_arguments = {"0", "100"};
        text_arguments.insert(text_arguments.end(), options.begin(), options.end());
        std::vector<std::string> comma_arguments = text_arguments;
        comma_arguments.emplace_back("-k");
        std::string from_text;
        std::istringstream text(run_program(text_arguments).out);
        std::string line;
        while (std::getline(text, line)) {
            int left = 0;
            int right = 0;
            int sum = 0;
            const std::size_t at = line.find("Links:");
            if (at != std::string::npos &&
                std::sscanf(line.c_str() + at, "Links: %d \tRechts: %d \tSumme: %d", &left, &right, &sum) == 3) {
                EXPECT_EQ(left + right, sum) << line;
                from_text += std::to_string(left) + "," + std::to_string(right) + ";";
            }
        }
        std::string from_comma;
        for (const auto& [booklet_size, lines] : comma_lines_by_size(run_program(comma_arguments).out)) {
            for (const std::string& comma_line : lines) {
                for (const pages& side : parse_comma_line(comma_line)) {
                    from_comma += std::to_string(side.left) + "," + std::to_string(side.right) + ";";
                }
            }
        }
        EXPECT_EQ(from_text, from_comma);
        EXPECT_FALSE(from_text.empty());
    }
}

} // namespace
} // namespace bogenlauf::testing
