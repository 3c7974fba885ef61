/*
 * Turns values into what a field's type stores and turns stored values back into numbers, dates
 * and text. Writes from the typed setters, from SetText without a handler and from LoadFromFile
 * meet in SetValue, where convert normalises or refuses the value before the store receives it.
 * Reads go the other way: the store's packed cell is examined first, and a Variant is built or
 * fetched when the cell alone is not enough. A field holds no value itself, just its index into
 * the store, so what it returns follows the store's current record. Money has extra checks against
 * the column's declared digits, and refusals carry a message naming the field.
 */
#include "platform/db/field.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/rtl/decimal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/output_file.h"
#include "platform/rtl/strutils.h"

namespace zv {

// The switch has no default, so a compiler can warn when a new enumerator lacks a name; the last
// return serves values outside the enumeration.
const char* fieldTypeName(TFieldType type) {
    switch (type) {
        case ftUnknown:
            return "Unknown";
        case ftString:
            return "String";
        case ftSmallint:
            return "SmallInt";
        case ftInteger:
            return "Integer";
        case ftWord:
            return "Word";
        case ftLargeint:
            return "LargeInt";
        case ftBoolean:
            return "Boolean";
        case ftFloat:
            return "Float";
        case ftCurrency:
            return "Currency";
        case ftBCD:
            return "BCD";
        case ftDate:
            return "Date";
        case ftTime:
            return "Time";
        case ftDateTime:
            return "DateTime";
        case ftBlob:
            return "Blob";
        case ftMemo:
            return "Memo";
    }
    return "Unknown";
}

bool isIntegerFieldType(TFieldType type) {
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftLargeint;
}

// Memo counts as a blob here, although convert treats its content as text.
bool isBlobFieldType(TFieldType type) {
    return type == ftBlob || type == ftMemo;
}

// DisplayLabel copies the name before fieldName_ takes it over. Members are initialised in the
// order the class declares them, so DisplayLabel must stay declared ahead of fieldName_. The store
// is kept by pointer and has to outlive the field.
TField::TField(FieldStore& store, std::string fieldName, TFieldType dataType, int size, int index)
    : DisplayLabel(fieldName),
      store_(&store),
      dataSet_(&store.fieldsDataSet()),
      fieldName_(std::move(fieldName)),
      dataType_(dataType),
      size_(size),
      index_(index) {}

TField::~TField() = default;

bool TField::IsNull() const {
    return store_->fieldCell(index_).isClear();
}

// Null reaches `f` as well, so callers that have not ruled it out must test for it. A fixed-size
// value is a temporary that ends with the call: `f` must return its result by value, never a
// reference into its argument. Both calls must also give the same return type.
template <typename F>
decltype(auto) TField::withValue(F&& f) const {
    const PackedCell c = store_->fieldCell(index_);
    if (c.type != varString && c.type != varArray) return f(c.fixed());
    return f(store_->fieldValue(index_));
}

// The shared static Null stands in for an empty variant, so the returned reference stays good
// after the call and callers need to test for Null alone.
const Variant& TField::Value() const {
    static const Variant null = Null();
    const Variant& v = store_->fieldValue(index_);
    return v.isEmpty() ? null : v;
}

Variant TField::OldValue() const {
    const Variant& v = store_->fieldOldValue(index_);
    return v.isEmpty() ? Null() : v;
}

namespace {

// A money field's value kept as the double it was stored as (finer than 1/10,000); a Currency
// is shown from its own digits, never through a double.
bool isDouble(const Variant& v) {
    return v.type() == varDouble || v.type() == varSingle;
}

// Fills the placeholders from left to right. A format with two of them, such as
// kValorInvalidoCampo, ends the loop before the limit is used.
std::string fieldMessage(const char* format, const std::string& value, const std::string& label,
                         const std::string& limit) {
    std::string text = format;
    std::size_t at = 0;
    for (const std::string* part : {&value, &label, &limit}) {
        at = text.find("%s", at);
        if (at == std::string::npos) break;
        text.replace(at, 2, *part);
        // Searching resumes after the inserted text, so a "%s" typed by the user as part of the
        // value is left alone and cannot take the label's place.
        at += part->size();
    }
    return text;
}

}  // namespace

// The base class is built first, while `value` and `limit` still hold their text; they are moved
// into the members afterwards. The format is kept as a bare pointer, so it must be a string that
// lasts as long as the exception, like the constants in the header.
EFieldValueError::EFieldValueError(const char* format, std::string value, const std::string& label,
                                   std::string limit)
    : EConvertError(fieldMessage(format, value, label, limit)),
      format_(format),
      value_(std::move(value)),
      limit_(std::move(limit)) {}

EFieldValueError::~EFieldValueError() = default;

// The parts are kept apart for this: the message is composed again with another label, while value
// and limit stay as they were.
EFieldValueError EFieldValueError::namedBy(const std::string& label) const {
    return EFieldValueError(format_, value_, label, limit_);
}

// NUMBER(10,2) gives 8. Callers take any negative result to mean that the column adds no limit.
int TField::wholeDigits() const {
    // Past the 14 whole digits every Currency holds, the column sets no limit of its own.
    if (dataType_ != ftBCD || Precision <= 0 || Precision - size_ > 14) return -1;
    return Precision - size_;
}

// The limit quoted is the column's largest amount. With Precision 5 and Size 2 the first loop
// makes 99999, the second scales it to Currency's four decimals as 9999900, and the mask
// "#,##0.00" shows 999.99.
EFieldValueError TField::tooLarge(const std::string& shown) const {
    const int whole = wholeDigits();
    if (whole < 0)
        return EFieldValueError(kValorGrandeCampo, shown, label(),
                                FormatCurr("#,##0.0000", Currency::fromRaw(INT64_MAX)));
    std::int64_t largest = 0;
    for (int i = 0; i < whole + size_; ++i) largest = largest * 10 + 9;
    for (int i = size_; i < 4; ++i) largest *= 10;
    const std::string mask = "#,##0" + (size_ > 0 ? "." + std::string(size_, '0') : "");
    return EFieldValueError(kValorGrandeCampo, shown, label(),
                            FormatCurr(mask, Currency::fromRaw(largest)));
}

// Checks the whole digits alone, not the decimals. With three whole digits the bound is 1000 in
// raw units, 10000000: 999.99 passes, 1000 and -1000 are refused.
Currency TField::checkedMoney(Currency value, const std::string* typed) const {
    const int whole = wholeDigits();
    if (whole < 0) return value;
    // At the 14 digits wholeDigits allows, the bound reaches 10^18, which still fits in 64 bits.
    std::int64_t bound = Currency::Scale;
    for (int i = 0; i < whole; ++i) bound *= 10;
    if (value.raw() >= bound || value.raw() <= -bound)
        throw tooLarge(typed ? *typed : CurrToStr(value));
    return value;
}

// Works on the decimal text without passing through a double. Surplus decimals are refused, not
// rounded: 12.345 is turned down by a column with two. Without a declared limit, Currency's own
// four decimals apply.
Currency TField::typedMoney(const std::string& text) const {
    detail::Decimal d;
    if (!detail::parseScientific(text, d, FormatSettings.DecimalSeparator))
        throw EFieldValueError(kValorInvalidoCampo, text, label());
    const int decimals = wholeDigits() >= 0 ? size_ : 4;
    if (detail::fractionLength(d) > decimals)
        throw EFieldValueError(kValorDecimaisCampo, text, label(), std::to_string(decimals));
    std::int64_t raw = 0;
    if (!detail::toScaled(d, 4, raw)) throw tooLarge(text);
    return checkedMoney(Currency::fromRaw(raw), &text);
}

// Yields either Null or a value ready to store. An empty text becomes Null in text and blob
// fields, so the two cannot be told apart once written.
Variant TField::convert(const Variant& value) const {
    if (VarIsClear(value)) return Null();
    // A value of the type the field stores goes in as it is: converting would make it again.
    switch (dataType_) {
        case ftString:
        case ftMemo:
        case ftBlob:
            if (VarIsStr(value)) return value.textView().empty() ? Null() : value;
            break;
        case ftLargeint:
        case ftSmallint:
        case ftInteger:
        case ftWord:
            if (value.type() == varInt64) return value;
            break;
        case ftBCD:
        case ftCurrency:
            if (value.type() == varCurrency) {
                // Being already a Currency spares the conversion, not the range check.
                checkedMoney(value.AsCurrency());
                return value;
            }
            break;
        // ftDate and ftTime are left out on purpose: their values must go on to the switch below,
        // which cuts off the part they do not keep.
        case ftDateTime:
            if (value.type() == varDate) return value;
            break;
        default:
            break;
    }
    try {
        switch (dataType_) {
            case ftString:
            case ftMemo: {
                std::string s = value.AsString();
                if (s.empty()) return Null();
                return Variant(std::move(s));
            }
            case ftBlob: {
                std::string s = value.AsString();
                if (s.empty()) return Null();
                return Variant(std::move(s));
            }
            case ftSmallint:
            case ftInteger:
            case ftWord:
            case ftLargeint: {
                if (VarIsStr(value)) {
                    std::string s = Trim(value.AsString());
                    if (s.empty()) return Null();
                    return Variant(static_cast<long long>(StrToInt64(s)));
                }
                // Money rounds from its exact amount; a double out of range raises.
                return Variant(static_cast<long long>(value.AsInt64()));
            }
            case ftBoolean:
                return Variant(value.AsBoolean());
            case ftFloat:
                if (VarIsStr(value) && Trim(value.AsString()).empty()) return Null();
                return Variant(value.AsFloat());
            case ftBCD:
            case ftCurrency: {
                if (VarIsStr(value)) {
                    const std::string text = Trim(value.AsString());
                    if (text.empty()) return Null();
                    return Variant(typedMoney(text));
                }
                // Amounts that arrive as numbers are held to the whole digits only; the limit on
                // decimals applies to typed text.
                return Variant(checkedMoney(value.AsCurrency()));
            }
            case ftDate:
            case ftTime:
            case ftDateTime: {
                if (VarIsStr(value) && Trim(value.AsString()).empty()) return Null();
                TDateTime t = value.AsDateTime();
                if (dataType_ == ftDate) t = t.datePart();
                if (dataType_ == ftTime) t = t.timePart();
                return Variant(t);
            }
            // A field of unknown type takes the value unchanged.
            case ftUnknown:
                break;
        }
    } catch (const EFieldValueError&) {
        // EFieldValueError is itself an EConvertError, so it has to be caught first; otherwise the
        // handler below would replace a "too large" or "too many decimals" message with the
        // general one.
        throw;
    } catch (const EVariantError&) {
        throw EFieldValueError(kValorInvalidoCampo, VarToStr(value), label());
    } catch (const EConvertError&) {
        throw EFieldValueError(kValorInvalidoCampo, VarToStr(value), label());
    }
    return value;
}

// Conversion finishes before the store is called, so a refused value leaves the record untouched.
void TField::SetValue(const Variant& value) {
    if (ReadOnly) throw EDatabaseError("Field '" + fieldName_ + "' cannot be modified");
    store_->setFieldValue(*this, convert(value));
}

std::string TField::AsString() const {
    const PackedCell c = store_->fieldCell(index_);
    if (c.isClear()) return {};
    // A text is shown as it is stored whatever the field's type, as Variant::AsString gives it.
    if (c.type == varString && dataType_ != ftDate && dataType_ != ftTime &&
        dataType_ != ftDateTime && dataType_ != ftFloat && dataType_ != ftBCD &&
        dataType_ != ftCurrency && dataType_ != ftBoolean)
        return std::string(c.text);
    // Text held in a date, number or boolean field comes this way too, to be converted and shown
    // in the field's own format.
    return withValue([this](const Variant& v) { return shownText(v); });
}

// The field's type picks the format, not the variant's, except where money or a default case holds
// a floating value.
std::string TField::shownText(const Variant& v) const {
    switch (dataType_) {
        case ftDate:
            return DateToStr(v.AsDateTime());
        case ftTime:
            return FormatDateTime("hh:nn:ss", v.AsDateTime());
        case ftDateTime: {
            TDateTime t = v.AsDateTime();
            // An exact midnight is shown without its time, so it reads the same as a plain date.
            if (t.msOfDay() == 0) return DateToStr(t);
            return DateToStr(t) + " " + FormatDateTime("hh:nn:ss", t);
        }
        case ftFloat:
            return FloatToStr(v.AsFloat());
        case ftBCD:
            if (isDouble(v)) return FloatToStr(v.AsFloat());  // finer than 1/10,000 as stored
            [[fallthrough]];
        case ftCurrency:
            return CurrToStr(v.AsCurrency());
        case ftBoolean:
            return v.AsBoolean() ? "True" : "False";
        default:
            if (VarIsFloat(v)) return FloatToStr(v.AsFloat());
            return v.AsString();
    }
}

int TField::AsInteger() const {
    const PackedCell c = store_->fieldCell(index_);
    if (c.isClear()) return 0;
    if (c.type == varString) return StrToInt(Trim(c.text));
    return withValue([](const Variant& v) {
        if (VarIsStr(v)) return StrToInt(Trim(v.textView()));
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        if (VarIsFloat(v)) return static_cast<int>(std::llround(v.AsFloat()));
        if (v.type() == varCurrency) return static_cast<int>(v.AsCurrency().round());
        return v.AsInteger();
    });
}

std::int64_t TField::AsLargeInt() const {
    const PackedCell c = store_->fieldCell(index_);
    if (c.isClear()) return 0;
    if (c.type == varString) return StrToInt64(Trim(c.text));
    return withValue([](const Variant& v) { return v.AsInt64(); });
}

// Null reads as zero here, and likewise as a zero amount, a default TDateTime or false in the
// three readers below; use IsNull to tell the difference.
double TField::AsFloat() const {
    return withValue([](const Variant& v) { return VarIsClear(v) ? 0.0 : v.AsFloat(); });
}

Currency TField::AsCurrency() const {
    return withValue([](const Variant& v) { return VarIsClear(v) ? Currency() : v.AsCurrency(); });
}

TDateTime TField::AsDateTime() const {
    return withValue([](const Variant& v) { return VarIsClear(v) ? TDateTime() : v.AsDateTime(); });
}

bool TField::AsBoolean() const {
    return withValue([](const Variant& v) { return VarIsClear(v) ? false : v.AsBoolean(); });
}

void TField::SetAsString(const std::string& value) {
    SetValue(Variant(value));
}
void TField::SetAsInteger(int value) {
    SetValue(Variant(value));
}
void TField::SetAsLargeInt(std::int64_t value) {
    // std::int64_t is `long` on some platforms, so the cast fixes which integer type the Variant
    // is made from.
    SetValue(Variant(static_cast<long long>(value)));
}
void TField::SetAsFloat(double value) {
    SetValue(Variant(value));
}
void TField::SetAsCurrency(Currency value) {
    SetValue(Variant(value));
}
void TField::SetAsDateTime(TDateTime value) {
    SetValue(Variant(value));
}
void TField::SetAsBoolean(bool value) {
    SetValue(Variant(value));
}

std::string TField::Text() const {
    if (OnGetText) {
        // The handler starts from the AsString text and may change it or leave it. The false tells
        // it that the text is not for display; DisplayText passes true.
        std::string text = AsString();
        OnGetText(const_cast<TField&>(*this), text, false);
        return text;
    }
    return AsString();
}

// OnGetText takes precedence over DisplayFormat, which in turn comes before AsString. Null skips
// the format, so it shows as "" and not as a formatted zero.
std::string TField::DisplayText() const {
    if (OnGetText) {
        std::string text = AsString();
        OnGetText(const_cast<TField&>(*this), text, true);
        return text;
    }
    if (!DisplayFormat.empty() && !IsNull()) {
        switch (dataType_) {
            case ftFloat:
                return FormatFloat(DisplayFormat, AsFloat());
            case ftBCD:
                // A double here can be finer than four decimals, and going through Currency would
                // lose those digits.
                if (isDouble(Value())) return FormatFloat(DisplayFormat, AsFloat());
                [[fallthrough]];
            case ftCurrency:
                return FormatCurr(DisplayFormat, AsCurrency());
            case ftDate:
            case ftTime:
            case ftDateTime:
                return FormatDateTime(DisplayFormat, AsDateTime());
            default:
                break;
        }
    }
    return AsString();
}

// With a handler assigned nothing is stored here; the handler must write the field itself.
void TField::SetText(const std::string& text) {
    if (OnSetText)
        OnSetText(*this, text);
    else
        SetAsString(text);
}

bool TField::Modified() const {
    return store_->fieldModified(index_);
}

// The file is read whole, as bytes, before the field is touched. An empty file leaves a text or
// blob field Null.
void TField::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFOpenError("Cannot open file \"" + path + "\"");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    SetValue(Variant(bytes.str()));
}

void TField::SaveToFile(const std::string& path) const {
    OutputFileOptions options;
    options.stagedSuffix = ".parcial-campo";
    OutputFile out(path, options);
    // Null is written as an empty file, which LoadFromFile turns back into Null for text and blob
    // fields.
    out.write(Value().isNull() ? std::string() : Value().AsString());
    out.finish();
    out.publish();
}

}  // namespace zv
