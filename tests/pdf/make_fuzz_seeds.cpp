// Writes the seeds of the imposer's fuzz corpus (fuzz/pdf_corpus) into the
// folder given: small documents of the tests that each reach a part of the
// imposer the others do not.
//   make_fuzz_seeds FOLDER
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "test_document.hpp"

namespace {

using namespace bogenlauf::testing;

std::string read_all(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void make_seeds(const std::string& folder)
{
    document_options annotated;
    annotated.annotated = {1};
    make_document(folder + "/annotations.pdf", 2, annotated);

    document_options several_streams;
    several_streams.content_faults = {{2, content_fault::several_streams}, {3, content_fault::unknown_filter}};
    make_document(folder + "/content_streams.pdf", 3, several_streams);

    make_document(folder + "/rotations.pdf", 4, {{a4, a5}, {{1, 90}, {2, 180}, {3, 270}}, {4}});

    document_options inherited{{a5}, {{1, 90}}, {}};
    inherited.inherited = true;
    make_document(folder + "/inherited.pdf", 3, inherited);

    document_options broken_boxes;
    broken_boxes.box_faults = {{1, box_fault::no_media_box},
                               {2, box_fault::malformed_media_box},
                               {3, box_fault::crop_box_outside}};
    make_document(folder + "/broken_boxes.pdf", 3, broken_boxes);

    // A cross-reference table that readers must rebuild from the objects.
    const std::string intact = folder + "/broken_xref.pdf";
    make_document(intact, 3);
    const std::string damaged = std::regex_replace(read_all(intact), std::regex("startxref\n[0-9]+"), "startxref\n17");
    std::ofstream(intact, std::ios::binary) << damaged;
}

} // namespace

int main(int argument_count, char** arguments)
{
    if (argument_count != 2) {
        std::fputs("usage: make_fuzz_seeds FOLDER\n", stderr);
        return 1;
    }
    make_seeds(arguments[1]);
    return 0;
}
