#pragma once
// Contract objects: instances of a described remotable class. Each element holds its value and,
// when optional, a specified flag that any assignment sets; the serializer writes an optional
// element only while that flag is set. Objects, dateTime and decimal holders and the items of an
// array of a class belong to the object that holds them, so freeing the outermost object of a
// request or a reply frees the whole tree.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/rtl/variant.h"
#include "platform/soap/type_model.h"
#include "platform/soap/xml_document.h"
#include "platform/soap/xs_types.h"

namespace zv {

class TRemotable;

// The value of an array-typed element: a sequence of items of the array type's element type.
// Items of a class type are owned; an emptied slot stays in place and is skipped when freeing.
class RemotableArray {
  public:
    RemotableArray() = default;
    explicit RemotableArray(const ArrayType& type);
    ~RemotableArray();
    RemotableArray(RemotableArray&&) noexcept;
    RemotableArray& operator=(RemotableArray&&) noexcept;
    RemotableArray(const RemotableArray&) = delete;
    RemotableArray& operator=(const RemotableArray&) = delete;

    // Null for an array never typed (an element left unassigned).
    const ArrayType* type() const { return type_; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    void addObject(std::unique_ptr<TRemotable> item);
    void addString(std::string item);
    void addInteger(std::int32_t item);
    void addEnum(int ordinal);
    void addEnum(std::string_view wireName);
    void addVariant(Variant item);

    TRemotable* object(std::size_t i) const;
    // Takes the item out, leaving its slot empty.
    std::unique_ptr<TRemotable> releaseObject(std::size_t i);
    const std::string& string(std::size_t i) const;
    std::int32_t integer(std::size_t i) const;
    int enumOrdinal(std::size_t i) const;
    const std::string& enumName(std::size_t i) const;
    const Variant& variant(std::size_t i) const;

    // Frees every owned item (each slot emptied before its item is freed), then empties the array.
    void clear();

  private:
    struct EnumItem {
        int ordinal;
    };
    using Item =
        std::variant<std::unique_ptr<TRemotable>, std::string, std::int32_t, EnumItem, Variant>;

    const FieldType& elementType(TypeKind expected) const;
    const Item& at(std::size_t i) const;

    const ArrayType* type_ = nullptr;
    std::vector<Item> items_;
};

class TRemotable {
  public:
    explicit TRemotable(std::shared_ptr<const RemotableClass> cls);
    virtual ~TRemotable();
    TRemotable(const TRemotable&) = delete;
    TRemotable& operator=(const TRemotable&) = delete;

    const RemotableClass& remotableClass() const { return *cls_; }
    const std::shared_ptr<const RemotableClass>& classPtr() const { return cls_; }

    // Element access by name; an unknown name or a value of another kind throws ESOAPError.
    // Every setter stores the value and, for an optional element, sets its specified flag,
    // whatever the value.
    void setString(std::string_view element, std::string value);
    void setInteger(std::string_view element, std::int32_t value);
    void setInt64(std::string_view element, std::int64_t value);
    void setSmallint(std::string_view element, std::int16_t value);
    void setByte(std::string_view element, std::uint8_t value);
    void setBoolean(std::string_view element, bool value);
    void setDouble(std::string_view element, double value);
    void setVariant(std::string_view element, Variant value);
    void setBase64(std::string_view element, std::string bytes);
    // Range-checked; an unknown member name throws EConvertError.
    void setEnum(std::string_view element, int ordinal);
    void setEnum(std::string_view element, std::string_view wireName);
    // The holder takes the new object and hands back the one it held (freed if discarded).
    std::unique_ptr<TRemotable> setObject(std::string_view element,
                                          std::unique_ptr<TRemotable> value);
    std::unique_ptr<TXSDateTime> setDateTime(std::string_view element,
                                             std::unique_ptr<TXSDateTime> value);
    std::unique_ptr<TXSDecimal> setDecimal(std::string_view element,
                                           std::unique_ptr<TXSDecimal> value);
    // An untyped empty array stands for "no items"; a typed one must be of the element's type.
    RemotableArray setArray(std::string_view element, RemotableArray value);
    // Shares the document: the contract holds a reference and frees nothing of it.
    void setXmlDocument(std::string_view element, std::shared_ptr<IXMLDocument> value);

    const std::string& getString(std::string_view element) const;
    std::int32_t getInteger(std::string_view element) const;
    std::int64_t getInt64(std::string_view element) const;
    std::int16_t getSmallint(std::string_view element) const;
    std::uint8_t getByte(std::string_view element) const;
    bool getBoolean(std::string_view element) const;
    double getDouble(std::string_view element) const;
    const Variant& getVariant(std::string_view element) const;
    const std::string& getBase64(std::string_view element) const;
    int getEnumOrdinal(std::string_view element) const;
    const std::string& getEnumName(std::string_view element) const;
    TRemotable* object(std::string_view element) const;
    TXSDateTime* dateTime(std::string_view element) const;
    TXSDecimal* decimal(std::string_view element) const;
    const std::shared_ptr<IXMLDocument>& xmlDocument(std::string_view element) const;
    RemotableArray& array(std::string_view element);
    const RemotableArray& array(std::string_view element) const;

    // The serializer's stored test: the specified flag of an optional element, true otherwise.
    bool IsStored(std::string_view element) const;
    bool IsStored(std::size_t index) const;

  private:
    struct EnumValue {
        int ordinal = 0;
    };
    using Value = std::variant<std::string, std::int32_t, std::int64_t, std::int16_t, std::uint8_t,
                               bool, double, Variant, EnumValue, std::unique_ptr<TXSDateTime>,
                               std::unique_ptr<TXSDecimal>, std::unique_ptr<TRemotable>,
                               RemotableArray, std::shared_ptr<IXMLDocument>>;
    struct Slot {
        Value value;
        bool specified = false;
    };

    std::size_t slotIndex(std::string_view element, TypeKind kind) const;
    Slot& assign(std::string_view element, TypeKind kind);

    std::shared_ptr<const RemotableClass> cls_;
    std::vector<Slot> slots_;
};

// A new, empty object of `cls`.
std::unique_ptr<TRemotable> makeRemotable(std::shared_ptr<const RemotableClass> cls);

}  // namespace zv
