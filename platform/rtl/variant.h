#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace zv {

// Type codes as the original toolkit numbers them.
enum TVarType : std::uint16_t {
    varEmpty = 0x0000,
    varNull = 0x0001,
    varSmallint = 0x0002,
    varInteger = 0x0003,
    varSingle = 0x0004,
    varDouble = 0x0005,
    varCurrency = 0x0006,
    varDate = 0x0007,
    varBoolean = 0x000B,
    varShortInt = 0x0010,
    varByte = 0x0011,
    varWord = 0x0012,
    varLongWord = 0x0013,
    varInt64 = 0x0014,
    varString = 0x0100,
    varArray = 0x2000,
};

// A dynamically typed value: empty (unassigned), null, an integer kind, double, Currency,
// date-time, UTF-8 string, Boolean, or an array of variants.
class Variant {
  public:
    Variant() = default;
    Variant(bool v);
    Variant(int v);
    Variant(unsigned v);
    Variant(long v);
    Variant(unsigned long v);
    Variant(long long v);
    Variant(unsigned long long v);
    Variant(double v);
    Variant(Currency v);
    Variant(TDateTime v);
    Variant(std::string v);
    Variant(std::string_view v);
    Variant(const char* v);

    Variant(const Variant& other) noexcept
        : type_(other.type_), short_(other.short_), p_(other.p_) {
        if (shared()) retain();
    }
    Variant(Variant&& other) noexcept : type_(other.type_), short_(other.short_), p_(other.p_) {
        other.forget();
    }
    Variant& operator=(const Variant& other) noexcept;
    Variant& operator=(Variant&& other) noexcept {
        if (this == &other) return *this;
        if (shared()) release();
        type_ = other.type_;
        short_ = other.short_;
        p_ = other.p_;
        other.forget();
        return *this;
    }
    ~Variant() {
        if (shared()) release();
    }

    // An integer with an explicit kind (varSmallint, varByte, varWord, ...).
    static Variant ofKind(std::int64_t v, TVarType kind);
    // A value of a fixed-size kind (the integer kinds, Boolean, double, Currency, date) as its 64
    // bits, and the value back from them bit for bit: what a spool writes and reads again.
    static bool fixedSize(TVarType kind);
    std::int64_t bits() const;
    static Variant fromBits(TVarType kind, std::int64_t bits);
    static Variant array(std::vector<Variant> items);
    static Variant null();

    TVarType type() const { return type_; }
    bool isNull() const { return type_ == varNull; }
    bool isEmpty() const { return type_ == varEmpty; }
    bool isArray() const { return type_ == varArray; }

    // Conversions follow the original: numbers and strings convert both ways (strings read with
    // the process format settings), Boolean is -1/0 and "True"/"False", Empty is 0 / "" / false.
    // Null, an array, or text that is not a number throws EVariantError (VarToStr reads Null as
    // "").
    std::int64_t AsInt64() const;
    int AsInteger() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    std::string AsString() const;
    bool AsBoolean() const;
    // A string value's text without a copy, valid while the variant lives; empty for the others.
    std::string_view textView() const { return type_ == varString ? text() : std::string_view(); }

    std::size_t arraySize() const;
    const Variant& operator[](std::size_t i) const;

    // Same type family and value; Null equals only Null.
    friend bool operator==(const Variant& a, const Variant& b);

  private:
    // A long text or an array lives on the heap, shared by the copies of a variant and never
    // changed once made; every other value, short texts included, lives in the variant itself.
    struct Text;
    struct Items;
    static constexpr std::size_t kShortText = 16;
    static constexpr std::uint8_t kLongText = 0xFF;

    bool shared() const {
        return (type_ == varString && short_ == kLongText) || (type_ == varArray && p_.items);
    }
    void retain() const noexcept;
    void release() noexcept;
    // A moved-from variant keeps its type: an empty text, an empty array, the same number.
    void forget() noexcept {
        if (type_ == varString && short_ == kLongText) short_ = 0;
        if (type_ == varArray) p_.items = nullptr;
    }
    void setText(std::string_view s);
    std::string_view text() const;

    TVarType type_ = varEmpty;
    std::uint8_t short_ = 0;  // varString: the length of a short text, or kLongText
    union Payload {
        std::int64_t i;  // integer kinds, Boolean, Currency raw, date-time ms
        double d;
        Text* text;
        Items* items;
        char chars[kShortText];
    } p_{};
};

Variant Null();
Variant Unassigned();
Variant VarArrayOf(std::vector<Variant> items);

TVarType VarType(const Variant& v);
bool VarIsNull(const Variant& v);
bool VarIsEmpty(const Variant& v);
// Null or Empty.
bool VarIsClear(const Variant& v);
bool VarIsArray(const Variant& v);
bool VarIsOrdinal(const Variant& v);
// The whole-number kinds; Boolean is not one of them.
bool isIntegerKind(TVarType kind);
bool VarIsFloat(const Variant& v);
bool VarIsNumeric(const Variant& v);
bool VarIsStr(const Variant& v);
// "" for Null and Empty.
std::string VarToStr(const Variant& v);
std::string VarToStrDef(const Variant& v, const std::string& def);
TDateTime VarToDateTime(const Variant& v);

}  // namespace zv
