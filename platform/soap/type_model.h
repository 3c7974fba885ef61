#pragma once
// Descriptions of the XML types that travel in SOAP messages: enumerations, array types and
// remotable (data-contract) classes with their elements. A service area builds them once at load;
// the registries and every contract object share them read-only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace zv {

// Misuse of the contract model: an unknown element, a value of the wrong kind, a wrong class.
class ESOAPError : public Exception {
  public:
    using Exception::Exception;
    ~ESOAPError() override;
};

// A value as an error message quotes it: in double quotes, cut after its first 40 characters
// (a reply may hold megabytes), with the full length in bytes where it was cut.
std::string quotedExcerpt(std::string_view value);

enum class TypeKind {
    String,    // xsd:string, UTF-8 text
    Integer,   // xsd:int
    Int64,     // xsd:long
    Smallint,  // xsd:short
    Byte,      // xsd:unsignedByte
    Boolean,
    Double,
    DateTime,  // an owned TXSDateTime
    Decimal,   // an owned TXSDecimal
    Base64,    // bytes sent as base64 text
    Variant,   // xsd:anyType
    Enumeration,
    Array,
    Class,        // an owned TRemotable
    XmlDocument,  // a counted reference to an IXMLDocument, not owned
};

const char* typeKindName(TypeKind kind);

class XSTypeInfo;
class EnumType;
class ArrayType;
class RemotableClass;

// The type of an element, an array item or a parameter: a kind plus, for enumerations, arrays and
// classes, the described type.
struct FieldType {
    TypeKind kind = TypeKind::String;
    const XSTypeInfo* info = nullptr;

    const EnumType* enumType() const;
    const ArrayType* arrayType() const;
    const RemotableClass* classType() const;
    // "string", "Integer", ... or the described type's name.
    std::string displayName() const;
    friend bool operator==(const FieldType&, const FieldType&) = default;
};

// Element flags as the serializer reads them.
inline constexpr int efOptional = 1;  // minOccurs 0: written only once assigned
inline constexpr int efUnbounded = 2;
inline constexpr int efNillable = 4;  // may travel as xsi:nil="true"
inline constexpr int efUnqualified = 8;
inline constexpr int efReference = 128;

struct FieldInfo {
    std::string name;
    FieldType type;
    int flags = 0;

    bool optional() const { return (flags & efOptional) != 0; }
    bool nillable() const { return (flags & efNillable) != 0; }
};

class XSTypeInfo {
  public:
    XSTypeInfo(TypeKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    virtual ~XSTypeInfo();
    XSTypeInfo(const XSTypeInfo&) = delete;
    XSTypeInfo& operator=(const XSTypeInfo&) = delete;

    TypeKind kind() const { return kind_; }
    const std::string& name() const { return name_; }

  private:
    TypeKind kind_;
    std::string name_;
};

// A closed list of members numbered from 0; on the wire a value is its member's name.
class EnumType : public XSTypeInfo {
  public:
    EnumType(std::string name, std::vector<std::string> members);
    ~EnumType() override;

    const std::vector<std::string>& members() const { return members_; }
    int count() const { return static_cast<int>(members_.size()); }
    // Throws EConvertError for an ordinal outside the list.
    const std::string& wireName(int ordinal) const;
    // Exact, case-sensitive match; an unknown name throws EConvertError, never a default.
    int ordinalOf(std::string_view wireName) const;
    bool contains(std::string_view wireName) const;

  private:
    std::vector<std::string> members_;
};

// An ordered sequence of one element type.
class ArrayType : public XSTypeInfo {
  public:
    ArrayType(std::string name, FieldType element);
    ~ArrayType() override;

    const FieldType& element() const { return element_; }
    void setElement(FieldType element) { element_ = element; }

  private:
    FieldType element_;
};

// A data-contract class: its elements in declaration order, after those of its base.
class RemotableClass : public XSTypeInfo {
  public:
    explicit RemotableClass(std::string name, const RemotableClass* parent = nullptr);
    ~RemotableClass() override;

    const RemotableClass* parent() const { return parent_; }
    void setParent(const RemotableClass* parent);
    // Declared by this class alone.
    const std::vector<FieldInfo>& ownFields() const { return fields_; }
    void addField(FieldInfo field);

    // Base fields first, then this class's, as they go on the wire.
    std::size_t fieldCount() const;
    const FieldInfo& field(std::size_t index) const;
    // Index in the full list, or -1.
    int indexOf(std::string_view name) const;
    // Index of the first own field in the full list.
    std::size_t firstOwnIndex() const;

    bool inheritsFrom(const RemotableClass& other) const;

  private:
    const RemotableClass* parent_;
    std::vector<FieldInfo> fields_;
};

}  // namespace zv
