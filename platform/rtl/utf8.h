#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv::utf8 {

// Invalid or truncated sequences decode one byte at a time as U+FFFD, so every byte string has
// a well-defined length and nothing is ever read past its end.
constexpr char32_t Replacement = 0xFFFD;

// Decode the code point at byte `pos` and advance `pos` past it. Requires pos < s.size().
char32_t next(std::string_view s, std::size_t& pos);
void append(std::string& out, char32_t cp);
std::string encode(char32_t cp);

std::u32string decode(std::string_view s);
std::string encode(std::u32string_view s);

// Number of code points.
std::size_t length(std::string_view s);
bool isValid(std::string_view s);
// Byte offset of the 0-based code point `index` (s.size() when index >= length).
std::size_t offsetOf(std::string_view s, std::size_t index);
// `count` code points from the 0-based code point `start`, clipped to the text.
std::string_view substr(std::string_view s, std::size_t start,
                        std::size_t count = std::string_view::npos);

// Exactly `width` code points, filled on the right (left). A longer text is never cut: it raises
// EConvertError, which a printer turns into a refusal naming its document, title and field
// (placeText in strutils.h).
std::string padRight(std::string_view s, std::size_t width, char32_t fill = U' ');
std::string padLeft(std::string_view s, std::size_t width, char32_t fill = U' ');

// Each code point replaced by f(code point); unchanged ones keep their bytes as they stand.
template <class F>
std::string mapCodePoints(std::string_view s, F f) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t start = pos;
        const char32_t c = next(s, pos);
        const char32_t m = f(c);
        if (m == c)
            out.append(s.substr(start, pos - start));
        else
            append(out, m);
    }
    return out;
}

}  // namespace zv::utf8
