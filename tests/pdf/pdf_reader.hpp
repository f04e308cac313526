// Reads a PDF as a viewer shows it, with poppler's pdftotext and pdfinfo:
// the size and rotation of each page and its words with their boxes and
// lines; and with pdftoppm, its pages as pictures. The imposed files are checked with this reader only, never with the
// library that wrote them, so that both cannot share one misreading.
#pragma once

#include <string>
#include <vector>

namespace bogenlauf::testing {

struct point {
    double x;
    double y;
};

// In points from the page's top left corner, y downwards, as pdftotext
// gives them.
struct box {
    double x_min;
    double y_min;
    double x_max;
    double y_max;

    [[nodiscard]] point centre() const { return {(x_min + x_max) / 2, (y_min + y_max) / 2}; }
    [[nodiscard]] double width() const { return x_max - x_min; }
    [[nodiscard]] double height() const { return y_max - y_min; }
};

struct word {
    std::string text;
    box bounds;
    int line = 0; // the words of one line of text share it; counted on each page
};

struct shown_page {
    double width; // its crop box, turned by its rotation
    double height;
    int rotation; // clockwise, in degrees
    std::vector<word> words;
};

// Throws std::runtime_error when poppler's tools fail or are not installed.
std::vector<shown_page> read_pdf(const std::string& path);

// A page as a viewer shows it, its crop box rendered by poppler's pdftoppm
// in levels of grey, 0 black to 255 white, row by row from the top.
struct grey_picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> levels;

    [[nodiscard]] int at(int x, int y) const { return levels[static_cast<std::size_t>(y * width + x)]; }
};

// Page `number` of the PDF at `dots_per_inch`; the picture's file is made
// beside the PDF.
grey_picture rendered_page(const std::string& path, int number, double dots_per_inch);

// What pdftotext says on reading the PDF of faults it finds in it, as a
// damaged stream; empty for a sound file.
std::string faults_found_reading(const std::string& path);

// Whether pdftotext, pdfinfo and pdftoppm were found when the build was
// configured.
bool poppler_tools_found();

} // namespace bogenlauf::testing
