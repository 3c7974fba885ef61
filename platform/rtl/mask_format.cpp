/*
 * Lays a text value into an edit-style mask and returns the result as UTF-8. The mask is first
 * parsed into a list of slots and literals plus its optional settings, then the value is poured
 * through that list one code point at a time. Slots take whatever character comes next without
 * checking its kind, so a letter lands in a digit slot unchanged. Date and time separators come
 * from the process-wide FormatSettings at each call.
 */
#include "platform/rtl/mask_format.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {

namespace {

enum class CaseMode { Keep, Upper, Lower };

struct Element {
    bool slot;
    char32_t literal;
    CaseMode caseMode;
};

struct ParsedMask {
    std::vector<Element> elements;
    bool reverse = false;
    bool saveLiterals = true;
    char32_t blank = U' ';
};

bool isSlot(char32_t c) {
    switch (c) {
        case U'L':
        case U'l':
        case U'A':
        case U'a':
        case U'C':
        case U'c':
        case U'0':
        case U'9':
        case U'#':
            return true;
        default:
            return false;
    }
}

ParsedMask parse(std::string_view mask) {
    ParsedMask p;
    std::u32string m = utf8::decode(mask);
    CaseMode mode = CaseMode::Keep;
    std::size_t i = 0;
    for (; i < m.size(); ++i) {
        char32_t c = m[i];
        if (c == U';') break;
        if (c == U'\\') {
            // An escaped character becomes a literal even if it is a slot code or ';'; a lone
            // backslash at the end adds nothing.
            if (i + 1 < m.size()) p.elements.push_back({false, m[++i], mode});
            continue;
        }
        if (c == U'!') {
            p.reverse = true;
        } else if (c == U'<' && i + 1 < m.size() && m[i + 1] == U'>') {
            // "<>" has to be tested before the single '<', which would otherwise switch to lower
            // case and then to upper.
            mode = CaseMode::Keep;
            ++i;
        } else if (c == U'>') {
            mode = CaseMode::Upper;
        } else if (c == U'<') {
            mode = CaseMode::Lower;
        } else if (isSlot(c)) {
            p.elements.push_back({true, 0, mode});
        } else if (c == U':') {
            p.elements.push_back(
                {false, static_cast<char32_t>(FormatSettings.TimeSeparator), mode});
        } else if (c == U'/') {
            p.elements.push_back(
                {false, static_cast<char32_t>(FormatSettings.DateSeparator), mode});
        } else if (c == U'_') {
            p.elements.push_back({false, U' ', mode});
        } else {
            p.elements.push_back({false, c, mode});
        }
    }
    // Optional fields: save-literals flag, then the blank character.
    if (i < m.size()) {
        ++i;
        // Only the field's first character counts, and an empty field keeps the default of true.
        if (i < m.size() && m[i] != U';') p.saveLiterals = m[i] != U'0';
        while (i < m.size() && m[i] != U';') ++i;
        // Taken as written, so '_' here is an underscore, though in the mask body it stands for a
        // space.
        if (i < m.size() && i + 1 < m.size()) p.blank = m[i + 1];
    }
    return p;
}

char32_t applyCase(char32_t c, CaseMode mode) {
    if (mode == CaseMode::Upper) return upperCodePoint(c);
    if (mode == CaseMode::Lower) return lowerCodePoint(c);
    return c;
}

}  // namespace

std::string FormatMaskText(std::string_view mask, std::string_view value) {
    ParsedMask p = parse(mask);
    std::u32string v = utf8::decode(value);
    std::vector<Element> elements = p.elements;
    // Reversing both sides fills from the right: "!000.000;1;_" with "12" gives "___._12", and
    // surplus characters end up on the left.
    if (p.reverse) {
        std::reverse(elements.begin(), elements.end());
        std::reverse(v.begin(), v.end());
    }
    std::u32string out;
    // Never passes v.size(), which keeps the final append in range.
    std::size_t k = 0;
    for (const Element& e : elements) {
        if (e.slot) {
            out.push_back(k < v.size() ? applyCase(v[k++], e.caseMode) : p.blank);
        } else {
            // A literal already present in the value is consumed, so "000.000" gives "123.456" for
            // both "123456" and "123.456"; with flag 0 the latter becomes "123..456".
            if (p.saveLiterals && k < v.size() && v[k] == e.literal) ++k;
            out.push_back(e.literal);
        }
    }
    // Characters beyond the mask are kept rather than lost.
    out.append(v, k, std::u32string::npos);
    if (p.reverse) std::reverse(out.begin(), out.end());
    return utf8::encode(out);
}

}  // namespace zv
