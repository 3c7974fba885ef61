/*
 * Holds a value of one of several kinds behind a type tag and converts it on demand. Integers,
 * booleans, currency and dates share one 64-bit integer slot, and doubles have their own. Short
 * text sits inside the variant, while longer text and arrays live in reference-counted blocks that
 * copies share. The As methods switch on the tag and raise EVariantError when a kind or its text
 * cannot be converted. Comparison and the free Var functions build on these, and Empty and Null
 * stay distinct throughout: Empty converts to a zero or blank value, Null raises.
 */
#include "platform/rtl/variant.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/text_conversions.h"

namespace zv {

// Boolean is left out, and callers add it themselves, because its stored 1 reads as -1 in AsInt64.
bool isIntegerKind(TVarType t) {
    switch (t) {
        case varSmallint:
        case varInteger:
        case varShortInt:
        case varByte:
        case varWord:
        case varLongWord:
        case varInt64:
            return true;
        default:
            return false;
    }
}

namespace {

std::string typeName(TVarType t) {
    switch (t) {
        case varEmpty:
            return "Empty";
        case varNull:
            return "Null";
        case varSmallint:
            return "Smallint";
        case varInteger:
            return "Integer";
        case varSingle:
            return "Single";
        case varDouble:
            return "Double";
        case varCurrency:
            return "Currency";
        case varDate:
            return "Date";
        case varBoolean:
            return "Boolean";
        case varShortInt:
            return "ShortInt";
        case varByte:
            return "Byte";
        case varWord:
            return "Word";
        case varLongWord:
            return "LongWord";
        case varInt64:
            return "Int64";
        case varString:
            return "String";
        case varArray:
            return "Array";
    }
    return "Unknown";
}

[[noreturn]] void castError(TVarType from, const char* to) {
    throw EVariantError("Não é possível converter variante do tipo (" + typeName(from) +
                        ") para o tipo (" + to + ")");
}

std::int64_t roundToInt64(double d, TVarType from) {
    // The limit lies just under 2^63 (about 9.223e18), since llround has no defined result outside
    // its range. NaN and infinities are refused too. Halves round away from zero: 2.5 gives 3 and
    // -2.5 gives -3.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) castError(from, "Int64");
    return std::llround(d);
}

}  // namespace

Variant::Variant(bool v) : type_(varBoolean) {
    p_.i = v ? 1 : 0;
}
Variant::Variant(int v) : type_(varInteger) {
    p_.i = static_cast<std::int64_t>(v);
}
// The 64-bit slot holds the full unsigned range, so 4294967295 stays positive.
Variant::Variant(unsigned v) : type_(varLongWord) {
    p_.i = static_cast<std::int64_t>(v);
}
Variant::Variant(long v) : type_(varInt64) {
    p_.i = static_cast<std::int64_t>(v);
}
Variant::Variant(unsigned long v) : type_(varInt64) {
    p_.i = static_cast<std::int64_t>(v);
    // Values above the signed maximum would have turned negative in the slot, so construction
    // fails instead.
    if (v > static_cast<unsigned long>(std::numeric_limits<std::int64_t>::max()))
        throw EOverflow("Valor fora do intervalo de Int64");
}
Variant::Variant(long long v) : type_(varInt64) {
    p_.i = static_cast<std::int64_t>(v);
}
Variant::Variant(unsigned long long v) : type_(varInt64) {
    p_.i = static_cast<std::int64_t>(v);
    if (v > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()))
        throw EOverflow("Valor fora do intervalo de Int64");
}
Variant::Variant(double v) : type_(varDouble) {
    p_.d = v;
}
// The raw integer of the Currency is kept, so no conversion through double takes place.
Variant::Variant(Currency v) : type_(varCurrency) {
    p_.i = v.raw();
}
Variant::Variant(TDateTime v) : type_(varDate) {
    p_.i = v.milliseconds();
}
Variant::Variant(std::string v) {
    setText(v);
}
Variant::Variant(std::string_view v) {
    setText(v);
}
// A null pointer makes an empty text, which is a String and neither Null nor Empty.
Variant::Variant(const char* v) {
    setText(v ? std::string_view(v) : std::string_view());
}

// Header of a long text, with its characters right behind it in the same allocation. They have no
// terminator, so `size` is the only measure of them. The count starts at 1 for the variant that
// creates the block.
struct Variant::Text {
    std::atomic<std::size_t> refs{1};
    std::size_t size = 0;
    char* chars() { return reinterpret_cast<char*>(this + 1); }
};

// An array's elements with their owner count. Copying an array variant shares this block and
// copies no element.
struct Variant::Items {
    std::atomic<std::size_t> refs{1};
    std::vector<Variant> items;
};

// Overwrites the payload without releasing anything, so it must run on a variant that owns no
// block, as in the constructors.
void Variant::setText(std::string_view s) {
    type_ = varString;
    if (s.size() <= kShortText) {
        short_ = static_cast<std::uint8_t>(s.size());
        // An empty view may carry a null pointer, which memcpy must not be given.
        if (!s.empty()) std::memcpy(p_.chars, s.data(), s.size());
        return;
    }
    void* block = ::operator new(sizeof(Text) + s.size());
    Text* t = new (block) Text;
    t->size = s.size();
    std::memcpy(t->chars(), s.data(), s.size());
    p_.text = t;
    // This marker tells text() to follow the pointer; any other value of short_ is the length of
    // the text held inside.
    short_ = kLongText;
}

// For short text the view points into the variant itself, so it lasts only while this variant
// exists unchanged.
std::string_view Variant::text() const {
    if (short_ == kLongText) return {p_.text->chars(), p_.text->size};
    return {p_.chars, short_};
}

// Call only on a variant that holds a block: whatever is not a String is taken to be an array.
// Relaxed order is enough, because the caller's existing reference already keeps the block alive.
void Variant::retain() const noexcept {
    if (type_ == varString)
        p_.text->refs.fetch_add(1, std::memory_order_relaxed);
    else
        p_.items->refs.fetch_add(1, std::memory_order_relaxed);
}

void Variant::release() noexcept {
    if (type_ == varString) {
        // fetch_sub returns the count before the decrement, so 1 means this was the last owner.
        // The acquire-release order makes other threads' earlier use of the block finish before it
        // is freed.
        if (p_.text->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // The block came from operator new and placement new, so it is destroyed by hand and
            // returned as raw memory; plain delete would not match. p_ still holds the old address
            // afterwards, and the caller must replace it.
            p_.text->~Text();
            ::operator delete(p_.text);
        }
    } else if (p_.items->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete p_.items;
    }
}

Variant& Variant::operator=(const Variant& other) noexcept {
    if (this == &other) return *this;
    if (other.shared()) other.retain();
    if (shared()) release();
    // The payload is copied as it stands: long text and arrays become shared, while numbers and
    // short text become independent copies.
    type_ = other.type_;
    short_ = other.short_;
    p_ = other.p_;
    return *this;
}

// The kinds whose whole value fits in 64 bits, and so can pass through bits and fromBits. Text,
// arrays, Empty and Null are excluded.
bool Variant::fixedSize(TVarType kind) {
    return isIntegerKind(kind) || kind == varBoolean || kind == varDouble || kind == varCurrency ||
           kind == varDate;
}

// Pairs with fromBits, given the same kind. A double travels as its bit pattern instead of being
// converted, so fractions and negative zero survive the round trip.
std::int64_t Variant::bits() const {
    if (!fixedSize(type_)) throw EVariantError("Variante sem tamanho fixo");
    return type_ == varDouble ? std::bit_cast<std::int64_t>(p_.d) : p_.i;
}

Variant Variant::fromBits(TVarType kind, std::int64_t bits) {
    if (!fixedSize(kind)) throw EVariantError("Variante sem tamanho fixo");
    Variant r;
    r.type_ = kind;
    if (kind == varDouble)
        r.p_.d = std::bit_cast<double>(bits);
    else
        r.p_.i = bits;
    return r;
}

// The value is stored as given, and `kind` only labels it; nothing is narrowed to the width of
// that kind.
Variant Variant::ofKind(std::int64_t v, TVarType kind) {
    if (!isIntegerKind(kind)) throw EVariantError("Tipo inteiro de variante inválido");
    Variant r;
    r.type_ = kind;
    r.p_.i = v;
    return r;
}

// The block is created with a count of 1, which passes to the returned variant.
Variant Variant::array(std::vector<Variant> items) {
    auto* shared = new Items;
    shared->items = std::move(items);
    Variant r;
    r.p_.items = shared;
    r.type_ = varArray;
    return r;
}

std::int64_t Variant::AsInt64() const {
    // True is stored as 1 but reads as -1, and AsFloat and AsCurrency inherit that by calling this
    // method.
    if (isIntegerKind(type_) || type_ == varBoolean) return type_ == varBoolean ? -p_.i : p_.i;
    switch (type_) {
        case varEmpty:
            return 0;
        case varDouble:
            return roundToInt64(p_.d, type_);
        case varCurrency:
            return Currency::fromRaw(p_.i).round();
        case varDate:
            return roundToInt64(TDateTime::fromMilliseconds(p_.i).toDouble(), type_);
        case varString: {
            std::int64_t i;
            // Whole numbers are tried first, because a double cannot hold every 64-bit integer:
            // 9007199254740993 would lose its last digit. Other numeric text goes through double
            // and is rounded.
            if (TryStrToInt64(text(), i)) return i;
            double d;
            if (TryStrToFloat(text(), d)) return roundToInt64(d, type_);
            castError(type_, "Int64");
        }
        default:
            castError(type_, "Int64");
    }
}

int Variant::AsInteger() const {
    const std::int64_t v = AsInt64();
    // Out-of-range values raise instead of wrapping: 2147483648 is refused, 2147483647 passes.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        castError(type_, "Integer");
    return static_cast<int>(v);
}

double Variant::AsFloat() const {
    if (isIntegerKind(type_) || type_ == varBoolean) return static_cast<double>(AsInt64());
    switch (type_) {
        case varEmpty:
            return 0;
        case varDouble:
            return p_.d;
        case varCurrency:
            return Currency::fromRaw(p_.i).toDouble();
        case varDate:
            return TDateTime::fromMilliseconds(p_.i).toDouble();
        case varString: {
            double d;
            if (TryStrToFloat(text(), d)) return d;
            castError(type_, "Double");
        }
        default:
            castError(type_, "Double");
    }
}

Currency Variant::AsCurrency() const {
    if (isIntegerKind(type_) || type_ == varBoolean) return Currency(AsInt64());
    switch (type_) {
        case varEmpty:
            return {};
        case varDouble:
            return Currency::fromDouble(p_.d);
        case varCurrency:
            return Currency::fromRaw(p_.i);
        case varDate:
            return Currency::fromDouble(TDateTime::fromMilliseconds(p_.i).toDouble());
        case varString: {
            Currency c;
            // Text is parsed straight to Currency, without a detour through double that could
            // disturb its decimals.
            if (TryStrToCurr(text(), c)) return c;
            castError(type_, "Currency");
        }
        default:
            castError(type_, "Currency");
    }
}

TDateTime Variant::AsDateTime() const {
    switch (type_) {
        case varEmpty:
            return {};
        case varDate:
            return TDateTime::fromMilliseconds(p_.i);
        case varString: {
            TDateTime t;
            if (TryStrToDateTime(text(), t)) return t;
            castError(type_, "Date");
        }
        // Listed apart from the default so that the error names Date; through AsFloat it would
        // name Double.
        case varNull:
        case varArray:
            castError(type_, "Date");
        default:
            // Integers, booleans, doubles and currency are read as a floating-point date value.
            return TDateTime(AsFloat());
    }
}

std::string Variant::AsString() const {
    if (isIntegerKind(type_)) return IntToStr(p_.i);
    switch (type_) {
        case varEmpty:
            return {};
        case varBoolean:
            // Fixed words, independent of the regional settings, and AsBoolean accepts both back.
            return p_.i ? "True" : "False";
        case varDouble:
            return FloatToStr(p_.d);
        case varCurrency:
            return CurrToStr(Currency::fromRaw(p_.i));
        case varDate:
            return DateTimeToStr(TDateTime::fromMilliseconds(p_.i));
        case varString:
            return std::string(text());
        // Null lands here and raises. VarToStr is the call that turns it into blank text.
        default:
            castError(type_, "String");
    }
}

bool Variant::AsBoolean() const {
    switch (type_) {
        case varEmpty:
            return false;
        case varBoolean:
            return p_.i != 0;
        case varString:
            if (SameText(text(), "True")) return true;
            if (SameText(text(), "False")) return false;
            {
                // Text that is neither word may still be a number: "0" is false and "2" is true.
                // Anything else raises.
                double d;
                if (TryStrToFloat(text(), d)) return d != 0;
            }
            castError(type_, "Boolean");
        case varNull:
        case varArray:
            castError(type_, "Boolean");
        default:
            return AsFloat() != 0;
    }
}

std::size_t Variant::arraySize() const {
    // Other kinds count as size 0, so indexing them raises the out-of-bounds error below for any
    // index.
    return type_ == varArray && p_.items ? p_.items->items.size() : 0;
}

const Variant& Variant::operator[](std::size_t i) const {
    if (i >= arraySize()) throw EVariantError("Índice de array de variantes fora dos limites");
    return p_.items->items[i];
}

// The order of the tests matters: Null, Empty, arrays and text are settled first, so only numeric
// kinds and dates reach the conversions at the end. Null equals only Null and Empty only Empty, so
// Empty differs from 0 and from "".
bool operator==(const Variant& a, const Variant& b) {
    if (a.type_ == varNull || b.type_ == varNull) return a.type_ == b.type_;
    if (a.type_ == varEmpty || b.type_ == varEmpty) return a.type_ == b.type_;
    if (a.type_ == varArray || b.type_ == varArray) {
        // Arrays match when their sizes agree and each pair of elements is equal under this same
        // operator, nested arrays included.
        if (a.type_ != b.type_ || a.arraySize() != b.arraySize()) return false;
        for (std::size_t i = 0; i < a.arraySize(); ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }
    // Text is never converted for a comparison: "1" and 1 are unequal.
    if (a.type_ == varString || b.type_ == varString) {
        if (a.type_ == b.type_) return a.text() == b.text();
        return false;
    }
    const bool ai = isIntegerKind(a.type_) || a.type_ == varBoolean;
    const bool bi = isIntegerKind(b.type_) || b.type_ == varBoolean;
    // Booleans compare by their converted value, so True equals -1 and not 1.
    if (ai && bi) return a.AsInt64() == b.AsInt64();
    if (a.type_ == varDate && b.type_ == varDate) return a.p_.i == b.p_.i;
    // Two integer kinds have already returned, so at least one side is Currency here. Comparing as
    // Currency keeps both sides out of floating point.
    if ((a.type_ == varCurrency || ai) && (b.type_ == varCurrency || bi))
        return a.AsCurrency() == b.AsCurrency();
    // What remains includes a double, or a date against another kind.
    return a.AsFloat() == b.AsFloat();
}

Variant Variant::null() {
    Variant v;
    v.type_ = varNull;
    return v;
}

Variant Null() {
    return Variant::null();
}
Variant Unassigned() {
    return {};
}
Variant VarArrayOf(std::vector<Variant> items) {
    return Variant::array(std::move(items));
}

TVarType VarType(const Variant& v) {
    return v.type();
}
bool VarIsNull(const Variant& v) {
    return v.isNull();
}
bool VarIsEmpty(const Variant& v) {
    return v.isEmpty();
}
bool VarIsClear(const Variant& v) {
    return v.isNull() || v.isEmpty();
}
bool VarIsArray(const Variant& v) {
    return v.isArray();
}
bool VarIsOrdinal(const Variant& v) {
    return isIntegerKind(v.type()) || v.type() == varBoolean;
}
// Currency counts as floating here although it is stored as an integer. A date does not, so
// VarIsNumeric is false for it.
bool VarIsFloat(const Variant& v) {
    return v.type() == varDouble || v.type() == varSingle || v.type() == varCurrency;
}
bool VarIsNumeric(const Variant& v) {
    return VarIsOrdinal(v) || VarIsFloat(v);
}
bool VarIsStr(const Variant& v) {
    return v.type() == varString;
}

std::string VarToStr(const Variant& v) {
    return VarToStrDef(v, "");
}

// The default replaces both Null and Empty. A String that happens to be blank is returned as it
// is, and an array raises in AsString.
std::string VarToStrDef(const Variant& v, const std::string& def) {
    return VarIsClear(v) ? def : v.AsString();
}

// Unlike VarToStr, this gives Null no default: it raises, while Empty yields a default TDateTime.
TDateTime VarToDateTime(const Variant& v) {
    return v.AsDateTime();
}

}  // namespace zv
