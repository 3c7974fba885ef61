/*
 * Text helpers over UTF-8 strings. The character-based ones turn 1-based positions into byte
 * offsets through the utf8 functions, edit or search bytes, and turn results back into character
 * positions; the plain-case ones work byte by byte and leave multi-byte sequences alone.
 * Accent-aware case handling goes through the two code point mappings below, which comparison and
 * replacement rely on. The placing routines either fit a text in its field or throw through one
 * shared refusal. Nothing here keeps state between calls.
 */
#include "platform/rtl/strutils.h"

#include <algorithm>
#include <cstdio>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8.h"

namespace zv {

// From 0xE0 to 0xFE a small letter lies 32 above its capital, except 0xF7, the division sign,
// which would turn into the multiplication sign. The switch holds letters whose pair is not 32
// away. Both members of a pair take the same number of UTF-8 bytes; StringReplace depends on that,
// so a new pair must keep it.
char32_t upperCodePoint(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    switch (c) {
        case 0xFF:
            return 0x178;
        case 0x153:
            return 0x152;
        case 0x161:
            return 0x160;
        case 0x17E:
            return 0x17D;
        default:
            return c;
    }
}

// The inverse of upperCodePoint, pair for pair; change the two together.
char32_t lowerCodePoint(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    switch (c) {
        case 0x178:
            return 0xFF;
        case 0x152:
            return 0x153;
        case 0x160:
            return 0x161;
        case 0x17D:
            return 0x17E;
        default:
            return c;
    }
}

// Testing bytes is enough, since the bytes of a multi-byte UTF-8 character are all above the ASCII
// digits. "(11) 98-7" gives "11987".
std::string digitsOnly(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

bool allDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Bytes outside a-z pass unchanged, which is what lets UpperCase run over UTF-8 text without
// damaging accented letters.
char UpCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
char LowCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

namespace {

// Without the cast, a signed char would make UTF-8 bytes negative, and trimming would cut accented
// letters off the ends.
bool blank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

// The second scan stops at `i`, so a text of blanks alone gives an empty view. The result shares
// the memory of `s` and must not outlive it.
std::string_view TrimView(std::string_view s) {
    std::size_t i = 0;
    std::size_t n = s.size();
    while (i < n && blank(s[i])) ++i;
    while (n > i && blank(s[n - 1])) --n;
    return s.substr(i, n - i);
}

std::string Trim(std::string_view s) {
    return std::string(TrimView(s));
}

std::string TrimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && blank(s[i])) ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && blank(s[n - 1])) --n;
    return std::string(s.substr(0, n));
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), UpCase);
    return out;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), LowCase);
    return out;
}

std::string AnsiUpperCase(std::string_view s) {
    return utf8::mapCodePoints(s, upperCodePoint);
}
std::string AnsiLowerCase(std::string_view s) {
    return utf8::mapCodePoints(s, lowerCodePoint);
}

// Returns -1, 0 or 1. Bytes are compared as unsigned, so accented letters come after ASCII ones;
// when one text begins the other, the shorter comes first.
int CompareText(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(UpCase(a[i]));
        const auto cb = static_cast<unsigned char>(UpCase(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(std::string_view a, std::string_view b) {
    return CompareText(a, b) == 0;
}

bool AnsiSameText(std::string_view a, std::string_view b) {
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}

// An index below 1 moves to 1 without shortening the count: Copy("abc", -1, 2) gives "ab". Both
// values are made valid before the casts, where a negative number would become a huge unsigned
// one.
std::string Copy(std::string_view s, std::int64_t index, std::int64_t count) {
    if (index < 1) index = 1;
    if (count <= 0) return {};
    return std::string(
        utf8::substr(s, static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

std::string LeftStr(std::string_view s, std::int64_t count) {
    return Copy(s, 1, count);
}

// For "abcde" and 2 the start is 5 - 2 + 1 = 4, giving "de". A count of the whole length or more
// returns early, so the start never falls below 1.
std::string RightStr(std::string_view s, std::int64_t count) {
    const std::int64_t len = Length(s);
    if (count >= len) return std::string(s);
    return Copy(s, len - count + 1, count);
}

// Unlike Copy and Insert, an index below 1 does nothing here instead of moving to 1.
void Delete(std::string& s, std::int64_t index, std::int64_t count) {
    if (index < 1 || count <= 0) return;
    const std::size_t from = utf8::offsetOf(s, static_cast<std::size_t>(index - 1));
    if (from >= s.size()) return;
    // Measures in bytes the `count` characters to remove. For "ação", index 2 and count 2, `from`
    // is 1, the two letters take 4 bytes, `to` is 5, and "ao" remains.
    const std::size_t to =
        from +
        utf8::substr(std::string_view(s).substr(from), 0, static_cast<std::size_t>(count)).size();
    s.erase(from, to - from);
}

void Insert(std::string_view sub, std::string& s, std::int64_t index) {
    if (index < 1) index = 1;
    s.insert(utf8::offsetOf(s, static_cast<std::size_t>(index - 1)), sub);
}

// The search runs on bytes, then the characters before the match are counted. The position is
// relative to the start of `s`, not to `offset`: "o" in "ação" is at byte 5, after three
// characters, so the result is 4.
std::int64_t PosEx(std::string_view sub, std::string_view s, std::int64_t offset) {
    if (sub.empty() || offset < 1) return 0;
    const std::size_t from = utf8::offsetOf(s, static_cast<std::size_t>(offset - 1));
    const std::size_t at = s.find(sub, from);
    if (at == std::string_view::npos) return 0;
    return static_cast<std::int64_t>(utf8::length(s.substr(0, at))) + 1;
}

std::int64_t Pos(std::string_view sub, std::string_view s) {
    return PosEx(sub, s, 1);
}

std::int64_t Length(std::string_view s) {
    return static_cast<std::int64_t>(utf8::length(s));
}

namespace {

// `medida` and `largura` as the operator reads them, with their unit ("14 caracteres", "30,2 mm").
[[noreturn]] void recusa(std::string_view texto, const std::string& medida,
                         const std::string& largura, const TCampoImpresso& onde) {
    throw Exception("Impressão recusada: " + std::string(onde.Documento) + ", " +
                    std::string(onde.Item) + " " + std::string(onde.Titulo) + ": o campo \"" +
                    std::string(onde.Campo) + "\" (\"" + std::string(texto) + "\") tem " + medida +
                    " e o formulário leva " + largura + "; nada deste documento foi impresso.");
}

// A measure with one decimal and the decimal comma; the number formatting units sit above this.
std::string umaCasa(double medida) {
    char out[32];
    std::snprintf(out, sizeof out, "%.1f", medida);
    std::string texto = out;
    // The message is in Portuguese, so the point becomes a comma.
    std::replace(texto.begin(), texto.end(), '.', ',');
    return texto;
}

}  // namespace

void refuseText(std::string_view texto, std::size_t largura, const TCampoImpresso& onde) {
    recusa(texto, std::to_string(utf8::length(texto)) + " caracteres", std::to_string(largura),
           onde);
}

// `Mede` must be set, since it is called at once; `Reduz` may be empty, which means a fixed size.
// With a width of 30 and a `Folga` of 0.1, a measure of 30.05 fits.
void placeText(std::string_view texto, const TCaixaTexto& caixa, const TCampoImpresso& onde) {
    const auto cabe = [&] { return caixa.Mede() <= caixa.Largura + caixa.Folga; };
    while (!cabe() && caixa.Reduz && caixa.Reduz()) {
    }
    // The loop also ends when `Reduz` is absent or answers false, so the fit is measured again
    // before accepting.
    if (cabe()) return;
    const std::string unidade = caixa.Unidade.empty() ? "" : " " + std::string(caixa.Unidade);
    // The size reported is the one after any shrinking, not the size the text started with.
    recusa(texto, umaCasa(caixa.Mede()) + unidade, umaCasa(caixa.Largura) + unidade, onde);
}

std::string placeText(std::string_view texto, std::size_t largura, TAlinhamento alinhamento,
                      const TCampoImpresso& onde, char32_t preenchimento) {
    // Compares characters, not bytes, so accented letters take one place each. The check comes
    // before the padding, which then has just the free places to fill.
    if (utf8::length(texto) > largura) refuseText(texto, largura, onde);
    return alinhamento == TAlinhamento::Direita ? utf8::padLeft(texto, largura, preenchimento)
                                                : utf8::padRight(texto, largura, preenchimento);
}

std::string StringOfChar(char c, std::int64_t count) {
    return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

// A code point can take several bytes, so it is encoded first and repeated as a string.
std::string StringOfChar(char32_t c, std::int64_t count) {
    return DupeString(utf8::encode(c), count);
}

std::string DupeString(std::string_view s, std::int64_t count) {
    std::string out;
    if (count <= 0) return out;
    out.reserve(s.size() * static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) out += s;
    return out;
}

// The text d'água becomes 'd''água'; an empty text becomes a pair of quotes.
std::string QuotedStr(std::string_view s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

// Walks `hay` to find matches but copies from `s`, so text outside the matches keeps its own case
// even when case is ignored.
std::string StringReplace(std::string_view s, std::string_view oldPattern,
                          std::string_view newPattern, TReplaceFlags flags) {
    // An empty pattern would match without moving `from` forward, and replacing all would never
    // end.
    if (oldPattern.empty()) return std::string(s);
    const bool all = flags & rfReplaceAll;
    // Case folding keeps byte lengths, so positions found in the folded text hold in the original.
    const std::string foldedText = flags & rfIgnoreCase ? AnsiUpperCase(s) : std::string();
    const std::string foldedPattern =
        flags & rfIgnoreCase ? AnsiUpperCase(oldPattern) : std::string();
    const std::string_view hay = flags & rfIgnoreCase ? std::string_view(foldedText) : s;
    const std::string_view needle =
        flags & rfIgnoreCase ? std::string_view(foldedPattern) : oldPattern;
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = hay.find(needle, from);
        if (at == std::string_view::npos) break;
        out.append(s.substr(from, at - from));
        out.append(newPattern);
        // Goes on after the match in the source text, so inserted text is not searched again:
        // replacing all "aa" in "aaa" by "b" gives "ba", and replacing "a" by "aa" still ends.
        from = at + needle.size();
        if (!all) break;
    }
    out.append(s.substr(from));
    return out;
}

}  // namespace zv
