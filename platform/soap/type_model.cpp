/*
 * Describes the types of contract values: enumerations, arrays and classes with inherited fields,
 * plus the text used for them in error messages. A FieldType pairs a kind with a pointer to its
 * description, and its accessors cast that pointer according to the kind. RemotableClass numbers
 * fields across the whole parent chain, ancestors first, and its lookups climb that chain, so the
 * chain must not loop.
 */
#include "platform/soap/type_model.h"

#include <algorithm>

#include "platform/rtl/utf8.h"
#include "platform/soap/xml_document.h"

namespace zv {

ESOAPError::~ESOAPError() = default;
XSTypeInfo::~XSTypeInfo() = default;
IXMLDocument::~IXMLDocument() = default;
EnumType::~EnumType() = default;
ArrayType::~ArrayType() = default;
RemotableClass::~RemotableClass() = default;

std::string quotedExcerpt(std::string_view value) {
    constexpr std::size_t kShown = 40;
    std::string_view head = utf8::substr(value, 0, kShown);
    // The excerpt is a prefix, so equal sizes mean nothing was cut. A 100-byte ASCII value is
    // shown as its first 40 characters, an ellipsis and "(100 bytes)".
    if (head.size() == value.size()) return "\"" + std::string(value) + "\"";
    return "\"" + std::string(head) + "…\" (" + std::to_string(value.size()) + " bytes)";
}

const char* typeKindName(TypeKind kind) {
    switch (kind) {
        case TypeKind::String:
            return "string";
        case TypeKind::Integer:
            return "Integer";
        case TypeKind::Int64:
            return "Int64";
        case TypeKind::Smallint:
            return "Smallint";
        case TypeKind::Byte:
            return "Byte";
        case TypeKind::Boolean:
            return "Boolean";
        case TypeKind::Double:
            return "Double";
        case TypeKind::DateTime:
            return "dateTime";
        case TypeKind::Decimal:
            return "decimal";
        case TypeKind::Base64:
            return "base64";
        case TypeKind::Variant:
            return "Variant";
        case TypeKind::Enumeration:
            return "enumeration";
        case TypeKind::Array:
            return "array";
        case TypeKind::Class:
            return "class";
        case TypeKind::XmlDocument:
            return "XMLDocument";
    }
    // Reached only by a value outside the listed kinds.
    return "?";
}

// The cast relies on the kind alone, so whoever fills a FieldType must pair each kind with a
// description of the matching type.
const EnumType* FieldType::enumType() const {
    return kind == TypeKind::Enumeration ? static_cast<const EnumType*>(info) : nullptr;
}

const ArrayType* FieldType::arrayType() const {
    return kind == TypeKind::Array ? static_cast<const ArrayType*>(info) : nullptr;
}

const RemotableClass* FieldType::classType() const {
    return kind == TypeKind::Class ? static_cast<const RemotableClass*>(info) : nullptr;
}

std::string FieldType::displayName() const {
    return info ? info->name() : std::string(typeKindName(kind));
}

EnumType::EnumType(std::string name, std::vector<std::string> members)
    : XSTypeInfo(TypeKind::Enumeration, std::move(name)), members_(std::move(members)) {}

const std::string& EnumType::wireName(int ordinal) const {
    // The negative test must come before the cast to an unsigned index below.
    if (ordinal < 0 || ordinal >= count())
        throw EConvertError("Ordinal " + std::to_string(ordinal) + " fora da enumeração " + name());
    return members_[static_cast<std::size_t>(ordinal)];
}

// Exact, case-sensitive match; if a name is repeated, the first position wins.
int EnumType::ordinalOf(std::string_view wireName) const {
    auto it = std::find(members_.begin(), members_.end(), wireName);
    if (it == members_.end())
        throw EConvertError("Valor " + quotedExcerpt(wireName) + " inválido para a enumeração " +
                            name());
    return static_cast<int>(it - members_.begin());
}

bool EnumType::contains(std::string_view wireName) const {
    return std::find(members_.begin(), members_.end(), wireName) != members_.end();
}

ArrayType::ArrayType(std::string name, FieldType element)
    : XSTypeInfo(TypeKind::Array, std::move(name)), element_(element) {}

RemotableClass::RemotableClass(std::string name, const RemotableClass* parent)
    : XSTypeInfo(TypeKind::Class, std::move(name)), parent_(parent) {}

void RemotableClass::setParent(const RemotableClass* parent) {
    // Climbs from the new parent and refuses a chain that leads back here, since fieldCount,
    // indexOf and inheritsFrom would not end on a loop. A null parent passes.
    for (auto* p = parent; p; p = p->parent())
        if (p == this) throw ESOAPError("A classe " + name() + " não pode derivar de si mesma");
    parent_ = parent;
}

void RemotableClass::addField(FieldInfo field) {
    // indexOf also searches the ancestors, so a field cannot reuse an inherited name known at this
    // point.
    if (indexOf(field.name) >= 0)
        throw ESOAPError("Elemento " + field.name + " repetido na classe " + name());
    fields_.push_back(std::move(field));
}

// Own fields are numbered after the inherited ones, so a change of parent, or a field added to it,
// shifts them.
std::size_t RemotableClass::firstOwnIndex() const {
    return parent_ ? parent_->fieldCount() : 0;
}

std::size_t RemotableClass::fieldCount() const {
    return firstOwnIndex() + fields_.size();
}

const FieldInfo& RemotableClass::field(std::size_t index) const {
    std::size_t first = firstOwnIndex();
    // With 2 inherited and 3 own fields, index 1 goes to the parent, 4 is the third own field and
    // 5 throws. The subtraction below cannot wrap, as smaller indexes return here.
    if (index < first) return parent_->field(index);
    if (index - first >= fields_.size())
        throw ESOAPError("Elemento " + std::to_string(index) + " fora da classe " + name());
    return fields_[index - first];
}

int RemotableClass::indexOf(std::string_view name) const {
    std::size_t first = firstOwnIndex();
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name) return static_cast<int>(first + i);
    // The parent's answer needs no offset, because inherited fields come first in the numbering.
    return parent_ ? parent_->indexOf(name) : -1;
}

// A class counts as inheriting from itself; classes are compared by address, not by name.
bool RemotableClass::inheritsFrom(const RemotableClass& other) const {
    for (auto* c = this; c; c = c->parent())
        if (c == &other) return true;
    return false;
}

}  // namespace zv
