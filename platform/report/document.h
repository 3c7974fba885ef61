#pragma once
// A rendered report: pages of positioned elements, every measure in millimetres from the page's
// top-left corner. Renderers (PDF, PNG, plain dump) read it; report runs and the text printer write
// it.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/graphics.h"

namespace zv {

// 0xRRGGBB of a colour, system colours resolved to their usual values.
std::uint32_t colorToRgb(TColor c);

struct DocFont {
    std::string Name = "DejaVu Sans";
    double Size = 10;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    TColor Color = clBlack;
    // Glyphs widened (2 for a printer's double-width characters) at the same height.
    double Stretch = 1;
    bool operator==(const DocFont&) const = default;
};

// Text set in a box: the first line's top at Top; lines are Font.Size * 1.2 points apart.
// Alignment places each line within [Left, Left + Width].
struct DocText {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    std::string Text;  // UTF-8; '\n' separates lines
    DocFont Font;
    TAlignment Alignment = taLeftJustify;
};

struct DocLine {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double PenWidth = 0.25;
    TColor Color = clBlack;
};

struct DocRect {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool Filled = false;
    TColor FillColor = clWhite;
    bool Stroked = true;
    double PenWidth = 0.25;
    TColor PenColor = clBlack;
};

// PNG-encoded picture scaled into its box.
struct DocImage {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> Png;
};

using DocElement = std::variant<DocText, DocLine, DocRect, DocImage>;

struct DocPage {
    double Width = 210, Height = 297;
    std::vector<DocElement> Elements;
};

class Document {
  public:
    std::vector<DocPage> Pages;
    std::string Title;

    DocPage& addPage(double width, double height);
    std::size_t pageCount() const { return Pages.size(); }
};

// One element a line, numbers with two decimals, so tests can compare a run against a hand-written
// text.
std::string dumpDocument(const Document& doc);

}  // namespace zv
