#pragma once
// Cairo renderers of a Document: a PDF file of every page, a PNG picture of one page, and the text
// measures the report layout needs (the same font engine that draws the pages measures them).

#include <string>
#include <vector>

#include "platform/report/document.h"

namespace zv {

// Raises EInOutError naming the file when it cannot be written.
void renderPdf(const Document& doc, const std::string& path);
void renderPng(const Document& doc, std::size_t pageIndex, const std::string& path,
               double dpi = 96);

// Distance between two lines of text of this font, in millimetres.
double lineHeightMm(const DocFont& font);
double textWidthMm(const std::string& text, const DocFont& font);
// Splits text into lines no wider than width (at word boundaries where it can, inside a word where
// one word alone is wider); '\n' always ends a line.
std::vector<std::string> wrapText(const std::string& text, const DocFont& font, double widthMm);

}  // namespace zv
