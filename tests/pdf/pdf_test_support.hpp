// What the tests of bogenlauf-pdf share: a folder of their own, documents,
// runs of the program and the sides the tables list.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "folded_booklet.hpp"
#include "program_runner.hpp"
#include "test_document.hpp"

namespace bogenlauf::testing {

// A fresh temporary folder, removed with everything in it at the end.
class scratch_folder {
public:
    scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    scratch_folder(scratch_folder&&) = delete;
    scratch_folder& operator=(scratch_folder&&) = delete;
    ~scratch_folder();

    [[nodiscard]] std::string path(const std::string& name) const;
    // The names of the files and folders in it, hidden ones too, sorted.
    [[nodiscard]] std::vector<std::string> contents() const;

private:
    std::string root_;
};

// Every file of the folder with its bytes; folders and unreadable files
// show as empty.
std::map<std::string, std::string> snapshot(const scratch_folder& folder);

void write_file(const std::string& path, const std::string& bytes);

// bogenlauf-pdf as a child process, for run_child.
child_process bogenlauf_pdf();

program_result run_bogenlauf_pdf(const std::vector<std::string>& arguments, std::uint64_t file_size_limit = 0,
                                 bool bound_by_file_modes = false);

// The sides of each output file as `bogenlauf B B -k` lists them for the
// booklet size B, with the mode's options ("-w", "-d") given to both
// programs alike.
std::vector<std::vector<pages>> table_sides(int booklet_size, const std::vector<std::string>& mode);

// The sides of each output file that bogenlauf-pdf writes with these
// options, from the tables. Those assume sheets that land printed side
// down, duplex sheets with the side printed first on top; for the other
// output the pass that lands the sheets for the last time runs the other
// way round.
std::vector<std::vector<pages>> expected_sides(int booklet_size, const std::vector<std::string>& options);

bool has(const std::vector<std::string>& options, const std::string& option);

// "two_passes" or "duplex": the name of a test run for each kind of printing.
std::string printing_kind(const ::testing::TestParamInfo<bool>& duplex);

// The files bogenlauf-pdf writes for the prefix, the one of -d or the two
// passes.
std::vector<std::string> output_names(const std::string& prefix, const std::vector<std::string>& options);

inline int booklet_size_for(int page_count)
{
    return (page_count + 3) / 4 * 4;
}

} // namespace bogenlauf::testing
