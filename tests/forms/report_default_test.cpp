#include "forms/report_default.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

#include "forms/report_logo.h"
#include "platform/db/memory_dataset.h"

namespace zv {
namespace {

std::string allText(const Document& doc) {
    std::string out;
    for (const DocPage& p : doc.Pages) {
        for (const DocElement& e : p.Elements) {
            if (const auto* t = std::get_if<DocText>(&e)) out += t->Text + "|";
        }
    }
    return out;
}

TEST(ReportDefault, PageFrame) {
    TMemoryDataset empty;
    empty.addFieldDef("X", ftString, 1);
    empty.CreateDataSet();

    TF_Relatorio_Default r;
    r.DataSet = &empty;
    EXPECT_EQ(r.BandWidth(), 718);
    EXPECT_EQ(r.Prepare().pageCount(), 0u) << "nothing printed without rows";

    TF_Relatorio_Default5 r5;
    r5.DataSet = &empty;
    r5.QRLabel1->Caption = "Cheques Emitidos";
    const Document doc = r5.Prepare();
    ASSERT_EQ(doc.pageCount(), 1u) << "the newer base prints an empty report";
    const std::string t = allText(doc);
    for (const char* s :
         {"Cheques Emitidos", " ZORVA ERP - Financeiro", "Emissão:", "Página:", "1"}) {
        EXPECT_NE(t.find(s), std::string::npos) << s << " in " << t;
    }
    EXPECT_EQ(r5.ReportTitle, "Visualização");
}

TEST(ReportDefault, LogoIsLoadedOnceAndAFailureIsNotRetried) {
    TQuickRep rep;
    TQRImage image(rep.CreateBand(rbPageHeader));
    image.Enabled = false;
    CarregaLogotipo(image);
    EXPECT_EQ(image.Tag, 0) << "a disabled image is left alone";
    image.Enabled = true;
    CarregaLogotipo(image);  // no company logo here: the image stays empty
    EXPECT_EQ(image.Tag, 1);
    EXPECT_FALSE(image.Picture);
    auto marker = std::make_shared<std::vector<std::uint8_t>>(1, 7);
    image.Picture = marker;
    CarregaLogotipo(image);
    EXPECT_EQ(image.Picture, marker) << "loaded at most once per report";
}

struct PngReader {
    const std::vector<std::uint8_t>& d;
    std::size_t at = 0;
    static cairo_status_t read(void* c, unsigned char* out, unsigned int n) {
        auto* r = static_cast<PngReader*>(c);
        if (r->at + n > r->d.size()) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, r->d.data() + r->at, n);
        r->at += n;
        return CAIRO_STATUS_SUCCESS;
    }
};

std::uint32_t pixel(const std::vector<std::uint8_t>& png, int x, int y) {
    PngReader r{png};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(&PngReader::read, &r);
    cairo_surface_flush(s);
    const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    cairo_surface_destroy(s);
    return v;
}

std::string le32(std::uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// A 2 x 2 bitmap, bottom row first, rows padded to 4 bytes: red, green / blue, white.
std::string bmp24() {
    const std::string pixels = std::string(
                                   "\xFF\x00\x00"
                                   "\xFF\xFF\xFF"
                                   "\x00\x00",
                                   8) +  // bottom: blue, white
                               std::string(
                                   "\x00\x00\xFF"
                                   "\x00\xFF\x00"
                                   "\x00\x00",
                                   8);  // top: red, green
    return "BM" + le32(54 + 16) + le32(0) + le32(54) + le32(40) + le32(2) + le32(2) +
           std::string("\x01\x00\x18\x00", 4) + le32(0) + le32(16) + le32(2835) + le32(2835) +
           le32(0) + le32(0) + pixels;
}

TEST(ReportDefault, BitmapLogosBecomePng) {
    const auto png = bmpToPng(bmp24());
    ASSERT_TRUE(png);
    EXPECT_EQ(pixel(*png, 0, 0), 0xFF0000u);
    EXPECT_EQ(pixel(*png, 1, 0), 0x00FF00u);
    EXPECT_EQ(pixel(*png, 0, 1), 0x0000FFu);
    EXPECT_EQ(pixel(*png, 1, 1), 0xFFFFFFu);
    EXPECT_FALSE(bmpToPng(bmp24().substr(0, 60))) << "truncated";
    EXPECT_FALSE(bmpToPng("\xFF\xD8\xFF\xE0 not a bitmap"));
}

}  // namespace
}  // namespace zv
