/*
 * Turns the stored company logo into PNG bytes for the report image. companyLogoPng picks the
 * route by the first bytes: PNG data is copied as it is, bitmaps go through bmpToPng, and the rest
 * is tried as JPEG. Both converters bring the pixels to 0xRRGGBB values in a cairo surface, which
 * writePng encodes and releases. Input that a converter does not accept gives a null pointer.
 */
#include "forms/report_logo.h"

#include <cairo.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/u_zorva_db.h"

extern "C" {
#include <jpeglib.h>
}

namespace zv {

namespace {

// Reads byte by byte, so neither the host's byte order nor alignment matters; the bytes 36 01 00
// 00 (hex) give 0x136, or 310. The caller makes sure that at + 3 lies within the string.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The surface whose pixels were written directly, as a PNG; the surface is released either way.
std::shared_ptr<const std::vector<std::uint8_t>> writePng(cairo_surface_t* s) {
    // cairo does not notice pixels written straight into its memory and has to be told before it
    // uses the surface again.
    cairo_surface_mark_dirty(s);
    auto png = std::make_shared<std::vector<std::uint8_t>>();
    const cairo_status_t st = cairo_surface_write_to_png_stream(s, appendPng, png.get());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) return nullptr;
    return png;
}

std::shared_ptr<const std::vector<std::uint8_t>> rgbToPng(const std::vector<unsigned char>& rgb,
                                                          int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* px = cairo_image_surface_get_data(s);
    const int outStride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(px + static_cast<std::size_t>(y) * outStride);
        for (int x = 0; x < width; ++x) {
            const std::size_t p = (static_cast<std::size_t>(y) * width + x) * 3;
            // An RGB24 pixel is a 32-bit number with red in bits 16 to 23, so the bytes 12 34 56
            // (hex) become 0x123456.
            out[x] = static_cast<std::uint32_t>(rgb[p]) << 16 |
                     static_cast<std::uint32_t>(rgb[p + 1]) << 8 | rgb[p + 2];
        }
    }
    return writePng(s);
}

struct JpegError {
    // Must stay the first member: jpegFail gets a pointer to base and casts it back to the whole
    // JpegError.
    jpeg_error_mgr base;
    std::jmp_buf back;
};

void jpegFail(j_common_ptr info) {
    // libjpeg requires that error_exit not return; the jump lands at decodeJpeg's setjmp, which
    // destroys the decoder and reports failure.
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}
void jpegQuiet(j_common_ptr) {}

// Decodes into `rgb`; false for anything libjpeg cannot read. No object with a destructor lives in
// this frame across the decoder's long jump.
bool decodeJpeg(const std::string& j, std::vector<unsigned char>& rgb, int& width, int& height) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpegFail;
    err.base.output_message = jpegQuiet;
    // Has to be set before the first libjpeg call that can fail.
    if (setjmp(err.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(j.data()),
                 static_cast<unsigned long>(j.size()));
    jpeg_read_header(&info, TRUE);
    // Must sit between reading the header, which sets the default colour space, and the start of
    // decompression, which uses it; greyscale images then also come out with three bytes a pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    if (width <= 0 || width > 10000 || height <= 0 || height > 10000 ||
        info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.output_scanline) * width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

std::shared_ptr<const std::vector<std::uint8_t>> jpegToPng(const std::string& jpeg) {
    if (jpeg.size() < 4 || static_cast<unsigned char>(jpeg[0]) != 0xFF ||
        static_cast<unsigned char>(jpeg[1]) != 0xD8)
        return nullptr;
    std::vector<unsigned char> rgb;
    int width = 0, height = 0;
    if (!decodeJpeg(jpeg, rgb, width, height)) return nullptr;
    return rgbToPng(rgb, width, height);
}

// Uncompressed Windows bitmaps (1, 4, 8 bits with a palette; 24 and 32 bits), as the logos are
// stored; anything else gives null.
std::shared_ptr<const std::vector<std::uint8_t>> bmpToPng(const std::string& b) {
    // 54 bytes are the 14-byte file header and the smallest accepted info header of 40, so the
    // fixed fields read below lie inside the string.
    if (b.size() < 54 || b.compare(0, 2, "BM") != 0) return nullptr;
    const std::uint32_t dataOffset = le32(b, 10);
    const std::uint32_t headerSize = le32(b, 14);
    if (headerSize < 40 || 14 + headerSize > b.size()) return nullptr;
    const auto width = static_cast<std::int32_t>(le32(b, 18));
    const auto rawHeight = static_cast<std::int32_t>(le32(b, 22));
    const int bits = le16(b, 28);
    const std::uint32_t compression = le32(b, 30);
    if (width <= 0 || width > 10000 || rawHeight == 0 || rawHeight > 10000 || rawHeight < -10000)
        return nullptr;
    if (compression != 0 && !(compression == 3 && bits == 32)) return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return nullptr;
    // A positive height means that the file starts with the bottom row; -200 means 200 rows from
    // the top down.
    const bool bottomUp = rawHeight > 0;
    const int height = bottomUp ? rawHeight : -rawHeight;
    // Rows are padded to whole 4-byte units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 is
    // 8, and the stride is 32 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    if (dataOffset > b.size() || stride * height > b.size() - dataOffset) return nullptr;
    std::uint32_t colours = le32(b, 46);
    if (bits <= 8 && colours == 0) colours = 1u << bits;
    const std::size_t palette = 14 + headerSize;
    if (bits <= 8 && palette + colours * 4 > dataOffset) return nullptr;

    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* px = cairo_image_surface_get_data(s);
    const int outStride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y) {
        const std::size_t row =
            dataOffset + stride * static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
        auto* out = reinterpret_cast<std::uint32_t*>(px + static_cast<std::size_t>(y) * outStride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t rgb = 0;
            if (bits >= 24) {
                const std::size_t p = row + static_cast<std::size_t>(x) * (bits / 8);
                // The file stores blue, green, red, so the first byte lands lowest; the fourth
                // byte of a 32-bit pixel is not used.
                rgb = static_cast<unsigned char>(b[p]) | static_cast<unsigned char>(b[p + 1]) << 8 |
                      static_cast<unsigned char>(b[p + 2]) << 16;
            } else {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                const unsigned byte = static_cast<unsigned char>(b[row + bit / 8]);
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 starts at bit 12,
                // so byte 1 is shifted by 8 - 4 - 4 = 0 and the mask 15 keeps its low half. An
                // index not below colours stays black.
                const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index < colours) rgb = le32(b, palette + index * 4) & 0xFFFFFF;
            }
            out[x] = rgb;
        }
    }
    return writePng(s);
}

std::shared_ptr<const std::vector<std::uint8_t>> companyLogoPng() {
    const std::optional<std::string> logo = LogotipoEmpresa();
    if (!logo || logo->empty()) return nullptr;
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    if (logo->rfind("\x89PNG", 0) == 0)
        return std::make_shared<std::vector<std::uint8_t>>(logo->begin(), logo->end());
    if (logo->rfind("BM", 0) == 0) return bmpToPng(*logo);
    return jpegToPng(*logo);
}

}  // namespace zv
