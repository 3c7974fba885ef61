#pragma once
// Cairo renderers of a Document: a PDF file of every page, a PNG picture of one page, and the text
// measures the report layout needs (the same font engine that draws the pages measures them).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/document.h"

namespace zv {

class OutputFile;

// The files below carry payers' and banks' data: each is created readable by its owner only.

// Opens a device such as a printer port for writing, as it stands (a file is written through the
// output file instead). -1 (errno set) when it cannot.
int openOwnerOnly(const std::string& path);
// Writes all of `bytes` to the descriptor; false on an error.
bool writeAll(int fd, std::string_view bytes);

// Each file goes through the output file (platform/rtl/output_file.h): it is under its name only
// when whole, never replaces a file there, and raises EInOutError naming the file when it cannot
// be written (the PDF stream's own write errors included).
void renderPdf(const Document& doc, const std::string& path);
// Writes and finishes the PDF in `file` without publishing it, for a job whose files are
// published together.
void renderPdf(const Document& doc, OutputFile& file);
// The staged suffix of the PDFs written by path, for a job that removes what a killed run left.
inline constexpr const char* kStagedPdf = ".parcial-pdf";
void renderPng(const Document& doc, std::size_t pageIndex, const std::string& path,
               double dpi = 96);

// A PDF written page by page: only the page being drawn is held, however many pages the file
// gets. Raises EInOutError naming the file when it cannot be written. The file takes its name at
// finish(); destroyed before, it leaves nothing.
class PdfPageWriter {
  public:
    explicit PdfPageWriter(const std::string& path, const std::string& title = {});
    ~PdfPageWriter();
    PdfPageWriter(const PdfPageWriter&) = delete;
    PdfPageWriter& operator=(const PdfPageWriter&) = delete;
    void addPage(const DocPage& page);
    int pageCount() const { return pages_; }
    // Completes the file; without it the file is left unfinished.
    void finish();

  private:
    struct Surface;
    std::unique_ptr<Surface> surface_;
    int pages_ = 0;
};

// Distance between two lines of text of this font, in millimetres.
double lineHeightMm(const DocFont& font);
double textWidthMm(const std::string& text, const DocFont& font);
// Splits text into lines no wider than width (at word boundaries where it can, inside a word where
// one word alone is wider); '\n' always ends a line.
std::vector<std::string> wrapText(const std::string& text, const DocFont& font, double widthMm);

}  // namespace zv
