/*
 * Turns one code point into one ASCII character in three steps, the first match winning: ASCII
 * passes through, ranges cover the runs of accented vowels, and a switch handles scattered
 * letters, signs, quotes and dashes. The result depends on the argument alone, with no state or
 * locale involved. One code point gives one char, so a caller that maps a text character by
 * character keeps its character count.
 */
#include "platform/rtl/plain_text.h"

namespace zv {

char plainCharacter(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    if (c >= 0xC0 && c <= 0xC6) return 'A';
    if (c >= 0xE0 && c <= 0xE6) return 'a';
    if (c >= 0xC8 && c <= 0xCB) return 'E';
    if (c >= 0xE8 && c <= 0xEB) return 'e';
    if (c >= 0xCC && c <= 0xCF) return 'I';
    if (c >= 0xEC && c <= 0xEF) return 'i';
    // The range stops at 0xD6 and adds 0xD8 by itself because 0xD7 between them is the
    // multiplication sign, not a letter. The lower-case line skips 0xF7, the division sign, in the
    // same way.
    if ((c >= 0xD2 && c <= 0xD6) || c == 0xD8) return 'O';
    if ((c >= 0xF2 && c <= 0xF6) || c == 0xF8) return 'o';
    if (c >= 0xD9 && c <= 0xDC) return 'U';
    if (c >= 0xF9 && c <= 0xFC) return 'u';
    switch (c) {
        case 0xA0:  // no-break space
        case 0xA3:
        case 0xA4:
        case 0xA9:
        case 0xAC:
        case 0xAE:  // ®
        case 0xB1:
        case 0xB6:
        case 0xBC:
        case 0xBD:
        case 0xBE:
        case 0xBF:
        case 0xDE:
        case 0xF7:
        case 0xFE:
        case 0x2020:
        case 0x2021:
        case 0x2022:  // •
        case 0x2122:  // ™
            return ' ';
        case 0xAB:    // «
        case 0xBB:    // »
        case 0x201C:  // “
        case 0x201D:  // ”
        case 0x201E:  // „
        case 0x201F:  // ‟
            return '"';
        case 0x2018:  // ‘
        case 0x2019:  // ’
        case 0x201A:  // ‚
        case 0x201B:  // ‛
        case 0x2039:  // ‹
        case 0x203A:  // ›
            return '\'';
        case 0x2010:  // hyphens, figure dash, en and em dash, bar, minus
        case 0x2011:
        case 0x2012:
        case 0x2013:
        case 0x2014:
        case 0x2015:
        case 0x2212:
            return '-';
        case 0x2026:  // …
            // The return type holds a single char, so an ellipsis becomes one dot, not three.
            return '.';
        case 0x20AC:  // €
            return 'E';
        case 0xA6:
        case 0xAA:
            return 'a';
        case 0xDF:
            return 'b';
        case 0xC7:
            return 'C';
        case 0xA2:
        case 0xE7:
            return 'c';
        case 0xD0:
            return 'D';
        case 0xA1:
            return 'I';
        case 0xD1:
            return 'N';
        case 0xF1:
            return 'n';
        case 0xA7:
        case 0xB0:
        case 0xBA:
            return 'o';
        case 0xB5:
            return 'u';
        case 0xDD:
        case 0x178:
            return 'Y';
        case 0xA5:
        case 0xFD:
        case 0xFF:
            return 'y';
        case 0xB2:
            return '2';
        case 0xB3:
            return '3';
        case 0x152:
            return 'R';
        case 0x153:
        case 0x160:
            return 'S';
        case 0x17D:
            return 'Z';
        case 0x17E:
            return 'z';
        case 0x192:
            return 'f';
        default:
            return 0;
    }
}

}  // namespace zv
