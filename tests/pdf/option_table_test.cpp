// The help screen, both manual pages, the README and the browser page's
// form name the options of bogenlauf-pdf's table, each in its place.
#include <gtest/gtest.h>

#include <cstddef>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bogenlauf-pdf/options.hpp"
#include "bogenlauf-pdf/pdf_command_line.hpp"
#include "imposer/user_text.hpp"
#include "program_runner.hpp"

namespace bogenlauf::testing {
namespace {

using names = std::set<std::string>; // the names of one option: "-l", "--bogen-je-lage"

names names_of(const pdf::option& listed)
{
    names both;
    if (listed.letter != '\0') {
        both.insert(std::string{'-', listed.letter});
    }
    if (!listed.long_name.empty()) {
        both.insert("--" + std::string(listed.long_name));
    }
    return both;
}

// The table's options in its order, each part of the help screen on its own.
std::vector<std::vector<names>> options_by_part()
{
    std::vector<std::vector<names>> parts;
    for (const pdf::option& listed : pdf::every_option()) {
        const auto part = static_cast<std::size_t>(listed.group);
        parts.resize(std::max(parts.size(), part + 1));
        parts[part].push_back(names_of(listed));
    }
    return parts;
}

std::vector<names> options_in_order()
{
    std::vector<names> all;
    for (const pdf::option& listed : pdf::every_option()) {
        all.push_back(names_of(listed));
    }
    return all;
}

// The option names in a piece of text, each starting a word: "-b", "--seiten".
names option_names_in(const std::string& text)
{
    static const std::regex option_name(R"((?:^|[\s`"(])(--?[a-z][a-z-]*))");
    names found;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), option_name); match != std::sregex_iterator();
         ++match) {
        found.insert((*match)[1].str());
    }
    return found;
}

std::string source_file(const std::string& path)
{
    return read_file(std::string(BOGENLAUF_SOURCE_DIR) + "/" + path);
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The options that a manual page lists, a tag (".TP") each, in the
// subsections (".SS") of its section of options.
std::vector<std::vector<names>> manual_page_options(const std::string& page)
{
    std::vector<std::vector<names>> parts;
    bool in_options = false;
    bool tag_follows = false;
    for (std::string line : lines_of(page)) {
        line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
        if (line.rfind(".SH", 0) == 0) {
            in_options = line == ".SH OPTIONS" || line == ".SH OPTIONEN";
        } else if (in_options && line.rfind(".SS", 0) == 0) {
            parts.emplace_back();
        } else if (in_options && line == ".TP") {
            tag_follows = true;
        } else if (tag_follows) {
            tag_follows = false;
            if (parts.empty()) {
                parts.emplace_back();
            }
            parts.back().push_back(option_names_in(line));
        }
    }
    return parts;
}

TEST(option_table, both_manual_pages_list_its_options_in_its_parts_and_order)
{
    for (const char* page : {"docs/bogenlauf-pdf.1.in", "docs/bogenlauf-pdf.de.1.in"}) {
        EXPECT_EQ(manual_page_options(source_file(page)), options_by_part()) << page;
    }
}

// The rows of the README's table of bogenlauf-pdf's options, each its first
// cell's names.
std::vector<names> readme_options(const std::string& readme)
{
    std::vector<names> rows;
    bool in_section = false;
    for (const std::string& line : lines_of(readme)) {
        if (line.rfind('#', 0) == 0) {
            in_section = line.find("options of `bogenlauf-pdf`") != std::string::npos;
        } else if (in_section && line.rfind("| `-", 0) == 0) {
            rows.push_back(option_names_in(line.substr(0, line.find('|', 1))));
        }
    }
    return rows;
}

TEST(option_table, the_readme_lists_its_options_in_its_order)
{
    EXPECT_EQ(readme_options(source_file("README.md")), options_in_order());
}

// The browser page has every option that is not the command line's alone,
// each as a row of its form (`option: "-l"`), by either of its names.
TEST(option_table, the_browser_page_has_every_option_but_the_command_lines_own)
{
    const std::string form = source_file("src/web/settings_form.js");
    static const std::regex option_row(R"re(\boption:\s*"([^"]+)")re");
    names on_the_page;
    for (auto match = std::sregex_iterator(form.begin(), form.end(), option_row); match != std::sregex_iterator();
         ++match) {
        on_the_page.insert((*match)[1].str());
    }
    for (const pdf::option& listed : pdf::every_option()) {
        std::size_t shown = 0;
        for (const std::string& name : names_of(listed)) {
            shown += on_the_page.erase(name);
        }
        EXPECT_EQ(shown, listed.command_line_only ? 0U : 1U) << *names_of(listed).begin();
    }
    EXPECT_EQ(on_the_page, names{}) << "options on the page that the table does not have";
}

// Every line of the help screen fits a terminal of 80 columns, also in the
// ASCII spelling, whose "ae" and "ss" are the wider.
TEST(option_table, the_help_screen_fits_80_columns)
{
    for (const std::string& line : lines_of(imposer::spell(pdf::help_text(), imposer::spelling::ascii))) {
        EXPECT_LE(line.size(), 80U) << line;
    }
}

} // namespace
} // namespace bogenlauf::testing
