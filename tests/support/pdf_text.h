#pragma once
// The text of a PDF file as pdftotext reads it back, for tests that compare a printed page.

#include <filesystem>
#include <string>

#include "tests/support/run_command.h"

namespace zv::test {

enum class PdfLayout {
    Page,    // laid out as on the page (pdftotext -layout)
    Folded,  // in reading order with every run of blanks, line and page breaks as one space
    Flow,    // in reading order, as pdftotext reads by default
};

// Empty when the file cannot be read.
inline std::string pdfText(const std::filesystem::path& pdf, PdfLayout layout = PdfLayout::Page) {
    const std::string file = "'" + pdf.string() + "' - 2>/dev/null";
    if (layout == PdfLayout::Page) return run("pdftotext -layout " + file);
    if (layout == PdfLayout::Flow) return run("pdftotext " + file);
    std::string out;
    for (char c : run("pdftotext -raw " + file)) {
        const bool blank = c == ' ' || c == '\n' || c == '\f' || c == '\t';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}

}  // namespace zv::test
