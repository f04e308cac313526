/*
 * Sets up the surroundings of the tests and works out which sides they should find. Two global
 * environments, registered before main runs, check for poppler and fix the locale. The expected
 * sides come from a run of bogenlauf: table_sides parses its lists, and expected_sides reorders
 * them for the way the printed sheets land. scratch_folder gives a test its own files, and
 * snapshot records their bytes so that two states can be compared.
 */
#include "pdf_test_support.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "pdf_reader.hpp"

namespace bogenlauf::testing {

namespace {

// Every test here reads PDFs with poppler's tools; without them they all
// skip and say why.
class poppler_required : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!poppler_tools_found()) {
            GTEST_SKIP() << "pdftotext, pdfinfo and pdftoppm were not found when the build was configured; the tests "
                            "of bogenlauf-pdf need them (Debian: apt-get install poppler-utils)";
        }
    }
};

// Initialising the pointer is what registers the environment. GoogleTest takes ownership, so
// nothing here deletes it, and it sets environments up in the order they were registered.
const ::testing::Environment* const poppler_check = ::testing::AddGlobalTestEnvironment(new poppler_required);

// The program spells its texts as the locale's character set allows; the
// tests compare them in plain ASCII, as in the C locale, whatever the
// locale they were started in.
class c_locale : public ::testing::Environment {
public:
    // LC_ALL outranks LANG and the other LC_ variables, and the 1 replaces a value already set.
    void SetUp() override { setenv("LC_ALL", "C", 1); }
};

const ::testing::Environment* const locale_setting = ::testing::AddGlobalTestEnvironment(new c_locale);

// An empty line is refused, or blank lines between the lists would count as outputs without sides.
bool is_comma_list(const std::string& line)
{
    return !line.empty() && line.find_first_not_of("0123456789,") == std::string::npos;
}

// Takes the numbers two by two, left page then right: "8,1,2,7" gives {8, 1} and {2, 7}.
std::vector<pages> sides_of(const std::string& comma_list)
{
    std::vector<int> numbers;
    std::istringstream list(comma_list);
    for (std::string number; std::getline(list, number, ',');) {
        numbers.push_back(std::stoi(number));
    }
    std::vector<pages> sides;
    for (std::size_t at = 0; at + 1 < numbers.size(); at += 2) {
        sides.push_back({numbers[at], numbers[at + 1]});
    }
    return sides;
}

} // namespace

scratch_folder::scratch_folder()
{
    // mkdtemp writes the name it chose over the six X, so it needs a string of our own that it may
    // change.
    std::string pattern = (std::filesystem::temp_directory_path() / "bogenlauf-pdf-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    root_ = pattern;
}

scratch_folder::~scratch_folder()
{
    // A folder a test made read-only keeps its files from being removed.
    std::error_code ignored;
    // The iterator enters a folder only when it moves on, after the loop body, so the rights added
    // here already hold when it opens that folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored)) {
        if (entry.is_directory(ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    // With the error code, files that cannot be removed are left behind and do not throw out of
    // the destructor.
    std::filesystem::remove_all(root_, ignored);
}

std::string scratch_folder::path(const std::string& name) const
{
    return root_ + "/" + name;
}

std::vector<std::string> scratch_folder::contents() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no particular order; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Covers the top level only: what lies within a subfolder is not recorded. An unreadable file and
// an empty one look the same.
std::map<std::string, std::string> snapshot(const scratch_folder& folder)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : folder.contents()) {
        struct stat status {};
        // stat follows symbolic links, so a link to a regular file is shown with the bytes of its
        // target.
        const bool readable_file = stat(folder.path(name).c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                                   access(folder.path(name).c_str(), R_OK) == 0;
        files[name] = readable_file ? read_file(folder.path(name)) : "";
    }
    return files;
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

child_process bogenlauf_pdf()
{
    return program_of_this_build(BOGENLAUF_PDF_PROGRAM, "bogenlauf-pdf");
}

program_result run_bogenlauf_pdf(const std::vector<std::string>& arguments, std::uint64_t file_size_limit,
                                 bool bound_by_file_modes)
{
    child_process program = bogenlauf_pdf();
    program.file_size_limit = file_size_limit;
    program.bound_by_file_modes = bound_by_file_modes;
    return run_child(program, arguments);
}

bool has(const std::vector<std::string>& options, const std::string& option)
{
    return std::find(options.begin(), options.end(), option) != options.end();
}

// GoogleTest builds this into the test's name, so it must be distinct for each value and free of
// blanks and dashes.
std::string printing_kind(const ::testing::TestParamInfo<bool>& duplex)
{
    return duplex.param ? "duplex" : "two_passes";
}

std::vector<std::string> output_names(const std::string& prefix, const std::vector<std::string>& options)
{
    if (has(options, "-d")) {
        return {prefix + ".pdf"};
    }
    return {prefix + "-1.pdf", prefix + "-2.pdf"};
}

// Each line made up of digits and commas alone becomes one output, in the order printed; headings
// and other text are passed over.
std::vector<std::vector<pages>> table_sides(int booklet_size, const std::vector<std::string>& mode)
{
    std::vector<std::string> arguments = {std::to_string(booklet_size), std::to_string(booklet_size), "-k"};
    arguments.insert(arguments.end(), mode.begin(), mode.end());
    const program_result table = run_program(arguments);
    if (table.exit_status != 0) {
        throw std::runtime_error("bogenlauf failed: " + table.err);
    }
    std::vector<std::vector<pages>> outputs;
    std::istringstream lines(table.out);
    for (std::string line; std::getline(lines, line);) {
        if (is_comma_list(line)) {
            outputs.push_back(sides_of(line));
        }
    }
    return outputs;
}

std::vector<std::vector<pages>> expected_sides(int booklet_size, const std::vector<std::string>& options)
{
    std::vector<std::string> mode;
    // Only these two options are passed on to bogenlauf; the others are accounted for below or
    // leave the order of sides alone.
    std::copy_if(options.begin(), options.end(), std::back_inserter(mode),
                 [](const std::string& option) { return option == "-w" || option == "-d"; });
    std::vector<std::vector<pages>> sides = table_sides(booklet_size, mode);
    const bool printed_side_up = has(options, "--bedruckt-oben");
    if (has(options, "-d") && !printed_side_up) {
        std::vector<pages>& sheets = sides.front();
        // Reverses the sheets but keeps each sheet's two sides in order: sides a1 a2 b1 b2 c1 c2
        // become c1 c2 b1 b2 a1 a2. The list must hold at least one whole sheet, since size() - 2
        // is unsigned.
        for (std::size_t front = 0, back = sheets.size() - 2; front < back; front += 2, back -= 2) {
            std::swap_ranges(sheets.begin() + static_cast<std::ptrdiff_t>(front),
                             sheets.begin() + static_cast<std::ptrdiff_t>(front + 2),
                             sheets.begin() + static_cast<std::ptrdiff_t>(back));
        }
    }
    // Only the second pass turns round, side by side; the first stays as listed.
    if (!has(options, "-d") && printed_side_up) {
        std::reverse(sides.back().begin(), sides.back().end());
    }
    return sides;
}

} // namespace bogenlauf::testing
