/*
 * Keeps the lines in one vector and computes the other views (joined text, name=value pairs,
 * delimited text) from it at each call, so there is no second copy to keep in step. Methods that
 * alter the lines finish by calling changed(), which runs OnChange once the new content is in
 * place. setValue reaches it through Delete, setString or Add, and LoadFromFile through setText,
 * so one call gives one notification. The public settings (separator, delimiter, quote, line
 * break, case) are read at the moment of use and apply to the next call.
 */
#include "platform/rtl/string_list.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/rtl/cp1252.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/output_file.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

// The cast matters where char is signed: the bytes of a UTF-8 accented letter would be negative
// there and count as blanks.
bool blank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// After folding, the order is that of the UTF-8 bytes, not of a dictionary: "É" sorts after "Z",
// because its first byte is above the ASCII range.
int compareItems(const std::string& a, const std::string& b, bool caseSensitive) {
    if (caseSensitive) return a.compare(b);
    return AnsiUpperCase(a).compare(AnsiUpperCase(b));
}

}  // namespace

TStringList::TStringList(std::initializer_list<std::string> lines) : items_(lines) {}

// The settings are listed by hand here and in operator=. A new setting must be added to both, or
// copies silently lose it.
TStringList::TStringList(const TStringList& other)
    : CaseSensitive(other.CaseSensitive),
      NameValueSeparator(other.NameValueSeparator),
      Delimiter(other.Delimiter),
      QuoteChar(other.QuoteChar),
      LineBreak(other.LineBreak),
      items_(other.items_) {}

// The target keeps its own OnChange and fires it after taking the lines and settings.
// Self-assignment returns early and fires nothing.
TStringList& TStringList::operator=(const TStringList& other) {
    if (this == &other) return *this;
    CaseSensitive = other.CaseSensitive;
    NameValueSeparator = other.NameValueSeparator;
    Delimiter = other.Delimiter;
    QuoteChar = other.QuoteChar;
    LineBreak = other.LineBreak;
    items_ = other.items_;
    changed();
    return *this;
}

// The test is needed because calling an empty std::function throws std::bad_function_call.
void TStringList::changed() {
    if (OnChange) OnChange();
}

// Accepts 0 to Count() - 1, so an empty list rejects any index.
void TStringList::checkIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("Índice da lista fora dos limites (" + std::to_string(index) + ")");
}

int TStringList::Add(std::string s) {
    items_.push_back(std::move(s));
    changed();
    return Count() - 1;
}

void TStringList::AddStrings(const TStringList& other) {
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
    changed();
}

// Has its own range check because index == Count() is valid here and appends, while checkIndex
// would refuse it.
void TStringList::Insert(int index, std::string s) {
    if (index < 0 || index > Count())
        throw EListError("Índice da lista fora dos limites (" + std::to_string(index) + ")");
    items_.insert(items_.begin() + index, std::move(s));
    changed();
}

void TStringList::Delete(int index) {
    checkIndex(index);
    items_.erase(items_.begin() + index);
    changed();
}

// Clearing a list that is already empty is no change, so OnChange stays quiet.
void TStringList::Clear() {
    if (items_.empty()) return;
    items_.clear();
    changed();
}

// Takes the lines alone; unlike operator=, it leaves this list's separator, quote, line break and
// case settings as they are.
void TStringList::Assign(const TStringList& other) {
    if (this == &other) return;
    items_ = other.items_;
    changed();
}

// Both indexes are checked before the swap, so a bad one leaves the list untouched.
void TStringList::Exchange(int a, int b) {
    checkIndex(a);
    checkIndex(b);
    std::swap(items_[a], items_[b]);
    changed();
}

// The reference points into the vector: adding, removing or replacing lines can invalidate it, so
// copy the string if it must outlive a change.
const std::string& TStringList::operator[](int index) const {
    checkIndex(index);
    return items_[index];
}

void TStringList::setString(int index, std::string s) {
    checkIndex(index);
    items_[index] = std::move(s);
    changed();
}

int TStringList::IndexOf(std::string_view s) const {
    for (int i = 0; i < Count(); ++i)
        if (CaseSensitive ? items_[i] == s : AnsiSameText(items_[i], s)) return i;
    return -1;
}

// The name is what stands before the first separator: "a=b=c" has the name "a". Lines without a
// separator have no name and are passed over, even when the whole line equals `name`.
int TStringList::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::size_t eq = items_[i].find(NameValueSeparator);
        if (eq == std::string::npos) continue;
        const std::string_view n = std::string_view(items_[i]).substr(0, eq);
        if (CaseSensitive ? n == name : AnsiSameText(n, name)) return i;
    }
    return -1;
}

std::string TStringList::Text() const {
    std::string out;
    for (const auto& s : items_) {
        out += s;
        out += LineBreak;
    }
    return out;
}

// Splits in one pass, with `start` marking where the current line begins. "a\r\n\r\nb" gives "a",
// "" and "b". `text` must not be a view of one of this list's own lines, since they are destroyed
// first.
void TStringList::setText(std::string_view text) {
    items_.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        items_.emplace_back(text.substr(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise end a second, empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Adds a last line that has no line break. Text ending in a break adds nothing here, so the
    // output of Text() does not gain an empty line when set again.
    if (start < text.size()) items_.emplace_back(text.substr(start));
    changed();
}

std::string TStringList::Values(std::string_view name) const {
    const int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::setValue(std::string_view name, std::string_view value) {
    const int i = IndexOfName(name);
    // Removing a name that is not there changes nothing and fires no OnChange.
    if (value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    std::string line = std::string(name) + NameValueSeparator + std::string(value);
    if (i >= 0)
        setString(i, std::move(line));
    else
        Add(std::move(line));
}

std::string TStringList::Names(int index) const {
    const std::string& s = (*this)[index];
    const std::size_t eq = s.find(NameValueSeparator);
    return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

// Cuts at the first separator, so the value may contain more of them: "a=b=c" gives "b=c". A line
// without a separator gives an empty value.
std::string TStringList::ValueFromIndex(int index) const {
    const std::string& s = (*this)[index];
    const std::size_t eq = s.find(NameValueSeparator);
    return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

std::string TStringList::DelimitedText() const {
    // A single empty item is written as a pair of quotes, because an empty result would read back
    // as a list with no items.
    if (Count() == 1 && items_[0].empty()) return std::string(2, QuoteChar);
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        const std::string& s = items_[i];
        // With the default settings the item a "b" is written as "a ""b""". Empty items need no
        // quotes among others: "a", "" and "b" give a,,b.
        const bool quote = std::any_of(s.begin(), s.end(), [&](char c) {
            return blank(c) || c == Delimiter || c == QuoteChar;
        });
        if (i > 0) out += Delimiter;
        if (!quote) {
            out += s;
            continue;
        }
        out += QuoteChar;
        for (char c : s) {
            if (c == QuoteChar) out += QuoteChar;
            out += c;
        }
        out += QuoteChar;
    }
    return out;
}

// Reads one item per pass, then the blanks and at most one delimiter after it. Blanks outside
// quotes separate items too, so with the default delimiter a b,c gives three items. A quoted item
// keeps its blanks and delimiters, and without a closing quote it runs to the end of the text.
void TStringList::setDelimitedText(std::string_view text) {
    items_.clear();
    std::size_t p = 0;
    const std::size_t n = text.size();
    auto skipBlanks = [&] {
        while (p < n && blank(text[p])) ++p;
    };
    skipBlanks();
    while (p < n) {
        std::string item;
        if (text[p] == QuoteChar) {
            ++p;
            while (p < n) {
                if (text[p] == QuoteChar) {
                    // Two quotes in a row stand for one quote inside the item; a single one closes
                    // it.
                    if (p + 1 < n && text[p + 1] == QuoteChar) {
                        item += QuoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const std::size_t start = p;
            while (p < n && !blank(text[p]) && text[p] != Delimiter) ++p;
            item.assign(text.substr(start, p - start));
        }
        items_.push_back(std::move(item));
        skipBlanks();
        if (p < n && text[p] == Delimiter) {
            // A delimiter as the last character announces one more, empty item: "a," gives "a" and
            // "". The loop ends right after it, so the item has to be added here.
            if (p + 1 == n) items_.emplace_back();
            ++p;
            skipBlanks();
        }
    }
    changed();
}

// A fresh list has the default ',' and '"', so copying just the lines into it gives comma text
// whatever this list's own settings are.
std::string TStringList::CommaText() const {
    TStringList copy;
    copy.items_ = items_;
    return copy.DelimitedText();
}

// Borrows the two settings for the parse and puts the list's own back afterwards.
void TStringList::setCommaText(std::string_view text) {
    const char delimiter = Delimiter;
    const char quote = QuoteChar;
    Delimiter = ',';
    QuoteChar = '"';
    setDelimitedText(text);
    Delimiter = delimiter;
    QuoteChar = quote;
}

// The sort is stable: lines equal under the comparison keep their order, so "b", "A", "a" becomes
// "A", "a", "b" when case is ignored.
void TStringList::Sort() {
    std::stable_sort(items_.begin(), items_.end(), [&](const std::string& a, const std::string& b) {
        return compareItems(a, b, CaseSensitive) < 0;
    });
    changed();
}

// The whole file is read before setText runs, so a failure to open or read it leaves the present
// lines as they were.
void TStringList::LoadFromFile(const std::string& path, TextEncoding encoding) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EFOpenError("Não é possível abrir o arquivo \"" + path +
                          "\": " + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EInOutError("Erro ao ler o arquivo \"" + path + "\"");
    if (encoding == TextEncoding::Utf8) {
        // A UTF-8 byte order mark would otherwise become part of the first line and break
        // comparisons with it.
        if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
        setText(bytes);
    } else {
        setText(cp1252ToUtf8(bytes));
    }
}

// The lines are joined with LineBreak before the output file is created. The call to publish()
// comes last, once the content is written and finished.
void TStringList::SaveToFile(const std::string& path, TextEncoding encoding) const {
    const std::string text = Text();
    OutputFileOptions options;
    options.stagedSuffix = ".parcial-lista";
    OutputFile file(path, options);
    file.write(encoding == TextEncoding::Cp1252 ? utf8ToCp1252(text) : text);
    file.finish();
    file.publish();
}

}  // namespace zv
