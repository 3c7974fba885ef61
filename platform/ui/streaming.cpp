/*
 * Saves a component tree as indented object text and rebuilds a tree from such text, both driven
 * by the property descriptions of each class. Writing keeps only the values that differ from those
 * of a freshly created component, so reading creates a new component and applies the differences
 * in text order. Classes are looked up by name in the class registry, so a class has to be
 * registered before its components are written or read. On the way in, a lexer yields one token at
 * a time to a reader that looks one token ahead, and malformed text ends in an EReadError that
 * carries the line number.
 */
#include "platform/ui/streaming.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {

EReadError::~EReadError() = default;
EWriteError::~EWriteError() = default;
EPropertyError::~EPropertyError() = default;

namespace {

constexpr std::string_view LineBreak = "\r\n";

bool isIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isIdentChar(char c) {
    return isIdentStart(c) || isDigit(c);
}

// Accepts what the lexer reads back as a single Ident token: ASCII letters, digits and underscore,
// not starting with a digit. An empty string is refused.
bool isIdent(std::string_view s) {
    if (s.empty() || !isIdentStart(s[0])) return false;
    for (char c : s)
        if (!isIdentChar(c)) return false;
    return true;
}

const char* kindName(TPropertyKind k) {
    switch (k) {
        case TPropertyKind::String:
            return "texto";
        case TPropertyKind::ShortText:
            return "texto curto";
        case TPropertyKind::Integer:
            return "inteiro";
        case TPropertyKind::Float:
            return "real";
        case TPropertyKind::Currency:
            return "monetário";
        case TPropertyKind::DateTime:
            return "data e hora";
        case TPropertyKind::Boolean:
            return "lógico";
        case TPropertyKind::Enumeration:
            return "enumeração";
        case TPropertyKind::Object:
            return "objeto";
        case TPropertyKind::StringList:
            return "lista de textos";
    }
    return "?";
}

// Which alternative of TPropertyValue each scalar kind holds.
std::size_t valueIndex(TPropertyKind k) {
    switch (k) {
        case TPropertyKind::String:
        case TPropertyKind::ShortText:
            return 0;
        case TPropertyKind::Integer:
        case TPropertyKind::Enumeration:
            return 1;
        case TPropertyKind::Float:
            return 2;
        case TPropertyKind::Currency:
            return 3;
        case TPropertyKind::DateTime:
            return 4;
        case TPropertyKind::Boolean:
            return 5;
        default:
            // Object and StringList are not scalars. The index of a variant that holds a value
            // never equals npos, so checkAssignable() refuses such values.
            return std::variant_npos;
    }
}

// Days from 01/01/0001 to 31/12/9999, the range of the toolkit's dates.
constexpr double MinDays = -693593.0;
// Exclusive bound: day 2958465 is 31/12/9999, so 2958465.75 (18:00 that day) is accepted and
// 2958466.0 is not.
constexpr double MaxDays = 2958466.0;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Class descriptions

TPersistentClass::TPersistentClass(std::string className) : className_(std::move(className)) {}

TPersistentClass::~TPersistentClass() = default;

std::vector<std::string> TPersistentClass::PropertyNames() const {
    std::vector<std::string> names;
    names.reserve(properties_.size());
    for (const TPropertyInfo& p : properties_) names.push_back(p.Name);
    return names;
}

// Linear search in declaration order; null when nothing matches. Names are compared with SameText,
// as the reader does for its keywords, so lookup and the duplicate test in addProperty() agree on
// what counts as the same name.
const TPropertyInfo* TPersistentClass::FindProperty(std::string_view name) const {
    for (const TPropertyInfo& p : properties_)
        if (SameText(p.Name, name)) return &p;
    return nullptr;
}

TComponent* TPersistentClass::CreateComponent(TComponent*) const {
    throw ELogicError(className_ + " is not a component class");
}

// Null means that the component is not an instance of the described class; the writer's classOf()
// refuses to save a component on that answer.
void* TPersistentClass::InstanceOf(TComponent&) const {
    return nullptr;
}

// The name must be an identifier because the writer puts it into the text unquoted and the reader
// expects an Ident token there. It must be unique because FindProperty() returns the first match,
// which would leave a second property of that name unreachable.
void TPersistentClass::addProperty(TPropertyInfo info) {
    if (!isIdent(info.Name) || FindProperty(info.Name))
        throw ELogicError("property " + info.Name + " of " + className_ +
                          " is not a name or is declared twice");
    // Writer and reader both descend through PropClass without testing it, so a missing class has
    // to be caught at declaration.
    if (info.Kind == TPropertyKind::Object && !info.PropClass)
        throw ELogicError("object property " + info.Name + " of " + className_ + " has no class");
    properties_.push_back(std::move(info));
}

TPropertyInfo& TPersistentClass::lastProperty() {
    if (properties_.empty()) throw ELogicError(className_ + " has no property yet");
    return properties_.back();
}

// Tells an unknown name apart from a property without a simple value. On return the property is
// known to have a getter, so callers can use `get` without testing it.
const TPropertyInfo& TPersistentClass::scalarProperty(std::string_view name) const {
    const TPropertyInfo* p = FindProperty(name);
    if (!p)
        throw EPropertyError("A propriedade " + std::string(name) + " não existe em " + className_);
    if (!p->get)
        throw EPropertyError("A propriedade " + p->Name + " de " + className_ +
                             " não tem valor simples (" + kindName(p->Kind) + ")");
    return *p;
}

void TPersistentClass::checkAssignable(const TPropertyInfo& p, const TPropertyValue& value) {
    if (!p.set) throw EPropertyError("A propriedade " + p.Name + " é somente leitura");
    if (value.index() != valueIndex(p.Kind))
        throw EPropertyError("Valor de outro tipo para a propriedade " + p.Name + " (" +
                             kindName(p.Kind) + ")");
    // Enumerations travel as int, just like Integer, so the index test above lets through any
    // number. With three names the ordinals 0 to 2 pass, while -1 and 3 are refused.
    if (p.Kind == TPropertyKind::Enumeration) {
        int ord = std::get<int>(value);
        if (ord < 0 || static_cast<std::size_t>(ord) >= p.EnumNames.size())
            throw EPropertyError("Valor " + std::to_string(ord) + " fora da enumeração de " +
                                 p.Name);
    }
}

// ---------------------------------------------------------------------------------------------
// Registration

namespace {

// What the class registry makes for a streamable component class: a handle on its description.
class TComponentClassReference : public TRegisteredObject {
  public:
    explicit TComponentClassReference(const TPersistentClass& cls) : Class(cls) {}
    ~TComponentClassReference() override;
    // A reference, not a copy: the description must outlive its registration, and registering or
    // unregistering compares descriptions by address.
    const TPersistentClass& Class;
};

TComponentClassReference::~TComponentClassReference() = default;

}  // namespace

void RegisterComponentClass(const TPersistentClass& cls) {
    if (!cls.IsComponentClass()) throw ELogicError(cls.ClassName() + " is not a component class");
    // Registering the same description twice does nothing. A different description under a name
    // already taken does not return here but goes on to RegisterClass().
    if (const TPersistentClass* known = FindComponentClass(cls.ClassName()); known == &cls) return;
    const TPersistentClass* described = &cls;
    RegisterClass(TRegisteredClass(cls.ClassName(), [described] {
        return std::make_unique<TComponentClassReference>(*described);
    }));
}

void UnregisterComponentClass(const TPersistentClass& cls) {
    // Removes the entry only while the name still leads to this very description, so a description
    // that was never registered cannot take out another one with the same name.
    if (FindComponentClass(cls.ClassName()) == &cls) UnregisterClass(cls.ClassName());
}

const TPersistentClass* FindComponentClass(std::string_view name) {
    const TRegisteredClass* rc = GetClass(name);
    if (!rc) return nullptr;
    // The registry only hands out objects, so each lookup creates a short-lived one. The cast
    // sorts out names registered for something other than a streamable component, which give null.
    // The returned pointer stays good after the handle is gone because it refers to the
    // description, not to the handle.
    std::unique_ptr<TRegisteredObject> handle = rc->Create();
    auto* ref = dynamic_cast<TComponentClassReference*>(handle.get());
    return ref ? &ref->Class : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Writer

namespace {

// Walks the tree recursively and appends to `out`. When something cannot be written it throws and
// leaves partial text behind, which WriteComponentText() never returns.
class TextWriter {
  public:
    std::string out;

    // Emits the header, the component's own properties, its children one level deeper, then "end".
    // At depth 1 a component Edit1 of class TEdit starts as "  object Edit1: TEdit"; without a
    // name it starts as "  object TEdit".
    void component(const TComponent& c, int depth) {
        const TPersistentClass& cls = classOf(c);
        const void* self = cls.InstanceOf(c);
        // A new component without owner supplies the default values and is destroyed on return.
        // Whatever its constructor sets is therefore left out of the text, and changing such a
        // default later changes what texts already saved mean when read.
        std::unique_ptr<TComponent> fresh(cls.CreateComponent(nullptr));
        const void* defaults = cls.InstanceOf(*fresh);

        std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
        out += pad + "object ";
        if (!c.Name().empty()) out += c.Name() + ": ";
        out += cls.ClassName();
        out += LineBreak;
        // Only used in error messages. The children overwrite it, which is harmless because this
        // component's properties are written before them.
        current_ = c.Name().empty() ? cls.ClassName() : c.Name();
        properties(cls, self, defaults, "", pad + "  ");
        for (int i = 0; i < c.ComponentCount(); ++i) component(*c.Components(i), depth + 1);
        out += pad + "end";
        out += LineBreak;
    }

  private:
    std::string current_;

    static const TPersistentClass& classOf(const TComponent& c) {
        std::string name = c.ClassName();
        const TPersistentClass* cls = FindComponentClass(name);
        // The second test catches a registered name whose description does not fit the actual
        // object; without it the getters would receive a null instance.
        if (!cls || !cls->InstanceOf(c))
            throw EWriteError("O componente " + c.Name() + " (" + name +
                              ") não pode ser gravado: a classe não está registrada");
        // The name goes into the header unquoted, so anything but an identifier could not be read
        // back. An empty name is allowed and simply omitted.
        if (!c.Name().empty() && !isIdent(c.Name()))
            throw EWriteError("O nome do componente \"" + c.Name() + "\" não é um identificador");
        return *cls;
    }

    void properties(const TPersistentClass& cls, const void* self, const void* defaults,
                    const std::string& prefix, const std::string& pad) {
        for (const TPropertyInfo& p : cls.Properties()) {
            std::string name = prefix + p.Name;
            // Nested objects get no block of their own: their properties become dotted lines at
            // the same indent, such as "Font.Size = 12". The instance and its default counterpart
            // are descended together so that like is compared with like. As this comes before the
            // read-only test, a read-only object still has its inner properties written.
            if (p.Kind == TPropertyKind::Object) {
                properties(*p.PropClass, p.constObject(self), p.constObject(defaults), name + ".",
                           pad);
                continue;
            }
            // The reader refuses to assign read-only properties, so writing one would make the
            // whole text unreadable.
            if (p.ReadOnly() || !p.Stored) continue;
            if (p.Kind == TPropertyKind::StringList) {
                const TStringList& lines = p.lines(self);
                // Lists are compared and written as a whole; one changed line writes them all.
                if (lines.lines() == p.lines(defaults).lines()) continue;
                out += pad + name + ".Strings = (";
                // An empty list gets here only when the default has lines. "()" is then written so
                // that reading clears them.
                if (lines.empty()) out += ")";
                for (int i = 0; i < lines.Count(); ++i) {
                    out += LineBreak;
                    out += pad + "  " + quoted(lines[i], name);
                    if (i + 1 == lines.Count()) out += ")";
                }
                out += LineBreak;
                continue;
            }
            TPropertyValue v = p.get(self);
            // Exact comparison. A NaN differs even from a NaN default, so it always reaches
            // floatText(), which refuses it; -0.0 equals 0.0 and is skipped when the default is
            // zero.
            if (v == p.get(defaults)) continue;
            out += pad + name + " = " + text(p, v, name);
            out += LineBreak;
        }
    }

    std::string where(const std::string& name) const { return current_ + "." + name; }

    std::string text(const TPropertyInfo& p, const TPropertyValue& v, const std::string& name) {
        switch (p.Kind) {
            case TPropertyKind::String:
            case TPropertyKind::ShortText:
                return quoted(std::get<std::string>(v), name);
            case TPropertyKind::Integer:
                return std::to_string(std::get<int>(v));
            case TPropertyKind::Float:
                return floatText(std::get<double>(v), name);
            // The suffix tells the reader to take the integer as raw units: 12.50 has the raw
            // value 125000 and is written as 125000c, whereas a bare 125000 would be read as an
            // amount.
            case TPropertyKind::Currency:
                // In 1/10,000 units, so that the amount reads back exactly.
                return std::to_string(std::get<Currency>(v).raw()) + "c";
            case TPropertyKind::DateTime:
                return floatText(std::get<TDateTime>(v).toDouble(), name);
            case TPropertyKind::Boolean:
                return std::get<bool>(v) ? "True" : "False";
            case TPropertyKind::Enumeration: {
                // The getter's answer is checked here because an ordinal without a name would
                // index past the end of EnumNames.
                int ord = std::get<int>(v);
                if (ord < 0 || static_cast<std::size_t>(ord) >= p.EnumNames.size())
                    throw EWriteError("Valor " + std::to_string(ord) + " fora da enumeração em " +
                                      where(name));
                return p.EnumNames[static_cast<std::size_t>(ord)];
            }
            default:
                break;
        }
        throw ELogicError("no text for property " + name);
    }

    // std::to_chars gives the shortest digits that read back as the same double, whatever the
    // locale. ".0" is added when the result looks like an integer: 3 becomes "3.0", while "0.1"
    // and "1e+20" stay as they are. Infinities and NaN have no form in this syntax.
    std::string floatText(double d, const std::string& name) const {
        if (!std::isfinite(d)) throw EWriteError("Valor real não finito em " + where(name));
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        std::string t(buf, r.ptr);
        if (t.find_first_of(".e") == std::string::npos) t += ".0";
        return t;
    }

    // Printable ASCII goes between quotes (a quote doubled); every other character as #code.
    std::string quoted(std::string_view s, const std::string& name) const {
        if (!utf8::isValid(s)) throw EWriteError("Texto que não é UTF-8 válido em " + where(name));
        std::string r;
        bool open = false;
        std::size_t pos = 0;
        // `open` tells whether a quoted run is in progress. "It's é" becomes 'It''s '#233: the
        // apostrophe is doubled, and the run is closed before the code. A line break between a and
        // b gives 'a'#13#10'b', which keeps the string on one line, as the lexer requires.
        while (pos < s.size()) {
            char32_t cp = utf8::next(s, pos);
            if (cp >= 0x20 && cp <= 0x7E) {
                if (!open) r += '\'';
                open = true;
                if (cp == U'\'') r += '\'';
                r += static_cast<char>(cp);
            } else {
                if (open) r += '\'';
                open = false;
                r += '#' + std::to_string(static_cast<std::uint32_t>(cp));
            }
        }
        if (open) r += '\'';
        // An empty string still needs a token after the '=', hence the pair of quotes.
        return r.empty() ? "''" : r;
    }
};

}  // namespace

std::string WriteComponentText(const TComponent& root) {
    TextWriter w;
    w.component(root, 0);
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return.
    return std::move(w.out);
}

// ---------------------------------------------------------------------------------------------
// Reader

namespace {

struct Token {
    enum Type { Ident, Integer, Float, String, Symbol, End };
    // End is the default, so next() returns an untouched token once the text is used up, however
    // often it is called.
    Type type = End;
    std::string text;  // identifier, number as written (without suffix), or the decoded string
    char suffix = 0;   // number suffix: c (currency), d (date), s (single)
    char symbol = 0;
    int line = 1;
};

// Malformed text found by the lexer; the reader adds what it was reading.
struct LexError {
    int line;
    std::string what;
};

// Cuts the text into tokens and counts lines. It only views the text, which must stay alive while
// the lexer is in use; tokens hold their own copies.
class Lexer {
  public:
    explicit Lexer(std::string_view text) : s_(text) {}

    int line() const { return line_; }

    Token next() {
        skipBlanks();
        Token t;
        t.line = line_;
        if (pos_ >= s_.size()) return t;
        char c = s_[pos_];
        if (isIdentStart(c)) {
            std::size_t start = pos_;
            while (pos_ < s_.size() && isIdentChar(s_[pos_])) ++pos_;
            t.type = Token::Ident;
            t.text = std::string(s_.substr(start, pos_ - start));
        } else if (isDigit(c) ||
                   ((c == '-' || c == '+') && pos_ + 1 < s_.size() && isDigit(s_[pos_ + 1]))) {
            // A sign starts a number only directly before a digit. "+5" is one Integer token, a
            // '+' before a quote is the symbol that joins strings, and "-x" fails because '-'
            // alone is not a symbol.
            number(t);
        } else if (c == '\'' || c == '#') {
            string(t);
        } else if (std::string_view("=:.()[]<>{}+,").find(c) != std::string_view::npos) {
            t.type = Token::Symbol;
            t.symbol = c;
            ++pos_;
        } else {
            fail("caractere inesperado '" + printable(c) + "'");
        }
        return t;
    }

    // No token spans a line break, so line_ is still the line on which the failing token began.
    [[noreturn]] void fail(const std::string& what) const { throw LexError{line_, what}; }

  private:
    std::string_view s_;
    std::size_t pos_ = 0;
    int line_ = 1;

    static std::string printable(char c) {
        // Plain char may be signed; without the cast a byte such as 0xE9 could come out negative
        // instead of as "#233".
        unsigned char u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7F ? std::string(1, c) : "#" + std::to_string(u);
    }

    void skipBlanks() {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == '\n') {
                ++line_;
            } else if (c == '\r') {
                // A CR directly before an LF is not counted, since the LF will be. CRLF, a lone LF
                // and a lone CR thus each advance the line by one.
                if (pos_ + 1 >= s_.size() || s_[pos_ + 1] != '\n') ++line_;
            } else if (c != ' ' && c != '\t') {
                return;
            }
            ++pos_;
        }
    }

    // Leaves the sign in `text` and the suffix out of it: "-12500c" gives text "-12500" and suffix
    // 'c'. A point or an exponent makes the token a Float, and each must be followed by digits, so
    // "1." and "1e" fail. Ranges are left to the reader, which knows the property's type.
    void number(Token& t) {
        std::size_t start = pos_;
        if (s_[pos_] == '-' || s_[pos_] == '+') ++pos_;
        bool isFloat = false;
        auto digits = [&] {
            std::size_t from = pos_;
            while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
            return pos_ > from;
        };
        digits();
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            isFloat = true;
            if (!digits()) fail("número sem algarismos depois do ponto");
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            isFloat = true;
            if (pos_ < s_.size() && (s_[pos_] == '-' || s_[pos_] == '+')) ++pos_;
            if (!digits()) fail("número com expoente sem algarismos");
        }
        t.type = isFloat ? Token::Float : Token::Integer;
        t.text = std::string(s_.substr(start, pos_ - start));
        if (pos_ < s_.size() && std::string_view("cCdDsS").find(s_[pos_]) != std::string::npos) {
            t.suffix = LowCase(s_[pos_]);
            ++pos_;
        }
        // Without this test "12x" would fall apart into a number and an identifier, and the error
        // would surface later and be harder to place.
        if (pos_ < s_.size() && isIdentChar(s_[pos_]))
            fail("número malformado \"" + t.text + s_[pos_] + "\"");
    }

    // Quoted runs and #codes written side by side form one string.
    void string(Token& t) {
        t.type = Token::String;
        // Blanks are not skipped between the pieces, so 'a'#13'b' is one token while 'a' 'b' is
        // two, which in a list means two lines.
        while (pos_ < s_.size() && (s_[pos_] == '\'' || s_[pos_] == '#')) {
            if (s_[pos_] == '\'') {
                ++pos_;
                for (;;) {
                    if (pos_ >= s_.size() || s_[pos_] == '\r' || s_[pos_] == '\n')
                        fail("texto sem o apóstrofo de fechamento");
                    if (s_[pos_] == '\'') {
                        // Two quotes in a row stand for one and keep the run open; a single one
                        // closes it.
                        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
                            t.text += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    // Bytes are copied as they stand, so non-ASCII characters typed directly
                    // between the quotes are accepted although the writer never produces them.
                    t.text += s_[pos_++];
                }
            } else {
                ++pos_;
                // "#$E9" and "#233" name the same character.
                bool hex = pos_ < s_.size() && s_[pos_] == '$';
                if (hex) ++pos_;
                std::size_t start = pos_;
                while (
                    pos_ < s_.size() &&
                    (isDigit(s_[pos_]) || (hex && std::string_view("abcdefABCDEF").find(s_[pos_]) !=
                                                      std::string_view::npos)))
                    ++pos_;
                std::uint32_t cp = 0;
                auto r = std::from_chars(s_.data() + start, s_.data() + pos_, cp, hex ? 16 : 10);
                // Refuses a '#' without digits, a number too large for 32 bits, and code points
                // that UTF-8 cannot encode: those above 0x10FFFF and the surrogates 0xD800 to
                // 0xDFFF.
                if (pos_ == start || r.ec != std::errc() || r.ptr != s_.data() + pos_ ||
                    cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                    fail("código de caractere inválido depois de #");
                utf8::append(t.text, static_cast<char32_t>(cp));
            }
        }
    }
};

// Recursive descent with one token of lookahead: tok_ is the next token not yet consumed. Each
// parsing method starts with tok_ on its first token and leaves it on the first token after what
// it read.
class TextReader {
  public:
    // The root is level 0, so components down to level 64 are read and a child of level 64 is
    // refused.
    static constexpr int MaxDepth = 64;

    // Loads the first token, so the constructor itself can already throw EReadError.
    explicit TextReader(std::string_view text) : lex_(text) { advance(); }

    std::unique_ptr<TComponent> root() {
        auto [name, cls] = header();
        // Held by a unique_ptr from the start, so the root is released if its body fails to read.
        std::unique_ptr<TComponent> c(cls->CreateComponent(nullptr));
        c->SetName(name);
        body(*cls, *c);
        if (tok_.type != Token::End) fail("texto depois do fim do objeto");
        return c;
    }

  private:
    Lexer lex_;
    Token tok_;
    std::string component_;  // the component being read, for messages
    // Set by value() so that its helpers can name the property in an error without being passed
    // the path.
    std::string valuePath_;
    std::string property_;  // the property on whose line the lexer is, for its errors
    int propertyLine_ = 0;

    void advance() {
        try {
            tok_ = lex_.next();
        } catch (const LexError& e) {
            // property_ is not cleared after its line has been read, so the line number decides
            // whether the error belongs to it. A bad character on the line below, met as
            // lookahead, gets the general message instead of being blamed on the previous
            // property.
            if (!property_.empty() && e.line == propertyLine_)
                throw EReadError("Erro na linha " + std::to_string(e.line) + " ao ler " +
                                 component_ + "." + property_ + ": " + e.what);
            throw EReadError("Erro na linha " + std::to_string(e.line) +
                             " do texto do objeto: " + e.what);
        }
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw EReadError("Erro na linha " + std::to_string(tok_.line) +
                         " do texto do objeto: " + what);
    }
    [[noreturn]] void failProperty(int line, const std::string& path,
                                   const std::string& what) const {
        throw EReadError("Erro na linha " + std::to_string(line) + " ao ler " + component_ + "." +
                         path + ": " + what);
    }

    bool isWord(std::string_view w) const {
        return tok_.type == Token::Ident && SameText(tok_.text, w);
    }
    bool isSymbol(char c) const { return tok_.type == Token::Symbol && tok_.symbol == c; }

    std::string describe() const {
        switch (tok_.type) {
            case Token::End:
                return "o fim do texto";
            case Token::Symbol:
                return std::string("'") + tok_.symbol + "'";
            case Token::String:
                return "um texto";
            default:
                return "\"" + tok_.text + "\"";
        }
    }

    std::string identifier(const char* what) {
        if (tok_.type != Token::Ident)
            fail(std::string("esperava ") + what + ", encontrou " + describe());
        std::string s = tok_.text;
        advance();
        return s;
    }

    // "object [Name: ]Class"
    std::pair<std::string, const TPersistentClass*> header() {
        if (!isWord("object")) fail("esperava \"object\", encontrou " + describe());
        advance();
        // Kept because tok_ has moved on, usually to the next line, by the time the class turns
        // out to be unknown.
        int line = tok_.line;
        std::string name = identifier("o nome do componente");
        // The first identifier may be the name or the class, and only a following ':' tells.
        // "Edit1: TEdit" gives both; a lone "TEdit" is the class of a component without a name.
        std::string className = name;
        if (isSymbol(':')) {
            advance();
            className = identifier("o nome da classe");
        } else {
            name.clear();
        }
        const TPersistentClass* cls = FindComponentClass(className);
        if (!cls)
            throw EReadError("Erro na linha " + std::to_string(line) +
                             " do texto do objeto: a classe " + className + " não está registrada");
        return {name, cls};
    }

    void body(const TPersistentClass& cls, TComponent& c, int depth = 0) {
        void* self = cls.InstanceOf(c);
        for (;;) {
            // Set again on every pass because reading a nested component leaves the child's name
            // here.
            component_ = c.Name().empty() ? cls.ClassName() : c.Name();
            if (tok_.type == Token::End) fail("falta o \"end\" de " + component_);
            // "end" and "object" are tested before property names, which makes them reserved words
            // at the start of a line item.
            if (isWord("end")) {
                advance();
                return;
            }
            if (isWord("object")) {
                // A hand-edited text must not exhaust the stack.
                if (depth >= MaxDepth) fail("componentes aninhados demais");
                int line = tok_.line;
                auto [name, childClass] = header();
                // Tested before the child is created, so a duplicate is never added. Components
                // without a name may repeat.
                if (!name.empty() && c.FindComponent(name))
                    throw EReadError("Erro na linha " + std::to_string(line) +
                                     " do texto do objeto: já existe um componente chamado " +
                                     name + " em " + component_);
                TComponent* child = childClass->CreateComponent(&c);
                child->SetName(name);
                body(*childClass, *child, depth + 1);
                continue;
            }
            property(cls, self);
        }
    }

    // Reads "Path.To.Prop = value" and assigns it. The path is resolved completely before the
    // value is looked at, because the property's kind decides which tokens are valid.
    void property(const TPersistentClass& rootClass, void* rootSelf) {
        int line = tok_.line;
        std::vector<std::string> path{identifier("o nome de uma propriedade")};
        while (isSymbol('.')) {
            advance();
            path.push_back(identifier("o nome de uma propriedade"));
        }
        std::string dotted;
        for (const std::string& s : path) dotted += (dotted.empty() ? "" : ".") + s;
        // From here on, a lexer error on this line names this property.
        property_ = dotted;
        propertyLine_ = line;

        const TPersistentClass* cls = &rootClass;
        void* self = rootSelf;
        // For "Font.Size", the first pass moves `self` and `cls` to the font object and its class,
        // and the second finds Size there and reads the value. The loop never runs out: on the
        // last name it either returns or throws.
        for (std::size_t i = 0; i < path.size(); ++i) {
            const TPropertyInfo* p = cls->FindProperty(path[i]);
            if (!p) failProperty(line, dotted, "a propriedade não existe em " + cls->ClassName());
            bool last = i + 1 == path.size();
            if (p->Kind == TPropertyKind::Object) {
                if (last) failProperty(line, dotted, "um objeto não recebe valor direto");
                self = p->object(self);
                cls = p->PropClass;
                continue;
            }
            if (p->Kind == TPropertyKind::StringList) {
                // "Strings" is fixed syntax, not a property: it must follow the list's name and
                // end the path. The length test comes first, so path[i + 1] exists when it is
                // compared.
                if (i + 2 != path.size() || !SameText(path[i + 1], "Strings"))
                    failProperty(line, dotted,
                                 "uma lista de textos se grava como " + p->Name + ".Strings");
            } else if (!last) {
                failProperty(line, dotted, "a propriedade " + p->Name + " não é um objeto");
            }
            if (p->ReadOnly()) failProperty(line, dotted, "a propriedade é somente leitura");
            if (!isSymbol('=')) failProperty(line, dotted, "esperava '=', encontrou " + describe());
            advance();
            // The value is read in full before the setter runs, so a malformed value leaves the
            // property as it was. Setters run one by one in text order.
            if (p->Kind == TPropertyKind::StringList)
                p->setLines(self, stringList(line, dotted));
            else
                p->set(self, value(*p, dotted));
            return;
        }
    }

    TStringList stringList(int line, const std::string& path) {
        if (!isSymbol('(')) failProperty(line, path, "esperava '(' e as linhas da lista");
        advance();
        TStringList lines;
        // No separator is expected between the lines: ('a' 'b' + 'c') gives two lines, "a" and
        // "bc". The end of the text inside the list is not a string and so fails here instead of
        // looping.
        while (!isSymbol(')')) {
            if (tok_.type != Token::String)
                failProperty(tok_.line, path,
                             "esperava uma linha da lista ou ')', encontrou " + describe());
            lines.Add(stringValue());
        }
        advance();
        return lines;
    }

    // A string, continued with '+' over further lines.
    std::string stringValue() {
        // Callers must have checked that tok_ is a String.
        std::string s = tok_.text;
        advance();
        while (isSymbol('+')) {
            advance();
            if (tok_.type != Token::String) fail("esperava um texto depois de '+'");
            s += tok_.text;
            advance();
        }
        return s;
    }

    // Takes the line from tok_, so it must be called before advance(); otherwise it would report
    // the line of the following token. That is why each case below checks first and advances last.
    [[noreturn]] void bad(const std::string& what) const {
        failProperty(tok_.line, valuePath_, what);
    }
    // An Integer token also serves for real, date and currency properties, so 2 is as good as 2.0;
    // the reverse does not hold.
    void number(bool allowFloat) const {
        if (tok_.type != Token::Integer && !(allowFloat && tok_.type == Token::Float))
            bad("esperava um número, encontrou " + describe());
    }

    TPropertyValue value(const TPropertyInfo& p, const std::string& path) {
        valuePath_ = path;
        switch (p.Kind) {
            case TPropertyKind::String:
            case TPropertyKind::ShortText:
                if (tok_.type != Token::String) bad("esperava um texto, encontrou " + describe());
                return stringValue();
            case TPropertyKind::Integer: {
                number(false);
                if (tok_.suffix) bad("inteiro com sufixo");
                // std::from_chars accepts a leading '-' but not a '+', so the plus is dropped here
                // and in the other conversions.
                std::string t = tok_.text[0] == '+' ? tok_.text.substr(1) : tok_.text;
                int v = 0;
                auto r = std::from_chars(t.data(), t.data() + t.size(), v);
                // A number that does not fit an int is reported, not wrapped or cut off.
                if (r.ec != std::errc() || r.ptr != t.data() + t.size())
                    bad("inteiro fora do intervalo: " + tok_.text);
                advance();
                return v;
            }
            case TPropertyKind::Float: {
                number(true);
                // The single-precision suffix is tolerated, but the value is still read as a
                // double.
                if (tok_.suffix && tok_.suffix != 's') bad("valor real com sufixo");
                double d = realNumber();
                advance();
                return d;
            }
            case TPropertyKind::DateTime: {
                number(true);
                if (tok_.suffix && tok_.suffix != 'd') bad("data com sufixo inválido");
                double d = realNumber();
                // NaN would slip through both comparisons; realNumber() has already refused it.
                if (d < MinDays || d >= MaxDays) bad("data fora do intervalo: " + tok_.text);
                advance();
                return TDateTime(d);
            }
            case TPropertyKind::Currency: {
                number(true);
                Currency c;
                // With the suffix the digits are raw units, so 15000c is 1.50, and a fraction such
                // as 1.5c is refused. Without it the text is an ordinary amount and goes to
                // Currency::parse().
                if (tok_.suffix == 'c') {
                    std::int64_t raw = 0;
                    std::string t = tok_.text[0] == '+' ? tok_.text.substr(1) : tok_.text;
                    auto r = std::from_chars(t.data(), t.data() + t.size(), raw);
                    if (tok_.type != Token::Integer || r.ec != std::errc() ||
                        r.ptr != t.data() + t.size())
                        bad("valor monetário inválido: " + tok_.text + "c");
                    c = Currency::fromRaw(raw);
                } else if (tok_.suffix) {
                    bad("valor monetário com sufixo inválido");
                } else {
                    try {
                        c = Currency::parse(tok_.text[0] == '+' ? tok_.text.substr(1) : tok_.text);
                    } catch (const Exception& e) {
                        bad(e.Message());
                    }
                }
                advance();
                return c;
            }
            case TPropertyKind::Boolean: {
                if (isWord("True") || isWord("False")) {
                    bool b = isWord("True");
                    advance();
                    return b;
                }
                bad("esperava True ou False, encontrou " + describe());
            }
            case TPropertyKind::Enumeration: {
                // The position in EnumNames is the ordinal: with the names A, B, C, the text B
                // gives 1. A number is not accepted in place of a name.
                if (tok_.type == Token::Ident)
                    for (std::size_t i = 0; i < p.EnumNames.size(); ++i)
                        if (SameText(p.EnumNames[i], tok_.text)) {
                            advance();
                            return static_cast<int>(i);
                        }
                bad(describe() + " não é um valor válido");
            }
            default:
                break;
        }
        // property() deals with objects and string lists itself, so no value of those kinds is
        // requested here.
        bad("propriedade sem valor simples");
    }

    // Converts without regard to the locale and does not advance, so callers can still report the
    // token. A number beyond the range of double, such as 1e999, is an error and does not become
    // infinity.
    double realNumber() const {
        std::string t = tok_.text[0] == '+' ? tok_.text.substr(1) : tok_.text;
        double d = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), d);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(d))
            bad("valor real inválido: " + tok_.text);
        return d;
    }
};

}  // namespace

std::unique_ptr<TComponent> ReadComponentText(std::string_view text) {
    TextReader r(text);
    // The caller gets a complete tree or an exception, never a half-read one. `text` need only
    // live for the duration of the call.
    return r.root();
}

}  // namespace zv
