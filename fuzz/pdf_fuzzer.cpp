// Feeds arbitrary bytes to bogenlauf-pdf as the document, in all four
// modes (the input's length picks one): every input must end in a booklet
// or in a failure with its message, never in a crash nor in an exception
// the program does not expect.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pdf/failure.hpp"
#include "pdf/make_booklet.hpp"
#include "pdf/sheet_format.hpp"

namespace {

std::string scratch_folder;

bool write_document(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void remove_scratch_folder()
{
    for (const char* name : {"/document.pdf", "/heft.pdf", "/heft-1.pdf", "/heft-2.pdf"}) {
        static_cast<void>(std::remove((scratch_folder + name).c_str()));
    }
    static_cast<void>(rmdir(scratch_folder.c_str()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        return 1;
    }
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary != nullptr ? temporary : "/tmp") + "/pdf_fuzzer.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    scratch_folder = pattern;
    return std::atexit(remove_scratch_folder);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    bogenlauf::pdf::imposing_settings settings;
    settings.document = scratch_folder + "/document.pdf";
    settings.output_prefix = scratch_folder + "/heft";
    settings.sheet = *bogenlauf::pdf::find_sheet_format("A4");
    settings.duplex = (size & 1U) != 0;
    settings.second_sides_turned = (size & 2U) != 0;
    settings.paper_turned = (size & 4U) != 0;
    if (!write_document(settings.document, data, size)) {
        std::abort();
    }
    try {
        bogenlauf::pdf::make_booklet(settings);
    } catch (const bogenlauf::pdf::failure&) {
        // A refused document is an answer, too.
    }
    return 0;
}
