#include "platform/rtl/variant.h"

#include <cmath>
#include <limits>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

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
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) castError(from, "Int64");
    return std::llround(d);
}

}  // namespace

Variant::Variant(bool v) : type_(varBoolean), int_(v ? 1 : 0) {}
Variant::Variant(int v) : type_(varInteger), int_(v) {}
Variant::Variant(unsigned v) : type_(varLongWord), int_(v) {}
Variant::Variant(long v) : type_(varInt64), int_(v) {}
Variant::Variant(unsigned long v) : type_(varInt64), int_(static_cast<std::int64_t>(v)) {
    if (v > static_cast<unsigned long>(std::numeric_limits<std::int64_t>::max()))
        throw EOverflow("Valor fora do intervalo de Int64");
}
Variant::Variant(long long v) : type_(varInt64), int_(v) {}
Variant::Variant(unsigned long long v) : type_(varInt64), int_(static_cast<std::int64_t>(v)) {
    if (v > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()))
        throw EOverflow("Valor fora do intervalo de Int64");
}
Variant::Variant(double v) : type_(varDouble), dbl_(v) {}
Variant::Variant(Currency v) : type_(varCurrency), int_(v.raw()) {}
Variant::Variant(TDateTime v) : type_(varDate), int_(v.milliseconds()) {}
Variant::Variant(std::string v) : type_(varString), str_(std::move(v)) {}
Variant::Variant(std::string_view v) : type_(varString), str_(v) {}
Variant::Variant(const char* v) : type_(varString), str_(v ? v : "") {}

Variant Variant::ofKind(std::int64_t v, TVarType kind) {
    if (!isIntegerKind(kind)) throw EVariantError("Tipo inteiro de variante inválido");
    Variant r;
    r.type_ = kind;
    r.int_ = v;
    return r;
}

Variant Variant::array(std::vector<Variant> items) {
    Variant r;
    r.type_ = varArray;
    r.items_ = std::make_shared<const std::vector<Variant>>(std::move(items));
    return r;
}

std::int64_t Variant::AsInt64() const {
    if (isIntegerKind(type_) || type_ == varBoolean) return type_ == varBoolean ? -int_ : int_;
    switch (type_) {
        case varEmpty:
            return 0;
        case varDouble:
            return roundToInt64(dbl_, type_);
        case varCurrency:
            return Currency::fromRaw(int_).round();
        case varDate:
            return roundToInt64(TDateTime::fromMilliseconds(int_).toDouble(), type_);
        case varString: {
            std::int64_t i;
            if (TryStrToInt64(str_, i)) return i;
            double d;
            if (TryStrToFloat(str_, d)) return roundToInt64(d, type_);
            castError(type_, "Int64");
        }
        default:
            castError(type_, "Int64");
    }
}

int Variant::AsInteger() const {
    const std::int64_t v = AsInt64();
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
            return dbl_;
        case varCurrency:
            return Currency::fromRaw(int_).toDouble();
        case varDate:
            return TDateTime::fromMilliseconds(int_).toDouble();
        case varString: {
            double d;
            if (TryStrToFloat(str_, d)) return d;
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
            return Currency(dbl_);
        case varCurrency:
            return Currency::fromRaw(int_);
        case varDate:
            return Currency(TDateTime::fromMilliseconds(int_).toDouble());
        case varString: {
            Currency c;
            if (TryStrToCurr(str_, c)) return c;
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
            return TDateTime::fromMilliseconds(int_);
        case varString: {
            TDateTime t;
            if (TryStrToDateTime(str_, t)) return t;
            castError(type_, "Date");
        }
        case varNull:
        case varArray:
            castError(type_, "Date");
        default:
            return TDateTime(AsFloat());
    }
}

std::string Variant::AsString() const {
    if (isIntegerKind(type_)) return IntToStr(int_);
    switch (type_) {
        case varEmpty:
            return {};
        case varBoolean:
            return int_ ? "True" : "False";
        case varDouble:
            return FloatToStr(dbl_);
        case varCurrency:
            return CurrToStr(Currency::fromRaw(int_));
        case varDate:
            return DateTimeToStr(TDateTime::fromMilliseconds(int_));
        case varString:
            return str_;
        default:
            castError(type_, "String");
    }
}

bool Variant::AsBoolean() const {
    switch (type_) {
        case varEmpty:
            return false;
        case varBoolean:
            return int_ != 0;
        case varString:
            if (SameText(str_, "True")) return true;
            if (SameText(str_, "False")) return false;
            {
                double d;
                if (TryStrToFloat(str_, d)) return d != 0;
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
    return items_ ? items_->size() : 0;
}

const Variant& Variant::operator[](std::size_t i) const {
    if (!items_ || i >= items_->size())
        throw EVariantError("Índice de array de variantes fora dos limites");
    return (*items_)[i];
}

bool operator==(const Variant& a, const Variant& b) {
    if (a.type_ == varNull || b.type_ == varNull) return a.type_ == b.type_;
    if (a.type_ == varEmpty || b.type_ == varEmpty) return a.type_ == b.type_;
    if (a.type_ == varArray || b.type_ == varArray) {
        if (a.type_ != b.type_ || a.arraySize() != b.arraySize()) return false;
        for (std::size_t i = 0; i < a.arraySize(); ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }
    if (a.type_ == varString || b.type_ == varString) {
        if (a.type_ == b.type_) return a.str_ == b.str_;
        return false;
    }
    const bool ai = isIntegerKind(a.type_) || a.type_ == varBoolean;
    const bool bi = isIntegerKind(b.type_) || b.type_ == varBoolean;
    if (ai && bi) return a.AsInt64() == b.AsInt64();
    if (a.type_ == varDate && b.type_ == varDate) return a.int_ == b.int_;
    if ((a.type_ == varCurrency || ai) && (b.type_ == varCurrency || bi))
        return a.AsCurrency() == b.AsCurrency();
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

std::string VarToStrDef(const Variant& v, const std::string& def) {
    return VarIsClear(v) ? def : v.AsString();
}

TDateTime VarToDateTime(const Variant& v) {
    return v.AsDateTime();
}

}  // namespace zv
