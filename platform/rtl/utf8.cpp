/*
 * Converts between UTF-8 bytes and code points, and measures, cuts and pads text by code points
 * instead of bytes. Decoding rests on next, which moves a byte position forward by at least one,
 * so the loops over it end on malformed input too. Encoding rests on append, which writes one code
 * point at the end of a string. The functions share no state, and positions passed between them
 * are byte offsets.
 */
#include "platform/rtl/utf8.h"

#include <cstdint>
#include <cstring>

#include "platform/rtl/exceptions.h"

namespace zv::utf8 {

char32_t next(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra;
    char32_t cp;
    // The smallest value that needs this sequence length, used below to reject overlong forms.
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        // A stray continuation byte (0x80 to 0xBF) or a lead of 0xF8 and above.
        ++pos;
        return Replacement;
    }
    // The last byte needed is at pos + extra. A lone 0xC3 at the end has pos + 1 equal to the
    // size, so it is refused before any read beyond it.
    if (pos + extra >= s.size()) {
        ++pos;
        return Replacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead is consumed, so the byte that broke the sequence is decoded afresh: E2
            // 41 gives U+FFFD, then "A".
            ++pos;
            return Replacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // C0 80 would decode to 0, below its minimum of 0x80. Surrogates and values over 0x10FFFF are
    // no code points either.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return Replacement;
    }
    pos += extra + 1;
    return cp;
}

void append(std::string& out, char32_t cp) {
    // Replaced before encoding, so append itself writes only well-formed sequences.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Replacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 splits into 3 and 0x29, giving C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string encode(char32_t cp) {
    std::string out;
    append(out, cp);
    return out;
}

std::u32string decode(std::string_view s) {
    std::u32string out;
    // A code point takes at least one byte, so this is enough room.
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) out += next(s, pos);
    return out;
}

std::string encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) append(out, cp);
    return out;
}

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    std::size_t pos = 0;
    // Plain ASCII eight bytes at a time: record lines are mostly nothing else.
    for (; pos + 8 <= s.size(); pos += 8, n += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + pos, 8);
        // The mask tests the high bit of all eight bytes. On a hit pos still stands at the start
        // of this word, and the loop below counts it from there.
        if (word & 0x8080808080808080ULL) break;
    }
    for (; pos < s.size(); ++n) {
        if (static_cast<unsigned char>(s[pos]) < 0x80)
            ++pos;
        else
            next(s, pos);
    }
    return n;
}

bool isValid(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t start = pos;
        // A genuine U+FFFD also returns Replacement, but consumes three bytes where an error
        // consumes one.
        if (next(s, pos) == Replacement &&
            !(pos - start == 3 && s.substr(start, 3) == "\xEF\xBF\xBD"))
            return false;
    }
    return true;
}

namespace {

// Byte offset of the code point `count` after the one at `pos`: an ASCII byte is one step.
std::size_t skip(std::string_view s, std::size_t pos, std::size_t count) {
    // Comparing with the bytes left avoids overflow in pos + count when count is npos. For "aéb"
    // and 2, the fast loop passes "a" and the slow one "é", ending at byte 3.
    const std::size_t ascii = count < s.size() - pos ? pos + count : s.size();
    while (pos < ascii && static_cast<unsigned char>(s[pos]) < 0x80) ++pos, --count;
    for (std::size_t i = 0; i < count && pos < s.size(); ++i) next(s, pos);
    return pos;
}

}  // namespace

std::size_t offsetOf(std::string_view s, std::size_t index) {
    return skip(s, 0, index);
}

std::string_view substr(std::string_view s, std::size_t start, std::size_t count) {
    // The offset is never past the end, so a start beyond the text yields an empty view and
    // std::string_view::substr does not throw.
    const std::size_t from = offsetOf(s, start);
    return s.substr(from, skip(s, from, count) - from);
}

namespace {

std::size_t fitting(std::string_view s, std::size_t width) {
    const std::size_t n = length(s);
    if (n > width)
        throw EConvertError("o texto \"" + std::string(s) + "\" tem " + std::to_string(n) +
                            " caracteres e o campo leva " + std::to_string(width));
    return n;
}

}  // namespace

std::string padRight(std::string_view s, std::size_t width, char32_t fill) {
    std::string out(s);
    // Counting starts at the text's own length: "ação" has 4 code points in 6 bytes, so width 6
    // adds two fills. An exact fit adds none.
    for (std::size_t n = fitting(s, width); n < width; ++n) append(out, fill);
    return out;
}

std::string padLeft(std::string_view s, std::size_t width, char32_t fill) {
    std::string out;
    for (std::size_t n = fitting(s, width); n < width; ++n) append(out, fill);
    out += s;
    return out;
}

}  // namespace zv::utf8
