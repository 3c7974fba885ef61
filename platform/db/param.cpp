/*
 * Holds named statement parameters and rewrites ":name" markers into numbered "?N" ones. A
 * parameter keeps its value as assigned, next to a declared type, and converts to that type only
 * when boundValue is asked for it. The list owns its parameters on the heap and looks them up by
 * name with a linear, case-insensitive search. The parser works apart from the list: it returns
 * the rewritten text and the distinct names, whose order gives the numbers.
 */
#include "platform/db/param.h"

#include <cctype>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {
// Goes through SetValue, so each typed setter also marks the parameter as bound.
void setTyped(TParam& p, TFieldType type, const Variant& v) {
    p.SetDataType(type);
    p.SetValue(v);
}
}  // namespace

TParam::TParam(std::string name, TFieldType dataType, TParamType paramType)
    : name_(std::move(name)), dataType_(dataType), paramType_(paramType) {}

// An empty variant is stored as Null, yet the parameter still counts as bound: Bound() tells
// "assigned null" from "never assigned".
void TParam::SetValue(const Variant& value) {
    value_ = value.isEmpty() ? Null() : value;
    bound_ = true;
}

// The data type survives, so a later SetValue is still converted to it by boundValue.
void TParam::Clear() {
    value_ = Null();
    bound_ = false;
}

// Null reads as 0 here, and as the matching zero or default value in the getters below; callers
// that must tell the two apart check IsNull first.
int TParam::AsInteger() const {
    return IsNull() ? 0 : value_.AsInteger();
}
double TParam::AsFloat() const {
    return IsNull() ? 0.0 : value_.AsFloat();
}
Currency TParam::AsCurrency() const {
    return IsNull() ? Currency() : value_.AsCurrency();
}
TDateTime TParam::AsDateTime() const {
    return IsNull() ? TDateTime() : value_.AsDateTime();
}
bool TParam::AsBoolean() const {
    return IsNull() ? false : value_.AsBoolean();
}

void TParam::SetAsString(const std::string& v) {
    setTyped(*this, ftString, Variant(v));
}
void TParam::SetAsInteger(int v) {
    setTyped(*this, ftInteger, Variant(v));
}
void TParam::SetAsSmallInt(int v) {
    setTyped(*this, ftSmallint, Variant::ofKind(v, varSmallint));
}
void TParam::SetAsLargeInt(std::int64_t v) {
    setTyped(*this, ftLargeint, Variant(static_cast<long long>(v)));
}
void TParam::SetAsFloat(double v) {
    setTyped(*this, ftFloat, Variant(v));
}
void TParam::SetAsCurrency(Currency v) {
    setTyped(*this, ftCurrency, Variant(v));
}
void TParam::SetAsDateTime(TDateTime v) {
    setTyped(*this, ftDateTime, Variant(v));
}
void TParam::SetAsDate(TDateTime v) {
    setTyped(*this, ftDate, Variant(v.datePart()));
}
void TParam::SetAsBoolean(bool v) {
    setTyped(*this, ftBoolean, Variant(v));
}
void TParam::SetAsBlob(const std::string& bytes) {
    setTyped(*this, ftBlob, Variant(bytes));
}
void TParam::SetAsMemo(const std::string& text) {
    setTyped(*this, ftMemo, Variant(text));
}

Variant TParam::boundValue() const {
    // Null leaves before any conversion, so an unassigned ftInteger parameter is sent as Null
    // although AsInteger reports 0.
    if (VarIsClear(value_)) return Null();
    switch (dataType_) {
        case ftString:
        case ftMemo:
        case ftBlob:
            return Variant(value_.AsString());
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint:
            return Variant(static_cast<long long>(value_.AsInt64()));
        case ftBoolean:
            return Variant(value_.AsBoolean());
        case ftFloat:
            return Variant(value_.AsFloat());
        case ftBCD:
        case ftCurrency:
            return Variant(value_.AsCurrency());
        // The time is cut here too, because SetDataType and SetValue can pair ftDate with a value
        // that never went through SetAsDate.
        case ftDate:
            return Variant(value_.AsDateTime().datePart());
        case ftTime:
        case ftDateTime:
            return Variant(value_.AsDateTime());
        case ftUnknown:
            break;
    }
    return value_;
}

TParams::TParams(const TParams& other) {
    *this = other;
}

// Makes deep copies, so the two lists share no parameter. References into the old list dangle
// afterwards, and without the self check clear() would empty the source before it is copied.
TParams& TParams::operator=(const TParams& other) {
    if (this == &other) return *this;
    items_.clear();
    for (const auto& p : other.items_) items_.push_back(std::make_unique<TParam>(*p));
    return *this;
}

TParam& TParams::Items(int i) {
    if (i < 0 || i >= Count())
        throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    return *items_[static_cast<std::size_t>(i)];
}

const TParam& TParams::Items(int i) const {
    return const_cast<TParams*>(this)->Items(i);
}

TParam* TParams::FindParam(const std::string& name) {
    for (auto& p : items_)
        if (p->Name().size() == name.size() && SameText(p->Name(), name)) return p.get();
    return nullptr;
}

const TParam* TParams::FindParam(const std::string& name) const {
    return const_cast<TParams*>(this)->FindParam(name);
}

TParam& TParams::ParamByName(const std::string& name) {
    if (TParam* p = FindParam(name)) return *p;
    throw EDatabaseError("Parameter '" + name + "' not found");
}

const TParam& TParams::ParamByName(const std::string& name) const {
    return const_cast<TParams*>(this)->ParamByName(name);
}

// Does not look for an existing name; with duplicates, FindParam returns the earliest. The
// reference stays valid while the list grows, since only the owning pointers move, and ends with
// Clear or assignment.
TParam& TParams::CreateParam(TFieldType dataType, const std::string& name, TParamType paramType) {
    items_.push_back(std::make_unique<TParam>(name, dataType, paramType));
    return *items_.back();
}

// Copies the whole parameter, including type, direction, bound flag and the source's spelling of
// the name. Parameters without a match keep what they had.
void TParams::AssignValues(const TParams& source) {
    for (auto& p : items_)
        if (const TParam* s = source.FindParam(p->Name())) *p = *s;
}

namespace {

// Bytes from 0x80 up count, so a UTF-8 name is not split; the cast is needed because isalnum is
// undefined for negative values.
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
           static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

// One pass from left to right: "A = :ID OR B = :x OR C = :id" becomes "A = ?1 OR B = ?2 OR C =
// ?1", with names ID and x.
ParsedSql parseSqlParams(const std::string& sql) {
    ParsedSql out;
    out.text.reserve(sql.size());
    // Returns the 1-based position, adding the name when it is new; the first spelling is the one
    // kept.
    auto indexOf = [&](const std::string& name) {
        for (std::size_t i = 0; i < out.names.size(); ++i)
            if (SameText(out.names[i], name)) return i + 1;
        out.names.push_back(name);
        return out.names.size();
    };
    std::size_t i = 0;
    const std::size_t n = sql.size();
    while (i < n) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            std::size_t end = sql.find(c, i + 1);
            // A doubled quote inside the text is part of it; the next find resumes after it.
            end = end == std::string::npos ? n : end + 1;
            out.text.append(sql, i, end - i);
            i = end;
            continue;
        }
        if (c != ':') {
            out.text += c;
            ++i;
            continue;
        }
        // Both colons are consumed, so "::abc" yields the text ":abc" and no parameter.
        if (i + 1 < n && sql[i + 1] == ':') {
            out.text += ':';
            i += 2;
            continue;
        }
        std::string name;
        std::size_t j = i + 1;
        if (j < n && sql[j] == '"') {
            std::size_t end = sql.find('"', j + 1);
            if (end != std::string::npos) {
                name = sql.substr(j + 1, end - j - 1);
                j = end + 1;
            }
        } else {
            while (j < n && isNameChar(sql[j])) name += sql[j++];
        }
        // A colon with no name, as in ":=", stays as text. Only the colon is skipped, so an
        // unclosed quote after it is then copied through by the quote branch.
        if (name.empty()) {
            out.text += ':';
            ++i;
            continue;
        }
        out.text += '?';
        out.text += std::to_string(indexOf(name));
        i = j;
    }
    return out;
}

}  // namespace zv
