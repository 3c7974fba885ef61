/*
 * Checks the page frame of the two report base classes and the loading and conversion of logos.
 * The conversion tests build a tiny bitmap and a tiny JPEG in memory, convert them to PNG, decode
 * the result with cairo and compare single pixels, so no picture files are needed. Damaged or
 * foreign input must give an empty result instead of a picture.
 */
#include "forms/report_default.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

#include "forms/report_logo.h"

#include <cstdio>
#include <cstdlib>

extern "C" {
#include <jpeglib.h>
}
#include "platform/db/memory_dataset.h"
#include "tests/support/document_text.h"

namespace zv {
namespace {

using test::allText;

TEST(ReportDefault, PageFrame) {
    // One field and no rows: the case in which the two base classes differ.
    TMemoryDataset empty;
    empty.addFieldDef("X", ftString, 1);
    empty.CreateDataSet();

    TF_Relatorio_Default r;
    r.DataSet = &empty;
    EXPECT_EQ(r.BandWidth(), 718);
    EXPECT_EQ(r.Prepare().pageCount(), 0u) << "nothing printed without rows";

    TF_Relatorio_Default5 r5;
    r5.DataSet = &empty;
    // The caption appears in the text of the page, while ReportTitle is a separate value that
    // stays as it was, as the last check shows.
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
    // Tag records that loading was tried, not that it succeeded: it becomes 1 although no picture
    // was found, and this is what prevents another attempt.
    EXPECT_EQ(image.Tag, 1);
    EXPECT_FALSE(image.Picture);
    // A picture put in by hand would be replaced if the third call loaded again. The comparison is
    // between shared pointers, so it asks for the very same object and not for equal bytes.
    auto marker = std::make_shared<std::vector<std::uint8_t>>(1, 7);
    image.Picture = marker;
    CarregaLogotipo(image);
    EXPECT_EQ(image.Picture, marker) << "loaded at most once per report";
}

// Hands a PNG held in memory to cairo piece by piece. It refers to the caller's bytes without
// copying them, so they must outlive the reader, and it remembers how far it has read.
struct PngReader {
    const std::vector<std::uint8_t>& d;
    std::size_t at = 0;
    static cairo_status_t read(void* c, unsigned char* out, unsigned int n) {
        auto* r = static_cast<PngReader*>(c);
        // A request that goes past the end is refused whole, so nothing is copied from beyond the
        // vector.
        if (r->at + n > r->d.size()) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, r->d.data() + r->at, n);
        r->at += n;
        return CAIRO_STATUS_SUCCESS;
    }
};

// Returns the colour at x, y as 0xRRGGBB, counted from the top left corner. The coordinates are
// not checked and must lie inside the picture.
std::uint32_t pixel(const std::vector<std::uint8_t>& png, int x, int y) {
    PngReader r{png};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(&PngReader::read, &r);
    cairo_surface_flush(s);
    // Rows are found by the stride, which may be larger than the width times four bytes.
    const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    // The mask drops the top byte, which holds alpha or is unused, so expected values need only
    // the three colours.
    const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    cairo_surface_destroy(s);
    return v;
}

// Writes the lowest byte first, as bitmap headers require: 54 becomes 36 00 00 00 in hex.
std::string le32(std::uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// A 2 x 2 bitmap, bottom row first, rows padded to 4 bytes: red, green / blue, white.
std::string bmp24() {
    // The length is given because the data contains zero bytes, at which a plain literal would
    // end. Colours are stored blue, green, red, so FF 00 00 is blue; two pixels take 6 bytes and
    // two zeros pad the row to 8.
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
    // The pixels start at 54, after a 14 byte file header and a 40 byte info header, and two rows
    // of 8 give 16 bytes of data, 70 in all. The four literal bytes say one plane and 24 bits a
    // pixel.
    return "BM" + le32(54 + 16) + le32(0) + le32(54) + le32(40) + le32(2) + le32(2) +
           std::string("\x01\x00\x18\x00", 4) + le32(0) + le32(16) + le32(2835) + le32(2835) +
           le32(0) + le32(0) + pixels;
}

TEST(ReportDefault, BitmapLogosBecomePng) {
    const auto png = bmpToPng(bmp24());
    ASSERT_TRUE(png);
    // Red at the top left shows that the rows were turned over, since the file stores the bottom
    // row first, and that blue and red were not swapped.
    EXPECT_EQ(pixel(*png, 0, 0), 0xFF0000u);
    EXPECT_EQ(pixel(*png, 1, 0), 0x00FF00u);
    EXPECT_EQ(pixel(*png, 0, 1), 0x0000FFu);
    EXPECT_EQ(pixel(*png, 1, 1), 0xFFFFFFu);
    // 60 bytes keep the whole header but only 6 of the 16 pixel bytes, so the header alone must
    // not be enough.
    EXPECT_FALSE(bmpToPng(bmp24().substr(0, 60))) << "truncated";
    EXPECT_FALSE(bmpToPng("\xFF\xD8\xFF\xE0 not a bitmap"));
}

// An 8x8 picture of one colour, encoded by libjpeg at full quality.
std::string jpegOf(unsigned char r, unsigned char g, unsigned char b) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error handler is set before the compressor is created, because creating it can already
    // report an error.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates this buffer itself and leaves it to the caller, hence the free() below.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that has to be set first; the quality then
    // adjusts the defaults.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    unsigned char row[8 * 3];
    for (int x = 0; x < 8; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
    // The library advances next_scanline with each line written, and the same row serves for all
    // eight.
    while (info.next_scanline < 8) {
        JSAMPROW p = row;
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The size is final only after finishing, and the bytes are copied before the buffer is freed.
    std::string bytes(reinterpret_cast<char*>(out), size);
    std::free(out);
    return bytes;
}

TEST(ReportDefault, JpegLogosBecomePng) {
    const std::string jpeg = jpegOf(200, 30, 40);
    const auto png = jpegToPng(jpeg);
    ASSERT_TRUE(png);
    const std::uint32_t p = pixel(*png, 3, 3);
    // JPEG converts and rounds colours even at full quality, so each channel may differ by up to
    // 4.
    EXPECT_NEAR(static_cast<int>(p >> 16 & 0xFF), 200, 4);
    EXPECT_NEAR(static_cast<int>(p >> 8 & 0xFF), 30, 4);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 40, 4);
    // The first 20 bytes are the 2 byte start marker and the 18 byte JFIF segment: a valid
    // beginning without any picture data.
    EXPECT_FALSE(jpegToPng(jpeg.substr(0, 20))) << "truncated";
    EXPECT_FALSE(jpegToPng("\xFF\xD8\xFF\xE0 not a picture"));
    // A well-formed picture of the other format is refused too.
    EXPECT_FALSE(jpegToPng(bmp24()));
}

}  // namespace
}  // namespace zv
