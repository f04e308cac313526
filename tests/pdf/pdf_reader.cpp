/*
 * Runs poppler's tools as child processes and parses what they print or write into plain
 * structures. Every run goes through poppler_run, which throws when the tools are missing or exit
 * with an error, so the parsers see the output of successful runs only. read_pdf joins two runs,
 * the words from pdftotext and the rotations from pdfinfo, matched by page order. rendered_page
 * instead reads back a file that pdftoppm leaves beside the PDF.
 */
#include "pdf_reader.hpp"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "program_runner.hpp"

namespace bogenlauf::testing {

namespace {

// The value of `name="..."` within one tag.
std::string_view attribute(std::string_view tag, std::string_view name)
{
    // The space in front and the =" behind make the whole name match, so that it is not found as
    // the tail of a longer name.
    std::string key(" ");
    key.append(name).append("=\"");
    const std::size_t start = tag.find(key);
    if (start == std::string_view::npos) {
        throw std::runtime_error("pdftotext gave a tag without " + std::string(name) + ": " + std::string(tag));
    }
    const std::size_t value = start + key.size();
    // In <word xMin="72.5" the key starts at 5 and is 7 long, so the value starts at 12; the
    // closing quote at 16 leaves 4 characters, 72.5.
    return tag.substr(value, tag.find('"', value) - value);
}

double number_attribute(std::string_view tag, std::string_view name)
{
    // The view has no terminating zero, which strtod needs, hence the copy. Text that does not
    // start with a number gives 0, not an error.
    return std::strtod(std::string(attribute(tag, name)).c_str(), nullptr);
}

// pdftotext escapes these five in the text of a word.
std::string unescaped(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string plain;
    // One pass from left to right, so that a letter put in is not read again: "&amp;lt;" becomes
    // "&lt;" and not "<". An ampersand that starts none of the five is copied as it stands.
    for (std::size_t at = 0; at < text.size();) {
        bool replaced = false;
        for (const auto& [entity, letter] : entities) {
            if (text.substr(at).starts_with(entity)) {
                plain += letter;
                at += entity.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            plain += text[at++];
        }
    }
    return plain;
}

// Only the <page>, <line> and <word> elements matter; everything else of the
// XHTML is skipped.
std::vector<shown_page> parse_bbox_xhtml(std::string_view xhtml)
{
    std::vector<shown_page> pages;
    // Raised before the words of a line are read, so the first line of each page is 1; a word
    // ahead of any line would get 0.
    int line = 0;
    for (std::size_t at = xhtml.find('<'); at != std::string_view::npos; at = xhtml.find('<', at + 1)) {
        const std::string_view tag = xhtml.substr(at, xhtml.find('>', at) + 1 - at);
        if (tag.starts_with("<page ")) {
            // The rotation 0 only holds the place until read_pdf fills in what pdfinfo says.
            pages.push_back({number_attribute(tag, "width"), number_attribute(tag, "height"), 0, {}});
            line = 0;
        } else if (tag.starts_with("<line ")) {
            ++line;
        } else if (tag.starts_with("<word ")) {
            // Without a page, back() below would be undefined.
            if (pages.empty()) {
                throw std::runtime_error("pdftotext gave a word outside of a page");
            }
            const std::size_t text_start = at + tag.size();
            const std::size_t text_end = xhtml.find("</word>", text_start);
            pages.back().words.push_back({unescaped(xhtml.substr(text_start, text_end - text_start)),
                                          {number_attribute(tag, "xMin"), number_attribute(tag, "yMin"),
                                           number_attribute(tag, "xMax"), number_attribute(tag, "yMax")},
                                          line});
        }
    }
    return pages;
}

program_result poppler_run(const char* program, const std::vector<std::string>& arguments)
{
    if (!poppler_tools_found()) {
        throw std::runtime_error("pdftotext, pdfinfo and pdftoppm are not installed");
    }
    program_result read = run_child({program, {"poppler"}}, arguments);
    if (read.exit_status != 0) {
        throw std::runtime_error(std::string(program) + " failed: " + read.err);
    }
    return read;
}

std::string poppler_output(const char* program, const std::vector<std::string>& arguments)
{
    return poppler_run(program, arguments).out;
}

// From the lines "Page    2 rot:   90" of pdfinfo, in page order.
std::vector<int> page_rotations(const std::string& path)
{
    std::vector<int> rotations;
    // Given a page range, pdfinfo prints a numbered line for each page instead of the first page's
    // alone. The largest int as the last page covers a document of any length.
    std::istringstream lines(poppler_output(BOGENLAUF_PDFINFO, {"-f", "1", "-l", "2147483647", path}));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t label = line.find(" rot: ");
        if (line.starts_with("Page ") && label != std::string::npos) {
            // The label is 6 characters long, and stoi skips the blanks that pad the number.
            rotations.push_back(std::stoi(line.substr(label + 6)));
        }
    }
    return rotations;
}

} // namespace

// Looks only at the paths compiled in, where an empty one means not found; whether the tools are
// still there shows when they run.
bool poppler_tools_found()
{
    return !std::string_view(BOGENLAUF_PDFTOTEXT).empty() && !std::string_view(BOGENLAUF_PDFINFO).empty() &&
           !std::string_view(BOGENLAUF_PDFTOPPM).empty();
}

// The text itself goes to standard output and is dropped. Damage that makes pdftotext exit with an
// error throws instead of being returned.
std::string faults_found_reading(const std::string& path)
{
    return poppler_run(BOGENLAUF_PDFTOTEXT, {path, "-"}).err;
}

std::vector<shown_page> read_pdf(const std::string& path)
{
    // -cropbox: the page as a viewer shows it, not its whole media box. The
    // words come turned by the page's rotation, the page's size does not.
    std::vector<shown_page> pages =
        parse_bbox_xhtml(poppler_output(BOGENLAUF_PDFTOTEXT, {"-bbox-layout", "-cropbox", path, "-"}));
    const std::vector<int> rotations = page_rotations(path);
    // The loop below indexes both lists with one counter, so they must be equally long.
    if (rotations.size() != pages.size()) {
        throw std::runtime_error("pdfinfo and pdftotext disagree on the pages of " + path);
    }
    for (std::size_t at = 0; at < pages.size(); ++at) {
        pages[at].rotation = rotations[at];
        // True for 90 and 270: a page of 595 by 842 turned by 90 is shown as 842 by 595, which
        // then agrees with its words' boxes.
        if (rotations[at] % 180 != 0) {
            std::swap(pages[at].width, pages[at].height);
        }
    }
    return pages;
}

grey_picture rendered_page(const std::string& path, int number, double dots_per_inch)
{
    // Page 2 of doc.pdf is written to doc.pdf-2.pgm: -singlefile keeps pdftoppm from adding a page
    // number of its own. Rendering the page again replaces the file, and a listing of the folder
    // made afterwards includes it.
    const std::string prefix = path + "-" + std::to_string(number);
    const std::string page = std::to_string(number);
    poppler_run(BOGENLAUF_PDFTOPPM, {"-gray", "-cropbox", "-r", std::to_string(dots_per_inch), "-f", page, "-l", page,
                                     "-singlefile", path, prefix});
    // A binary portable grey map: "P5", width, height, the largest level,
    // one white space, then a byte for each pixel.
    std::istringstream file(read_file(prefix + ".pgm"));
    std::string magic;
    int largest = 0;
    grey_picture picture;
    file >> magic >> picture.width >> picture.height >> largest;
    // Takes exactly one byte. Skipping white space here would also swallow first pixels whose
    // levels happen to be those of a blank or a line break.
    file.get();
    // Must come before the resize: a header that cannot be read leaves a zero size, and a negative
    // one would turn into a huge count. A largest level of 255 also means one byte for each pixel.
    if (magic != "P5" || largest != 255 || picture.width <= 0 || picture.height <= 0) {
        throw std::runtime_error("pdftoppm gave no grey map of " + path);
    }
    picture.levels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the grey levels as the stream reads bytes.
    file.read(reinterpret_cast<char*>(picture.levels.data()), static_cast<std::streamsize>(picture.levels.size()));
    if (!file) {
        throw std::runtime_error("pdftoppm gave a grey map of " + path + " cut short");
    }
    return picture;
}

} // namespace bogenlauf::testing
