/*
 * Builds small documents by hand and checks the three ways out of them: the text dump, the PDF and
 * the PNG. The same two-page sample serves the dump and the renderers, so a change to it must be
 * carried into the expected strings. PDF results are read back through outside commands, PNG
 * results straight from the file header. Text wrapping and colour conversion are checked on their
 * own.
 */
#include "platform/report/document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/report/renderer.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/pdf_text.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

std::string tempPath(const std::string& name) {
    return zv::test::uniqueTempPath("zv-document-" + name).string();
}

using test::run;

// Page 1 is upright A4 and page 2 is A4 on its side, so a renderer that reuses the first page's
// size shows up. Accents, quotes and a line break in the texts exercise the dump's escaping and
// the PDF's encoding.
Document sample() {
    Document doc;
    DocPage& p1 = doc.addPage(210, 297);
    DocFont bold;
    bold.Bold = true;
    bold.Size = 14;
    p1.Elements.push_back(
        DocText{10, 12.5, 190, 6, "Relação de \"Títulos\"", bold, taRightJustify});
    p1.Elements.push_back(DocLine{10, 20, 200, 20, 0.25, clBlack});
    p1.Elements.push_back(DocRect{10, 22, 190, 5, true, clSilver, false, 0.25, clBlack});
    DocPage& p2 = doc.addPage(297, 210);
    p2.Elements.push_back(DocText{10, 10, 50, 10, "Emissão:\nlinha 2", DocFont{}, taLeftJustify});
    // Three zero bytes are no picture; the dump only counts them, and renderPdf has to get past
    // them without raising.
    p2.Elements.push_back(
        DocImage{10, 30, 38.6, 12.4, std::make_shared<std::vector<std::uint8_t>>(3, 0)});
    return doc;
}

TEST(Document, DumpHasOneElementALine) {
    EXPECT_EQ(
        dumpDocument(sample()),
        "page 1 210.00x297.00\n"
        "text 10.00,12.50 190.00x6.00 right \"DejaVu Sans\" 14.0 B #000000 \"Relação de "
        "\\\"Títulos\\\"\"\n"
        "line 10.00,20.00 200.00,20.00 0.25 #000000\n"
        "rect 10.00,22.00 190.00x5.00 fill #C0C0C0 nostroke\n"
        "page 2 297.00x210.00\n"
        "text 10.00,10.00 50.00x10.00 left \"DejaVu Sans\" 10.0 - #000000 \"Emissão:\\nlinha 2\"\n"
        "image 10.00,30.00 38.60x12.40 3 bytes\n");
}

TEST(Document, ColoursAreShownAsRgbAndSystemColoursResolve) {
    // The result has red in the top byte and blue in the lowest, whatever order the colour
    // constant uses.
    EXPECT_EQ(colorToRgb(RGB(0x12, 0x34, 0x56)), 0x123456u);
    EXPECT_EQ(colorToRgb(clRed), 0xFF0000u);
    EXPECT_EQ(colorToRgb(clWindow), 0xFFFFFFu);
    EXPECT_EQ(colorToRgb(clWindowText), 0x000000u);
}

TEST(Renderer, PdfHoldsEveryPageAndItsAccentedText) {
    const std::string pdf = tempPath("sample.pdf");
    Document doc = sample();
    doc.Title = "Amostra";
    renderPdf(doc, pdf);  // the 3-byte picture does not decode: its box stays empty
    const std::string info = run("pdfinfo -f 1 -l 2 '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    // Sizes are in points: 297 mm * 72 / 25.4 = 841.89 and 210 mm gives 595.276.
    EXPECT_NE(info.find("Page    2 size:  841.89 x 595.276"), std::string::npos)
        << "second page is landscape: " << info;
    const std::string text = zv::test::pdfText(pdf);
    EXPECT_NE(text.find("Relação de \"Títulos\""), std::string::npos) << text;
    EXPECT_NE(text.find("Emissão:"), std::string::npos) << text;
    EXPECT_NE(text.find("linha 2"), std::string::npos) << text;
    std::remove(pdf.c_str());
}

TEST(Renderer, PngPageHasThePageSizeAtTheGivenResolution) {
    const std::string png = tempPath("page.png");
    renderPng(sample(), 0, png, 96);
    std::ifstream in(png, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // PNG numbers are big-endian. After the 8-byte signature and the 8 bytes of chunk length and
    // type, the header chunk holds the width at byte 16 and the height at 20.
    const auto be32 = [&](int at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    // 210 mm * 96 / 25.4 = 793.7, rounded to 794; 297 mm gives 1122.5, rounded up to 1123.
    EXPECT_EQ(be32(16), 794);
    EXPECT_EQ(be32(20), 1123);
    // Page numbers count from 0 here, so 2 is one past the sample's last page.
    EXPECT_THROW(renderPng(sample(), 2, png), EInOutError);
    std::remove(png.c_str());
}

TEST(Renderer, UnwritableFileRaises) {
    EXPECT_THROW(renderPdf(sample(), "/nonexistent-dir/x.pdf"), EInOutError);
    EXPECT_THROW(renderPng(sample(), 0, "/nonexistent-dir/x.png"), EInOutError);
}

TEST(Renderer, WrapTextBreaksAtWordsAndCutsWordsTooWide) {
    DocFont font;
    const double w = textWidthMm("Descrição do erro", font);
    EXPECT_GT(w, 0);
    // Widths are derived from measured text because they depend on the font found on the machine.
    // A break drops the space it replaces, an empty text still yields one line, and a word that is
    // too wide is cut between whole characters, not inside the two bytes of an accented letter.
    struct Case {
        std::string text;
        double width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Descrição do erro", w + 0.1, {"Descrição do erro"}},
        {"Descrição do erro", w - 0.1, {"Descrição do", "erro"}},
        {"um\ndois", 1000, {"um", "dois"}},
        {"", 50, {""}},
        {"ÁÁÁÁ", textWidthMm("ÁÁ", font) + 0.01, {"ÁÁ", "ÁÁ"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapText(c.text, font, c.width), c.lines) << c.text;
    // The default 10 point size in millimetres, times a line spacing of 1.2: about 4.23 mm.
    EXPECT_NEAR(lineHeightMm(font), 10 * 25.4 / 72 * 1.2, 1e-9);
}

}  // namespace
}  // namespace zv
