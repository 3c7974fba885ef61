#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zv {

// Text routines with the original's semantics. Positions and lengths count characters (UTF-8
// code points) and are 1-based where the original's are.

// Remove characters <= ' ' (blanks and control characters) from the ends.
std::string Trim(std::string_view s);
// Trim's text as a view of `s`.
std::string_view TrimView(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// ASCII letters only, as the original's UpperCase/LowerCase.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// Also the accented Latin letters (á → Á, ç → Ç, ...).
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);

// The text's digits 0-9, in order; everything else dropped.
std::string digitsOnly(std::string_view s);
// True when the text has at least one character and all of them are 0-9: an empty text is no
// number. A caller that accepts an empty text says so before asking.
bool allDigits(std::string_view s);

// One character of UpperCase / LowerCase.
char UpCase(char c);
char LowCase(char c);
// One code point of AnsiUpperCase / AnsiLowerCase.
char32_t upperCodePoint(char32_t c);
char32_t lowerCodePoint(char32_t c);

// Case-insensitive (ASCII) comparisons.
bool SameText(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);
// Case-insensitive including accented letters.
bool AnsiSameText(std::string_view a, std::string_view b);

// `count` characters from the 1-based character `index`; out-of-range parts are clipped.
std::string Copy(std::string_view s, std::int64_t index, std::int64_t count);
std::string LeftStr(std::string_view s, std::int64_t count);
std::string RightStr(std::string_view s, std::int64_t count);
// Remove / insert in place, 1-based by characters (the original's Delete and Insert).
void Delete(std::string& s, std::int64_t index, std::int64_t count);
void Insert(std::string_view sub, std::string& s, std::int64_t index);

// 1-based character position of the first occurrence, 0 when absent or `sub` is empty.
std::int64_t Pos(std::string_view sub, std::string_view s);
// Search starting at character `offset` (1-based).
std::int64_t PosEx(std::string_view sub, std::string_view s, std::int64_t offset = 1);
std::int64_t Length(std::string_view s);

// Where a text is placed on a printed document: the document ("duplicata Fernolda"), the title
// or item it prints ("1002-1") and the field ("valor").
struct TCampoImpresso {
    std::string_view Documento;
    std::string_view Titulo;
    std::string_view Campo;
    // What `Titulo` names on this document: a receivable title, a report's detail line ("linha").
    std::string_view Item = "título";
};
enum class TAlinhamento { Esquerda, Direita };
// The one routine that places a text in a fixed width on a printed document (text printer forms,
// spool files, banded reports): exactly `largura` characters, filled on the side the alignment
// leaves free. A longer text is never cut: it raises Exception naming the document, the title and
// the field, and the caller prints nothing of that document.
std::string placeText(std::string_view texto, std::size_t largura, TAlinhamento alinhamento,
                      const TCampoImpresso& onde, char32_t preenchimento = U' ');
// A box measured otherwise than in characters: a banded report's label, in millimetres at its
// font. `Mede` answers the text's width at the size now set; `Reduz`, when given, sets the text
// one step smaller and answers false once it may not shrink further.
struct TCaixaTexto {
    double Largura = 0;
    std::string_view Unidade;
    std::function<double()> Mede;
    std::function<bool()> Reduz;
    // How far past `Largura` a measure may reach and still fit: the measuring's error, not room.
    double Folga = 0;
};
// The same rule for such a box: the text is set smaller while it may shrink and does not fit, and
// one that still does not fit is refused as above, never cut.
void placeText(std::string_view texto, const TCaixaTexto& caixa, const TCampoImpresso& onde);
// The refusal placeText raises, for a printer whose field has no room for `texto` in `largura`.
[[noreturn]] void refuseText(std::string_view texto, std::size_t largura,
                             const TCampoImpresso& onde);

std::string StringOfChar(char c, std::int64_t count);
std::string StringOfChar(char32_t c, std::int64_t count);
std::string DupeString(std::string_view s, std::int64_t count);

// Enclose in single quotes, doubling the quotes inside (SQL literal form).
std::string QuotedStr(std::string_view s);

enum TReplaceFlags : unsigned { rfNone = 0, rfReplaceAll = 1, rfIgnoreCase = 2 };
constexpr TReplaceFlags operator|(TReplaceFlags a, TReplaceFlags b) {
    return static_cast<TReplaceFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
std::string StringReplace(std::string_view s, std::string_view oldPattern,
                          std::string_view newPattern, TReplaceFlags flags = rfNone);

}  // namespace zv
