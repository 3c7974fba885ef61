/*
 * Holds the values of objects whose elements are described at run time by a RemotableClass, and
 * gives typed access to them by element name. The constructor lays out one slot per class field,
 * in the class's index order, holding the variant alternative its kind calls for. Setters pass
 * through slotIndex, which checks name and kind, and assign, which also marks optional elements;
 * getters use slotIndex alone. RemotableArray guards its items the same way through elementType.
 * Checks that can fail run before assign, so a refused value changes neither slot nor flag.
 */
#include "platform/soap/remotable.h"

namespace zv {

namespace {

// For an inherited field the message names the object's own class, not the ancestor that declares
// the field.
[[noreturn]] void wrongKind(const RemotableClass& cls, const FieldInfo& field, TypeKind asked) {
    throw ESOAPError("Elemento " + cls.name() + "." + field.name + " é do tipo " +
                     field.type.displayName() + ", não " + typeKindName(asked));
}

}  // namespace

// ---- RemotableArray

RemotableArray::RemotableArray(const ArrayType& type) : type_(&type) {}

// Goes through clear() so that each slot is emptied before its object dies, which the vector's own
// destructor would not do.
RemotableArray::~RemotableArray() {
    clear();
}

// The source keeps its type and ends with no items, so it can still be filled as an empty array of
// the same type.
RemotableArray::RemotableArray(RemotableArray&& other) noexcept
    : type_(other.type_), items_(std::move(other.items_)) {
    other.items_.clear();
}

RemotableArray& RemotableArray::operator=(RemotableArray&& other) noexcept {
    // Without this test a self-assignment would free the items in clear() before they could be
    // moved.
    if (this != &other) {
        clear();
        // The type travels with the items, since the element checks read it. The std::swap in
        // setArray relies on this.
        type_ = other.type_;
        items_ = std::move(other.items_);
        other.items_.clear();
    }
    return *this;
}

// The gate in front of the adds and typed reads: it proves that the items are of the expected
// kind, so the std::get that follows finds its alternative. The element type is returned for
// callers that also need its class or enumeration.
const FieldType& RemotableArray::elementType(TypeKind expected) const {
    if (!type_) throw ESOAPError("Array sem tipo");
    const FieldType& element = type_->element();
    if (element.kind != expected)
        throw ESOAPError("Os itens de " + type_->name() + " são do tipo " + element.displayName() +
                         ", não " + typeKindName(expected));
    return element;
}

const RemotableArray::Item& RemotableArray::at(std::size_t i) const {
    // The index is unsigned, so one comparison is enough: with 3 items 0 to 2 pass, while 3, or a
    // -1 turned into a huge number, throws.
    if (i >= items_.size())
        throw ESOAPError("Item " + std::to_string(i) + " fora do array " +
                         (type_ ? type_->name() : std::string()));
    return items_[i];
}

// A null item is accepted and takes up a position. Otherwise the item's class must be the element
// class or derive from it; a refused item is freed together with the argument.
void RemotableArray::addObject(std::unique_ptr<TRemotable> item) {
    const FieldType& element = elementType(TypeKind::Class);
    if (item && !item->remotableClass().inheritsFrom(*element.classType()))
        throw ESOAPError("Os itens de " + type_->name() + " são da classe " +
                         element.displayName() + ", não " + item->remotableClass().name());
    items_.emplace_back(std::move(item));
}

void RemotableArray::addString(std::string item) {
    // Called for its check alone; the result is not needed, and a mismatch throws before the array
    // grows.
    elementType(TypeKind::String);
    items_.emplace_back(std::move(item));
}

void RemotableArray::addInteger(std::int32_t item) {
    elementType(TypeKind::Integer);
    items_.emplace_back(item);
}

void RemotableArray::addEnum(int ordinal) {
    // wireName is called for its range check: a bad ordinal throws EConvertError here, before an
    // item is added.
    elementType(TypeKind::Enumeration).enumType()->wireName(ordinal);
    items_.emplace_back(EnumItem{ordinal});
}

void RemotableArray::addEnum(std::string_view wireName) {
    // The text is turned into its ordinal at once and is not kept; enumName looks it up again from
    // the type.
    int ordinal = elementType(TypeKind::Enumeration).enumType()->ordinalOf(wireName);
    items_.emplace_back(EnumItem{ordinal});
}

void RemotableArray::addVariant(Variant item) {
    elementType(TypeKind::Variant);
    items_.emplace_back(std::move(item));
}

// The pointer is borrowed and the array keeps ownership. It is null where a null was added or
// releaseObject has taken the item.
TRemotable* RemotableArray::object(std::size_t i) const {
    elementType(TypeKind::Class);
    return std::get<std::unique_ptr<TRemotable>>(at(i)).get();
}

std::unique_ptr<TRemotable> RemotableArray::releaseObject(std::size_t i) {
    elementType(TypeKind::Class);
    // Called for the range check, as operator[] below has none. Its const result could not be
    // moved from, hence the second access.
    at(i);
    // The slot stays with a null pointer, so size() and the positions of the other items do not
    // change; a second release of the same index gives null.
    return std::move(std::get<std::unique_ptr<TRemotable>>(items_[i]));
}

// The reference points into the item vector, so adding items or clearing the array may invalidate
// it.
const std::string& RemotableArray::string(std::size_t i) const {
    elementType(TypeKind::String);
    return std::get<std::string>(at(i));
}

std::int32_t RemotableArray::integer(std::size_t i) const {
    elementType(TypeKind::Integer);
    return std::get<std::int32_t>(at(i));
}

int RemotableArray::enumOrdinal(std::size_t i) const {
    elementType(TypeKind::Enumeration);
    return std::get<EnumItem>(at(i)).ordinal;
}

const std::string& RemotableArray::enumName(std::size_t i) const {
    // The index is checked inside enumOrdinal. The returned reference belongs to the enumeration
    // type, not to the array.
    return elementType(TypeKind::Enumeration).enumType()->wireName(enumOrdinal(i));
}

const Variant& RemotableArray::variant(std::size_t i) const {
    elementType(TypeKind::Variant);
    return std::get<Variant>(at(i));
}

// The type is kept, so the array can be filled again afterwards.
void RemotableArray::clear() {
    for (auto& item : items_) {
        if (auto* owned = std::get_if<std::unique_ptr<TRemotable>>(&item)) {
            // The pointer moves to a local first, so the slot is already null while the item's
            // destructor runs.
            std::unique_ptr<TRemotable> doomed = std::move(*owned);
            doomed.reset();
        }
    }
    items_.clear();
}

// ---- TRemotable

TRemotable::TRemotable(std::shared_ptr<const RemotableClass> cls) : cls_(std::move(cls)) {
    // Must come before the first use of cls_ in the lines below.
    if (!cls_) throw ESOAPError("Objeto remoto sem classe");
    // Slots are laid out here once and slot i belongs to field i of the class, inherited fields
    // first. The class and its ancestors must therefore have all their fields before an object is
    // made.
    slots_.reserve(cls_->fieldCount());
    for (std::size_t i = 0; i < cls_->fieldCount(); ++i) {
        const FieldType& type = cls_->field(i).type;
        Slot slot;
        // The alternative chosen here is the one the getters ask std::get for, so a new kind needs
        // a matching case, setter and getter.
        switch (type.kind) {
            case TypeKind::String:
            case TypeKind::Base64:
                // Strings and base64 share one alternative; the kind check in slotIndex is what
                // keeps them apart.
                slot.value = std::string();
                break;
            case TypeKind::Integer:
                slot.value = std::int32_t{0};
                break;
            case TypeKind::Int64:
                slot.value = std::int64_t{0};
                break;
            case TypeKind::Smallint:
                slot.value = std::int16_t{0};
                break;
            case TypeKind::Byte:
                slot.value = std::uint8_t{0};
                break;
            case TypeKind::Boolean:
                slot.value = false;
                break;
            case TypeKind::Double:
                slot.value = 0.0;
                break;
            case TypeKind::Variant:
                slot.value = Variant();
                break;
            case TypeKind::Enumeration:
                // Starts at ordinal 0, so an unassigned enumeration reads as its first member.
                slot.value = EnumValue{};
                break;
            case TypeKind::DateTime:
                slot.value = std::unique_ptr<TXSDateTime>();
                break;
            case TypeKind::Decimal:
                slot.value = std::unique_ptr<TXSDecimal>();
                break;
            case TypeKind::Class:
                // Nested objects start null and are not built here, so a class may have an element
                // of its own type without endless construction.
                slot.value = std::unique_ptr<TRemotable>();
                break;
            case TypeKind::XmlDocument:
                slot.value = std::shared_ptr<IXMLDocument>();
                break;
            case TypeKind::Array:
                // The array gets its type now, so items can be added through array() without a
                // prior setArray.
                slot.value =
                    type.arrayType() ? RemotableArray(*type.arrayType()) : RemotableArray();
                break;
        }
        slots_.push_back(std::move(slot));
    }
}

TRemotable::~TRemotable() {
    // Most derived level first; within a level the arrays of objects, then the single objects,
    // each in declaration order. A field is emptied before the object it held is freed.
    for (const RemotableClass* level = cls_.get(); level; level = level->parent()) {
        // The slots of one level are contiguous: with 2 inherited and 3 own fields, the derived
        // level covers slots 2 to 4, and its parent then covers 0 and 1.
        std::size_t first = level->firstOwnIndex();
        std::size_t count = level->ownFields().size();
        for (std::size_t i = first; i < first + count; ++i) {
            if (auto* arr = std::get_if<RemotableArray>(&slots_[i].value)) arr->clear();
        }
        for (std::size_t i = first; i < first + count; ++i) {
            Value& v = slots_[i].value;
            if (auto* obj = std::get_if<std::unique_ptr<TRemotable>>(&v)) {
                // The local dies at the end of this branch, when the slot is already null, so the
                // later destruction of slots_ finds nothing left to free here.
                auto doomed = std::move(*obj);
            } else if (auto* dt = std::get_if<std::unique_ptr<TXSDateTime>>(&v)) {
                auto doomed = std::move(*dt);
            } else if (auto* dec = std::get_if<std::unique_ptr<TXSDecimal>>(&v)) {
                auto doomed = std::move(*dec);
            }
        }
    }
}

// Turns a name into a slot index and checks the kind, so that callers can use std::get on the slot
// without a further test. Names match exactly, case included.
std::size_t TRemotable::slotIndex(std::string_view element, TypeKind kind) const {
    int index = cls_->indexOf(element);
    // Tested before the cast, which would turn -1 into a huge index.
    if (index < 0)
        throw ESOAPError("A classe " + cls_->name() + " não tem o elemento " +
                         quotedExcerpt(element));
    const FieldInfo& field = cls_->field(static_cast<std::size_t>(index));
    if (field.type.kind != kind) wrongKind(*cls_, field, kind);
    return static_cast<std::size_t>(index);
}

// Marks an optional element as specified before the caller writes the value, so checks on the
// value itself must be done before this call. Nothing here sets the flag back to false.
TRemotable::Slot& TRemotable::assign(std::string_view element, TypeKind kind) {
    std::size_t index = slotIndex(element, kind);
    Slot& slot = slots_[index];
    if (cls_->field(index).optional()) slot.specified = true;
    return slot;
}

void TRemotable::setString(std::string_view element, std::string value) {
    assign(element, TypeKind::String).value = std::move(value);
}

// The parameter's exact type selects the variant alternative, so it has to stay the same width as
// the one getInteger reads; the same holds for the other number setters.
void TRemotable::setInteger(std::string_view element, std::int32_t value) {
    assign(element, TypeKind::Integer).value = value;
}

void TRemotable::setInt64(std::string_view element, std::int64_t value) {
    assign(element, TypeKind::Int64).value = value;
}

void TRemotable::setSmallint(std::string_view element, std::int16_t value) {
    assign(element, TypeKind::Smallint).value = value;
}

void TRemotable::setByte(std::string_view element, std::uint8_t value) {
    assign(element, TypeKind::Byte).value = value;
}

void TRemotable::setBoolean(std::string_view element, bool value) {
    assign(element, TypeKind::Boolean).value = value;
}

void TRemotable::setDouble(std::string_view element, double value) {
    assign(element, TypeKind::Double).value = value;
}

void TRemotable::setVariant(std::string_view element, Variant value) {
    assign(element, TypeKind::Variant).value = std::move(value);
}

// The bytes are stored as given; no encoding takes place here.
void TRemotable::setBase64(std::string_view element, std::string bytes) {
    assign(element, TypeKind::Base64).value = std::move(bytes);
}

void TRemotable::setEnum(std::string_view element, int ordinal) {
    std::size_t index = slotIndex(element, TypeKind::Enumeration);
    // Called for its range check, ahead of assign, so a bad ordinal leaves both the old value and
    // the flag as they were.
    cls_->field(index).type.enumType()->wireName(ordinal);
    assign(element, TypeKind::Enumeration).value = EnumValue{ordinal};
}

void TRemotable::setEnum(std::string_view element, std::string_view wireName) {
    std::size_t index = slotIndex(element, TypeKind::Enumeration);
    // An unknown name throws here, before assign touches the slot.
    int ordinal = cls_->field(index).type.enumType()->ordinalOf(wireName);
    assign(element, TypeKind::Enumeration).value = EnumValue{ordinal};
}

// A null value empties the element, yet an optional one still counts as specified afterwards. The
// new object may be of a class derived from the declared one.
std::unique_ptr<TRemotable> TRemotable::setObject(std::string_view element,
                                                  std::unique_ptr<TRemotable> value) {
    std::size_t index = slotIndex(element, TypeKind::Class);
    const FieldInfo& field = cls_->field(index);
    if (value && !value->remotableClass().inheritsFrom(*field.type.classType()))
        throw ESOAPError("Elemento " + cls_->name() + "." + field.name + " é da classe " +
                         field.type.displayName() + ", não " + value->remotableClass().name());
    if (value.get() == this) throw ESOAPError("Um objeto não pode conter a si mesmo");
    auto& held = std::get<std::unique_ptr<TRemotable>>(assign(element, TypeKind::Class).value);
    // After the swap the parameter holds the former object, which the return moves out to the
    // caller.
    std::swap(held, value);
    return value;
}

// Needs no check beyond the kind, as the holder type is fixed. Null is accepted, and the former
// holder goes back to the caller.
std::unique_ptr<TXSDateTime> TRemotable::setDateTime(std::string_view element,
                                                     std::unique_ptr<TXSDateTime> value) {
    auto& held = std::get<std::unique_ptr<TXSDateTime>>(assign(element, TypeKind::DateTime).value);
    std::swap(held, value);
    return value;
}

std::unique_ptr<TXSDecimal> TRemotable::setDecimal(std::string_view element,
                                                   std::unique_ptr<TXSDecimal> value) {
    auto& held = std::get<std::unique_ptr<TXSDecimal>>(assign(element, TypeKind::Decimal).value);
    std::swap(held, value);
    return value;
}

void TRemotable::setXmlDocument(std::string_view element, std::shared_ptr<IXMLDocument> value) {
    assign(element, TypeKind::XmlDocument).value = std::move(value);
}

// Gives a reference to the held pointer, which is null until a document is set.
const std::shared_ptr<IXMLDocument>& TRemotable::xmlDocument(std::string_view element) const {
    return std::get<std::shared_ptr<IXMLDocument>>(
        slots_[slotIndex(element, TypeKind::XmlDocument)].value);
}

RemotableArray TRemotable::setArray(std::string_view element, RemotableArray value) {
    std::size_t index = slotIndex(element, TypeKind::Array);
    const FieldInfo& field = cls_->field(index);
    // Types are compared by address, so two array types with the same name are still different
    // types.
    if (value.type() && value.type() != field.type.arrayType())
        throw ESOAPError("Elemento " + cls_->name() + "." + field.name + " é do tipo " +
                         field.type.displayName() + ", não " + value.type()->name());
    // An untyped array cannot hold items, so nothing is lost in this replacement, and the element
    // keeps its type for later adds.
    if (!value.type()) value = RemotableArray(*field.type.arrayType());
    auto& held = std::get<RemotableArray>(assign(element, TypeKind::Array).value);
    std::swap(held, value);
    return value;
}

// An element not yet assigned reads as its initial value, here an empty string; IsStored tells
// whether an optional one was assigned.
const std::string& TRemotable::getString(std::string_view element) const {
    return std::get<std::string>(slots_[slotIndex(element, TypeKind::String)].value);
}

std::int32_t TRemotable::getInteger(std::string_view element) const {
    return std::get<std::int32_t>(slots_[slotIndex(element, TypeKind::Integer)].value);
}

std::int64_t TRemotable::getInt64(std::string_view element) const {
    return std::get<std::int64_t>(slots_[slotIndex(element, TypeKind::Int64)].value);
}

std::int16_t TRemotable::getSmallint(std::string_view element) const {
    return std::get<std::int16_t>(slots_[slotIndex(element, TypeKind::Smallint)].value);
}

std::uint8_t TRemotable::getByte(std::string_view element) const {
    return std::get<std::uint8_t>(slots_[slotIndex(element, TypeKind::Byte)].value);
}

bool TRemotable::getBoolean(std::string_view element) const {
    return std::get<bool>(slots_[slotIndex(element, TypeKind::Boolean)].value);
}

double TRemotable::getDouble(std::string_view element) const {
    return std::get<double>(slots_[slotIndex(element, TypeKind::Double)].value);
}

const Variant& TRemotable::getVariant(std::string_view element) const {
    return std::get<Variant>(slots_[slotIndex(element, TypeKind::Variant)].value);
}

const std::string& TRemotable::getBase64(std::string_view element) const {
    return std::get<std::string>(slots_[slotIndex(element, TypeKind::Base64)].value);
}

int TRemotable::getEnumOrdinal(std::string_view element) const {
    return std::get<EnumValue>(slots_[slotIndex(element, TypeKind::Enumeration)].value).ordinal;
}

// One lookup serves both the enumeration type and the slot, as field and slot share the index.
const std::string& TRemotable::getEnumName(std::string_view element) const {
    std::size_t index = slotIndex(element, TypeKind::Enumeration);
    return cls_->field(index).type.enumType()->wireName(
        std::get<EnumValue>(slots_[index].value).ordinal);
}

// A borrowed pointer, null until an object is set. Changes made through it do not touch this
// element's specified flag.
TRemotable* TRemotable::object(std::string_view element) const {
    return std::get<std::unique_ptr<TRemotable>>(slots_[slotIndex(element, TypeKind::Class)].value)
        .get();
}

TXSDateTime* TRemotable::dateTime(std::string_view element) const {
    return std::get<std::unique_ptr<TXSDateTime>>(
               slots_[slotIndex(element, TypeKind::DateTime)].value)
        .get();
}

TXSDecimal* TRemotable::decimal(std::string_view element) const {
    return std::get<std::unique_ptr<TXSDecimal>>(
               slots_[slotIndex(element, TypeKind::Decimal)].value)
        .get();
}

// Adding items through this reference does not mark an optional element as specified; setArray
// does.
RemotableArray& TRemotable::array(std::string_view element) {
    return std::get<RemotableArray>(slots_[slotIndex(element, TypeKind::Array)].value);
}

const RemotableArray& TRemotable::array(std::string_view element) const {
    return std::get<RemotableArray>(slots_[slotIndex(element, TypeKind::Array)].value);
}

// Looks the name up directly because slotIndex would demand a kind, which does not matter here.
bool TRemotable::IsStored(std::string_view element) const {
    int index = cls_->indexOf(element);
    if (index < 0)
        throw ESOAPError("A classe " + cls_->name() + " não tem o elemento " +
                         quotedExcerpt(element));
    return IsStored(static_cast<std::size_t>(index));
}

bool TRemotable::IsStored(std::size_t index) const {
    // field() throws for an index outside the class, so this line also guards the slot access
    // below.
    const FieldInfo& field = cls_->field(index);
    return field.optional() ? slots_[index].specified : true;
}

// A null class is refused by the constructor with ESOAPError.
std::unique_ptr<TRemotable> makeRemotable(std::shared_ptr<const RemotableClass> cls) {
    return std::make_unique<TRemotable>(std::move(cls));
}

}  // namespace zv
