#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/field.h"
#include "platform/rtl/variant.h"

namespace zv {

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

// A named value bound to a statement. Its DataType may be set before the value; a value is then
// converted to that type when it is bound.
class TParam {
  public:
    TParam() = default;
    TParam(std::string name, TFieldType dataType = ftUnknown, TParamType paramType = ptInput);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TFieldType DataType() const { return dataType_; }
    void SetDataType(TFieldType type) { dataType_ = type; }
    TParamType ParamType() const { return paramType_; }
    void SetParamType(TParamType type) { paramType_ = type; }

    bool IsNull() const { return VarIsClear(value_); }
    // A value was assigned since the parameter was created or cleared.
    bool Bound() const { return bound_; }
    const Variant& Value() const { return value_; }
    void SetValue(const Variant& value);
    void Clear();

    std::string AsString() const { return VarToStr(value_); }
    int AsInteger() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;

    // Each setter also sets DataType, as the original does.
    void SetAsString(const std::string& value);
    void SetAsInteger(int value);
    void SetAsSmallInt(int value);
    void SetAsLargeInt(std::int64_t value);
    void SetAsFloat(double value);
    void SetAsCurrency(Currency value);
    void SetAsDateTime(TDateTime value);
    void SetAsDate(TDateTime value);
    void SetAsBoolean(bool value);
    void SetAsBlob(const std::string& bytes);
    void SetAsMemo(const std::string& text);

    // The value as it is sent: converted to DataType when one is set.
    Variant boundValue() const;

  private:
    std::string name_;
    TFieldType dataType_ = ftUnknown;
    TParamType paramType_ = ptInput;
    Variant value_ = Null();
    bool bound_ = false;
};

// The parameters of a statement, in the order of their first occurrence. Names compare
// case-insensitively; a name used twice in a text is one parameter.
class TParams {
  public:
    TParams() = default;
    TParams(const TParams& other);
    TParams& operator=(const TParams& other);

    int Count() const { return static_cast<int>(items_.size()); }
    TParam& Items(int i);
    const TParam& Items(int i) const;
    TParam& operator[](int i) { return Items(i); }
    const TParam& operator[](int i) const { return Items(i); }

    TParam* FindParam(const std::string& name);
    const TParam* FindParam(const std::string& name) const;
    // Raises EDatabaseError "Parameter 'X' not found" for an unknown name.
    TParam& ParamByName(const std::string& name);
    const TParam& ParamByName(const std::string& name) const;
    TParam& CreateParam(TFieldType dataType, const std::string& name, TParamType paramType);
    void Clear() { items_.clear(); }
    // Copies the values of same-named parameters of `source`.
    void AssignValues(const TParams& source);

  private:
    std::vector<std::unique_ptr<TParam>> items_;
};

// Result of reading a statement's parameter markers.
struct ParsedSql {
    // The text with each ":name" replaced by "?N" (N the 1-based index into `names`) and each
    // "::" by a literal ":"; quoted text is left as it is.
    std::string text;
    std::vector<std::string> names;
};

// ":name" marks a parameter (letters, digits, '_', '$', '#'; or a double-quoted name); "::" is a
// literal colon; colons inside '...' or "..." are text.
ParsedSql parseSqlParams(const std::string& sql);

}  // namespace zv
