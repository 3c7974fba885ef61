/*
 * Converts text between UTF-8 and Windows-1252. Encoding decodes one code point at a time and asks
 * cp1252Byte for its byte, where -1 means there is none; the lenient, strict and testing functions
 * differ in what they do with that -1. Decoding goes the other way through the same High table, so
 * both directions share one mapping.
 */
#include "platform/rtl/cp1252.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8.h"

namespace zv {

namespace {

// Code points of bytes 0x80..0x9F; the undefined ones keep their C1 value.
constexpr char32_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

// U+20AC is entry 0 of High, so it gives 0x80. U+0080 itself is not in the table and gives -1.
int cp1252Byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (High[i] == cp) return 0x80 + i;
    return -1;
}

std::string utf8ToCp1252(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    // utf8::next moves pos past the character it decodes, so the loop has no increment of its own.
    for (std::size_t pos = 0; pos < utf8.size();) {
        const int b = cp1252Byte(utf8::next(utf8, pos));
        out += b < 0 ? replacement : static_cast<char>(b);
    }
    return out;
}

std::string utf8ToCp1252Strict(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // index counts characters from 1 for the message while pos counts bytes; start marks where the
    // character begins, so the message can quote its whole UTF-8 sequence.
    for (std::size_t pos = 0, index = 1; pos < utf8.size(); ++index) {
        const std::size_t start = pos;
        const int b = cp1252Byte(utf8::next(utf8, pos));
        if (b < 0)
            throw EConvertError("Caractere \"" + std::string(utf8.substr(start, pos - start)) +
                                "\" na posição " + std::to_string(index) +
                                " não existe no código de página Windows-1252");
        out += static_cast<char>(b);
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // The extra quarter is a guess at growth: bytes from 0x80 up take two or three bytes in UTF-8,
    // and the string still grows when there are many.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else
            utf8::append(out, b < 0xA0 ? High[b - 0x80] : static_cast<char32_t>(b));
    }
    return out;
}

bool fitsCp1252(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();)
        if (cp1252Byte(utf8::next(utf8, pos)) < 0) return false;
    return true;
}

}  // namespace zv
