#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/db/field_store.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"

namespace zv {

class TDataSet;

// The messages of a value that does not fit its field: the value, then the field's label, then
// the limit it passes, each in place of a "%s".
inline constexpr const char* kValorInvalidoCampo = "'%s' não é um valor válido para o campo '%s'";
inline constexpr const char* kValorGrandeCampo =
    "'%s' é grande demais para o campo '%s' (máximo %s)";
inline constexpr const char* kValorDecimaisCampo =
    "'%s' tem mais casas decimais do que o campo '%s' guarda (%s)";

// A value a field refuses, saying why in one of the messages above. A control that has a label
// of its own names the field by it (namedBy).
class EFieldValueError : public EConvertError {
  public:
    EFieldValueError(const char* format, std::string value, const std::string& label,
                     std::string limit = {});
    ~EFieldValueError() override;
    EFieldValueError namedBy(const std::string& label) const;

  private:
    const char* format_;
    std::string value_;
    std::string limit_;
};

enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftLargeint,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBlob,
    ftMemo,
};

const char* fieldTypeName(TFieldType type);
bool isIntegerFieldType(TFieldType type);
bool isBlobFieldType(TFieldType type);

// One column of a dataset, reading and writing the dataset's current record (or its edit buffer
// while the dataset is in edit or insert state).
class TField {
  public:
    TField(FieldStore& store, std::string fieldName, TFieldType dataType, int size, int index);
    virtual ~TField();
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TDataSet& DataSet() const { return *dataSet_; }
    const std::string& FieldName() const { return fieldName_; }
    TFieldType DataType() const { return dataType_; }
    int Size() const { return size_; }
    int Index() const { return index_; }
    int FieldNo() const { return index_ + 1; }

    bool IsNull() const;
    bool IsBlob() const { return isBlobFieldType(dataType_); }
    // The stored value in the field's own type (Null when empty); valid until the row changes.
    const Variant& Value() const;
    // The value where the record holds it, no variant made; its text is valid until the row
    // changes.
    PackedCell cell() const { return store_->fieldCell(index_); }
    // The value as it was read from the database (or last applied); Null for an inserted record.
    Variant OldValue() const;
    // Converted to the field's type; raises EConvertError when the value does not fit it.
    void SetValue(const Variant& value);
    void Clear() { SetValue(Null()); }

    // Dates and date-times are shown in the short date format (date-times with the time when it
    // is not midnight); numbers with the process's decimal separator; Null as "".
    std::string AsString() const;
    int AsInteger() const;
    std::int64_t AsLargeInt() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    Variant AsVariant() const { return Value(); }

    void SetAsString(const std::string& value);
    void SetAsInteger(int value);
    void SetAsLargeInt(std::int64_t value);
    void SetAsFloat(double value);
    void SetAsCurrency(Currency value);
    void SetAsDateTime(TDateTime value);
    void SetAsBoolean(bool value);
    void SetAsVariant(const Variant& value) { SetValue(value); }

    // The text shown by controls: OnGetText when assigned, else AsString.
    std::string Text() const;
    std::string DisplayText() const;
    // The text typed into a control: OnSetText when assigned, else SetAsString.
    void SetText(const std::string& text);

    // Blob fields: the field was written since the record was read.
    bool Modified() const;
    void LoadFromFile(const std::string& path);
    // Through the output file: owner-only, whole or absent, never over an existing file.
    void SaveToFile(const std::string& path) const;

    std::string DisplayLabel;
    // A declared NUMBER(p,s) money field: p, its digits in all (Size is s, its decimals); 0 when
    // the field has no declared precision.
    int Precision = 0;
    std::string DisplayFormat;
    std::string EditMask;
    int DisplayWidth = 0;
    bool Visible = true;
    bool ReadOnly = false;
    bool Required = false;

    std::function<void(TField&)> OnChange;
    // Sees the new value through Value(); raising refuses it and the old value stays.
    std::function<void(TField&)> OnValidate;
    std::function<void(TField&, std::string& text, bool displayText)> OnGetText;
    std::function<void(TField&, const std::string& text)> OnSetText;

    // Set by the dataset when it reopens with this field.
    void setLayout(int size, int index) {
        size_ = size;
        index_ = index;
    }

  private:
    Variant convert(const Variant& value) const;
    // Money within the declared NUMBER(p,s), and typed text with no more decimals than it keeps;
    // a refusal quotes the text typed, else the amount.
    Currency checkedMoney(Currency value, const std::string* typed = nullptr) const;
    Currency typedMoney(const std::string& text) const;
    // The whole digits a declared money column keeps (p - s); -1 when Currency's own range is
    // the limit.
    int wholeDigits() const;
    EFieldValueError tooLarge(const std::string& shown) const;
    const std::string& label() const { return DisplayLabel.empty() ? fieldName_ : DisplayLabel; }
    // AsString of a value that is not null.
    std::string shownText(const Variant& v) const;
    // Calls `f` with the value: a fixed-size one made on the spot from where it lies, any other
    // the stored variant.
    template <typename F>
    decltype(auto) withValue(F&& f) const;

    FieldStore* store_;
    TDataSet* dataSet_;
    std::string fieldName_;
    TFieldType dataType_;
    int size_;
    int index_;
};

}  // namespace zv
