// The names of the files: what -o makes of a prefix or a folder, and names
// shown as they were given among words spelt for the locale, UTF-8 or C.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pdf_reader.hpp"
#include "pdf_test_support.hpp"

namespace bogenlauf::testing {
namespace {

// The options end with the value of -o, since the test fills in the folder in the last one only.
// The written names stand sorted, as they are compared with a sorted list.
struct prefix_case {
    std::vector<std::string> options; // "FOLDER/" stands for the scratch folder
    std::vector<std::string> written; // in the scratch folder, besides doc.pdf and the folder aus
};

// Names come back relative to the scratch folder, so folder.path() finds each of them again. The
// folder aus has to exist, or the directory iterator throws.
std::vector<std::string> written_files(const scratch_folder& folder)
{
    std::vector<std::string> names;
    for (const std::string& name : folder.contents()) {
        // Only these two exact names are left out: a doc-heft-1.pdf beside the document still
        // counts, and so fails a case that expects it in aus.
        if (name != "doc.pdf" && name != "aus") {
            names.push_back(name);
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path("aus"))) {
        names.push_back("aus/" + entry.path().filename().string());
    }
    // A directory iterator gives its entries in no particular order.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(output_option, takes_a_prefix_without_its_pdf_or_a_folder_for_the_default_names)
{
    for (const prefix_case& c : {
             prefix_case{{"-o", "FOLDER/heft.pdf"}, {"heft-1.pdf", "heft-2.pdf"}},
             prefix_case{{"-d", "-o", "FOLDER/Heft.PDF"}, {"Heft.pdf"}},
             prefix_case{{"-o", "FOLDER/aus/"}, {"aus/doc-heft-1.pdf", "aus/doc-heft-2.pdf"}},
             prefix_case{{"-o", "FOLDER/aus"}, {"aus/doc-heft-1.pdf", "aus/doc-heft-2.pdf"}},
             prefix_case{{"-d", "-o", "FOLDER/aus"}, {"aus/doc-heft.pdf"}},
         }) {
        scratch_folder folder;
        make_document(folder.path("doc.pdf"), 5);
        mkdir(folder.path("aus").c_str(), 0755);
        std::vector<std::string> arguments = c.options;
        // The slash is replaced too, so folder.path("") has to end in one: "FOLDER/aus/" keeps its
        // last slash and "FOLDER/aus" stays without, two spellings of the same folder.
        arguments.back().replace(0, std::string("FOLDER/").size(), folder.path(""));
        arguments.push_back(folder.path("doc.pdf"));
        const program_result run = run_bogenlauf_pdf(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;

        const std::vector<std::string> found = written_files(folder);
        // The document was added last, so the value of -o is the last but one.
        EXPECT_EQ(found, c.written) << arguments[arguments.size() - 2];
        for (const std::string& name : found) {
            EXPECT_NE(run.out.find(folder.path(name)), std::string::npos) << run.out;
            EXPECT_FALSE(read_pdf(folder.path(name)).empty()) << name;
        }
    }
}

struct locale_case {
    const char* locale;
    const char* words; // a line of the steps, spelt for it
};

TEST(names, show_as_given_and_the_words_as_the_locale_spells_them)
{
    scratch_folder folder;
    const std::string document = folder.path("Gemeindebrief März 2026.pdf");
    make_document(document, 5);
    for (const locale_case& c : {
             locale_case{"LC_ALL=C", "   Originalgroesse (100 %).\n"},
             locale_case{"LC_ALL=C.UTF-8", "   Originalgröße (100 %).\n"},
         }) {
        // Both runs below use this child, so the message about the missing file is tested in the
        // same locale as the steps.
        child_process program = bogenlauf_pdf();
        program.environment = {c.locale};
        const program_result run = run_child(program, {document});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        // The line breaks and the indent in the search make sure that the name stands alone on its
        // line, its "ä" unchanged even where the words are spelt in ASCII.
        EXPECT_NE(run.out.find("\n   " + folder.path("Gemeindebrief März 2026-heft-1.pdf") + "\n"), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find(c.words), std::string::npos) << run.out;

        const program_result missing = run_child(program, {folder.path("Ärger.pdf")});
        EXPECT_EQ(missing.err,
                  "bogenlauf-pdf: " + folder.path("Ärger.pdf") + ": kann nicht gelesen werden: nicht vorhanden\n");
    }
}

// Counts the bytes that do not continue a character, those not of the form 10xxxxxx: "ö" is C3 B6,
// of which only C3 counts, so "größe" has 7 bytes and 5 characters.
std::size_t characters(std::string_view utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U; }));
}

// Where the description of each option and its following lines start, in
// characters; an option standing alone on its line has none there. The
// usage lines before the first empty line are no descriptions.
std::set<std::size_t> description_columns(const std::string& help)
{
    std::set<std::size_t> columns;
    std::istringstream lines(help);
    // Reads up to and including the first empty line; the next loop goes on from there in the same
    // stream.
    for (std::string line; std::getline(lines, line) && !line.empty();) {
    }
    for (std::string line; std::getline(lines, line);) {
        std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || start == 0) {
            continue;
        }
        // An indent of two marks an option's line. Its description follows the first two spaces in
        // a row, as single ones may stand within the option: in "  -o NAME     text" the gap is at
        // 9 and the text at 14.
        if (start == 2) {
            const std::size_t gap = line.find("  ", start);
            if (gap == std::string::npos) {
                continue;
            }
            start = line.find_first_not_of(' ', gap);
        }
        // Equal columns fall together in the set, so a single element means that the descriptions
        // line up.
        columns.insert(characters(std::string_view(line).substr(0, start)));
    }
    return columns;
}

TEST(help, lines_up_the_descriptions_of_the_options_in_either_spelling)
{
    for (const char* locale : {"LC_ALL=C", "LC_ALL=C.UTF-8"}) {
        child_process program = bogenlauf_pdf();
        program.environment = {locale};
        const program_result run = run_child(program, {"--help"});
        ASSERT_EQ(run.exit_status, 0);
        // One line out of place adds a second column, and a help screen without descriptions gives
        // an empty set; both fail.
        EXPECT_EQ(description_columns(run.out), std::set<std::size_t>{14}) << locale << "\n" << run.out;
    }
}

} // namespace
} // namespace bogenlauf::testing
