/*
 * Mirrors a described object as a tree of editable values: a SerializeObject holds a
 * SerializeValue for each listed field, and a value caches a scalar or owns the model of a nested
 * object, list or map. UpdateValue moves data between the caches and the real object, in the
 * direction that its argument names; editing a cache changes nothing in the object until a write
 * back. Nodes find their data by address, starting from the owner's current reference, so whatever
 * moves or replaces an object must be followed by Repoint. Scalar and list writes end in
 * MemberSetValue, which reports changes to the callback.
 */
#include "devtools/inspector/SerializeModel.h"

#include "base/Fields.h"
#include "base/JsonMapping.h"
#include "base/Log.h"

#include <algorithm>

using Kind = TypeInfo::Kind;
using Datatype = eSerializeDatatype;

namespace {

/// What a model of a plain value lists: the value itself, under this name.
const FieldInfo SelfField{.name = "value", .memberName = "value"};

constexpr const char* NotSerializedMarker = "NonSerialized";
constexpr const char* HiddenMarker = "HideInInspector";

bool IsInt32(const TypeInfo& type) {
    return type.kind == Kind::Integer && type.size == 4 && type.isSigned;
}
bool IsTimeSpan(const TypeInfo& type) {
    return type.kind == Kind::Value && *type.id == typeid(TimeSpan);
}

/// The kinds that have a datatype of their own, so that a model of such a value lists the value itself.
bool HasOwnDatatype(const TypeInfo& type) {
    switch (type.kind) {
    case Kind::Bool:
    case Kind::Real:
    case Kind::Text:
    case Kind::Enum: return true;
    // Accepts unsigned one-byte numbers and signed wider ones, the integers for which Classify has
    // a scalar datatype. An unsigned 32-bit field fails here and there, and is modelled as an
    // OBJECT that lists no values.
    case Kind::Integer: return type.size == 1 ? !type.isSigned : type.isSigned && type.size != 1;
    case Kind::Value: return IsTimeSpan(type);
    default: return false;
    }
}

/// The value inside a nullable holder, or null when it holds none.
void* Inside(const TypeInfo& holderType, void* holder) {
    // A nullable acts as a container of at most one element, so index 0 is its value.
    return holderType.count(holder) > 0 ? holderType.at(holder, 0) : nullptr;
}

/// What an element or entry of a container is modelled as: a held object rather than its holder.
const TypeInfo& Unwrapped(const TypeInfo& type) {
    // Callers compare the address of the result with that of their argument to learn whether there
    // is a holder to look into. A holder of a record is unwrapped; a nullable int is left as it
    // is, since int has a datatype of its own.
    return type.kind == Kind::Nullable && !HasOwnDatatype(type.element()) ? type.element() : type;
}

/// A model of an element or entry, of a fresh instance when it holds nothing.
std::unique_ptr<SerializeObject> ModelOf(const TypeInfo& type, void* element, int depth) {
    const TypeInfo& shown = Unwrapped(type);
    void* object = &shown == &type ? element : Inside(type, element);
    // These models get no callback: a change inside a list element is reported by the value that
    // owns the list, when the write back reaches MemberSetValue.
    if (!object) return std::make_unique<SerializeObject>(shown, shown.MakeValue(), OnUpdateValues{}, depth);
    return std::make_unique<SerializeObject>(shown, object, OnUpdateValues{}, depth);
}

/// The enumerator's name, or the number for a value that has none.
std::string EnumText(const TypeInfo& type, int64_t value) {
    // Where two enumerators share a value, the first one listed gives the name.
    for (const TypeInfo::Enumerator& entry : type.enumerators)
        if (entry.value == value) return std::string(entry.name);
    return std::to_string(value);
}

// Text comes out as it is, without the quotes of its JSON form.
std::string AsText(const Json& json) {
    return json.IsText() ? json.AsText() : json.IsNull() ? "null" : json.ToString();
}

} // namespace

// ---- SerializeObject ----

SerializeObject::SerializeObject(const TypeInfo& type, void* reference, OnUpdateValues callback, int depth)
    : _onUpdateValues(std::move(callback)), mReference(reference), _typeName(type.fullName), _type(&type) {
    // Without an object the model makes one and keeps it in _owned. UpdateValue later takes an
    // owned instance as the sign that the member is still empty.
    if (!mReference) {
        _owned = type.MakeValue();
        mReference = _owned.get();
    }
    Build(depth);
}

// Shares an instance that the caller made, which keeps it alive until the model ends or Repoint
// moves the model to another object.
SerializeObject::SerializeObject(const TypeInfo& type, std::shared_ptr<void> instance, OnUpdateValues callback,
                                 int depth)
    : _onUpdateValues(std::move(callback)),
      mReference(instance.get()),
      _owned(std::move(instance)),
      _typeName(type.fullName),
      _type(&type) {
    Build(depth);
}

SerializeObject::~SerializeObject() = default;

void SerializeObject::Build(int depth) {
    // An empty holder gets a fresh instance to model, so a type that can hold itself would
    // otherwise nest without end. Beyond the limit the model stays without values, and _cut tells
    // that a record's fields were left out.
    if (depth > MaxModelDepth) {
        _cut = _type->kind == Kind::Record && !_type->fields.empty();
        return;
    }
    if (_type->kind == Kind::Record) {
        // The type's own fields first, then the inherited ones.
        std::vector<const FieldInfo*> fields;
        // Two passes keep the declared order within each group: an inherited a followed by own
        // fields b and c is listed as b, c, a.
        for (bool inherited : {false, true})
            for (const FieldInfo& field : _type->fields)
                if (field.inherited == inherited) fields.push_back(&field);
        for (const FieldInfo* field : fields) {
            const auto& markers = field->markers;
            if (std::ranges::find(markers, NotSerializedMarker) != markers.end() ||
                std::ranges::find(markers, HiddenMarker) != markers.end() ||
                field->memberName.ends_with("__BackingField"))
                continue;
            // This already descends into nested objects, because Classify builds their models from
            // the member's address; mReference has to be set by then.
            _serializeValues.push_back(std::make_unique<SerializeValue>(this, field, _onUpdateValues, depth));
        }
    } else if (HasOwnDatatype(*_type)) {
        // The type is passed separately because SelfField is shared by all plain values and cannot
        // tell it.
        _serializeValues.push_back(std::make_unique<SerializeValue>(this, &SelfField, *_type, _onUpdateValues, depth));
    }
    // Constructing a value classifies it but leaves its scalar or list caches unread; this step
    // fills them.
    UpdateValues(eSerializeUpdateType::ReferenceToSerialize);
}

void SerializeObject::UpdateValues(eSerializeUpdateType updateType) {
    // SetReferenceObject(nullptr) leaves a model in this state until it is given an object again.
    if (!mReference)
        throw Error(ErrorKind::InvalidOperation, "SerializeObject: reference type " + _typeName + " is null");
    for (const auto& value : _serializeValues) value->UpdateValue(updateType);
}

// Copies the other model's values into this one's object, member by member. Members pair up by
// index as far as the shorter list goes, so both models should be of one type: the copy treats the
// source as this side's member type. The other model's pending edits are written to its own object
// first, as the copy reads from there and not from its caches.
void SerializeObject::SetValues(SerializeObject* other) {
    if (!other) return;
    other->UpdateValues(eSerializeUpdateType::SerializeToReference);
    const size_t count = std::min(_serializeValues.size(), other->_serializeValues.size());
    for (size_t index = 0; index < count; ++index) {
        SerializeValue& mine = *_serializeValues[index];
        if (void* source = other->_serializeValues[index]->MemberAddress()) mine.MemberSetValue(source);
        // A member that now holds another object is followed, so that the model shows what it holds.
        mine.Repoint();
        mine.UpdateValue(eSerializeUpdateType::ReferenceToSerialize);
    }
}

// Moves the model to another object and writes the caches into it, so the new object takes the
// model's values and not the reverse. A null only detaches the model.
void SerializeObject::SetReferenceObject(void* reference) {
    if (!reference) {
        mReference = nullptr;
        return;
    }
    for (const auto& value : _serializeValues) value->targetObject = this;
    Repoint(reference);
    UpdateValues(eSerializeUpdateType::SerializeToReference);
}

// Follows an object to a new address without moving data between the caches and the object. The
// instance in _owned is released as soon as the address differs, so a caller must first copy what
// it needs from it.
void SerializeObject::Repoint(void* reference) {
    if (reference != mReference) {
        mReference = reference;
        _owned.reset();
    }
    for (const auto& value : _serializeValues) value->Repoint();
}

std::string SerializeObject::ToString() const {
    // A reference gives the name of its declared type, or "null" when it has no target; the target
    // itself is not serialised.
    if (_type->kind == Kind::Reference) {
        const Tracked* target = static_cast<const Handle*>(mReference)->Get();
        return target ? _type->name : "null";
    }
    return AsText(ToJson(*_type, mReference));
}

// ---- SerializeValue ----

SerializeValue::SerializeValue() = default;
SerializeValue::~SerializeValue() = default;

SerializeValue::SerializeValue(SerializeObject* target, const FieldInfo* member, OnUpdateValues callback, int depth)
    : SerializeValue(target, member, member->type(), std::move(callback), depth) {}

SerializeValue::SerializeValue(SerializeObject* target, const FieldInfo* member, const TypeInfo& memberType,
                               OnUpdateValues callback, int depth)
    : mOnUpdateValue(std::move(callback)),
      memberInfo(member),
      targetObject(target),
      systemType(&memberType),
      fieldName(member->memberName) {
    Classify(depth);
}

// Picks the datatype, and with it the cache that the value uses, from the declared type. A return
// ends a settled kind; a break leads to the OBJECT case at the end, which takes records, shared
// holders and nullables without a datatype of their own. A nullable text, for one, becomes an
// OBJECT whose nested model lists the text as "value".
void SerializeValue::Classify(int depth) {
    const TypeInfo& declared = *systemType;
    switch (declared.kind) {
    case Kind::Text: type = Datatype::STRING; return;
    case Kind::Enum: type = Datatype::INT; return;
    case Kind::Bool: type = Datatype::BOOLEAN; return;
    case Kind::Real: type = Datatype::FLOAT; return;
    case Kind::Integer:
        if (IsInt32(declared))
            type = Datatype::INT;
        else if (declared.size == 2 && declared.isSigned)
            type = Datatype::INT16;
        else if (declared.size == 8 && declared.isSigned)
            type = Datatype::INT64;
        else if (declared.size == 1 && !declared.isSigned)
            type = Datatype::BYTE;
        else
            break;
        return;
    case Kind::Value:
        if (!IsTimeSpan(declared)) break;
        type = Datatype::TIMESPAN;
        return;
    case Kind::Nullable: {
        const TypeInfo& inner = declared.element();
        // A shared holder is followed as an object even if it holds a plain number.
        if (declared.shared) break;
        if (IsInt32(inner))
            type = Datatype::NULLABLE_INT;
        else if (inner.kind == Kind::Real)
            type = inner.size == 4 ? Datatype::NULLABLE_FLOAT : Datatype::NULLABLE_DOUBLE;
        else if (inner.kind == Kind::Bool)
            type = Datatype::NULLABLE_BOOLEAN;
        else
            break;
        return;
    }
    case Kind::List:
        isArray = true;
        // The constructor of SerializeArray reads systemType and sets type on this value, so type
        // must not be set again after it.
        arrayValue = std::make_unique<SerializeArray>(nullptr, this, depth);
        return;
    case Kind::Map:
        isDictionary = true;
        dictionaryValue = std::make_unique<SerializeDictionary>(nullptr, this, depth);
        return;
    case Kind::Bindings: type = Datatype::DELEGATE; return;
    case Kind::Record:
    case Kind::Reference: break;
    }
    if (declared.kind == Kind::Nullable && declared.element().kind == Kind::Reference)
        throw Error(ErrorKind::NotSupported, "unknown serialize type " + declared.name);
    type = Datatype::OBJECT;
    BuildObject(depth);
}

// Makes the nested model over the member's object, or over a fresh instance that the model owns
// when there is no object to point at. A nested model that was there before is replaced, so
// pointers to it or to its values end here. Each level adds 1 to the depth, which Build checks
// against its limit.
void SerializeValue::BuildObject(int depth) {
    void* member = MemberAddress();
    const TypeInfo& declared = *systemType;
    if (declared.kind == Kind::Nullable) {
        const TypeInfo& inner = declared.element();
        void* held = member ? Inside(declared, member) : nullptr;
        objectValue = held ? std::make_unique<SerializeObject>(inner, held, mOnUpdateValue, depth + 1)
                           : std::make_unique<SerializeObject>(inner, inner.MakeValue(), mOnUpdateValue, depth + 1);
    } else {
        objectValue =
            member ? std::make_unique<SerializeObject>(declared, member, mOnUpdateValue, depth + 1)
                   : std::make_unique<SerializeObject>(declared, declared.MakeValue(), mOnUpdateValue, depth + 1);
    }
}

// Passes a changed address down the tree. Scalars need nothing, because MemberAddress works out
// their place at each call; nested models store an address and have to be told.
void SerializeValue::Repoint() {
    if (objectValue) {
        void* member = MemberAddress();
        void* nested = member && systemType->kind == Kind::Nullable ? Inside(*systemType, member) : member;
        // A member that is still empty keeps the instance that the model made for it.
        if (nested) objectValue->Repoint(nested);
    }
    if (arrayValue) arrayValue->Repoint();
    if (dictionaryValue) dictionaryValue->Repoint();
}

void* SerializeValue::MemberAddress() const {
    // Null when the value has no field, no owner, or an owner without an object. Callers take that
    // as nothing to read or write.
    if (!memberInfo || !targetObject || !targetObject->referenceObject()) return nullptr;
    return memberInfo->In(targetObject->referenceObject());
}

bool SerializeValue::HasMarker(std::string_view marker) const {
    return memberInfo && std::ranges::find(memberInfo->markers, marker) != memberInfo->markers.end();
}

// With the prefix "Viewer:", the marker "Viewer:StringViewer2|Low" gives "StringViewer2|Low"; the
// first match wins. The result is a view into the marker's text, not a copy.
std::optional<std::string_view> SerializeValue::MarkerAfter(std::string_view prefix) const {
    if (memberInfo)
        for (std::string_view marker : memberInfo->markers)
            if (marker.starts_with(prefix)) return marker.substr(prefix.size());
    return std::nullopt;
}

bool SerializeValue::IsGenericList(const TypeInfo& type) {
    return type.kind == Kind::List && !type.fixedSize;
}

bool SerializeValue::IsGenericDictionary(const TypeInfo& type) {
    return type.kind == Kind::Map;
}

bool SerializeValue::IsEnum() const {
    return systemType && systemType->kind == Kind::Enum;
}

Json SerializeValue::MemberGetValue() const {
    if (const void* member = MemberAddress()) return ToJson(*systemType, member);
    // Without a member to read, a nested model still answers from its own object.
    return objectValue ? ToJson(objectValue->type(), objectValue->referenceObject()) : Json();
}

std::string SerializeValue::MemberText() const {
    if (IsEnum()) {
        if (const void* member = MemberAddress()) return EnumText(*systemType, systemType->ReadInteger(member));
    }
    // The nested model's text is used even where the holder is empty, so what appears is the
    // instance made for it.
    if (type == Datatype::OBJECT && objectValue) return objectValue->ToString();
    return AsText(MemberGetValue());
}

// Reports changes to the callback. The argument points to an instance of the member's type; giving
// the member's own address means that it has been written already, and skips the copy. The JSON of
// the last report is kept for comparison: writing 5, 5 and then 6 reports twice. The first write
// has nothing to compare with, so it is reported even if it changes nothing.
void SerializeValue::MemberSetValue(const void* value) {
    void* member = MemberAddress();
    if (!member) return;
    if (member != value) CopyValue(*systemType, member, value);
    if (!mOnUpdateValue) return;
    Json now = MemberGetValue();
    if (pOldValue && *pOldValue == now) return;
    pOldValue = std::move(now);
    mOnUpdateValue(*this);
}

void SerializeValue::UpdateValue(eSerializeUpdateType updateType) {
    const bool reading = updateType == eSerializeUpdateType::ReferenceToSerialize;
    switch (type) {
    case Datatype::OBJECT:
        if (!objectValue) return;
        // On a write, the caches reach the model's instance here, so that the copy below carries
        // them.
        objectValue->UpdateValues(updateType);
        if (!reading && objectValue->OwnedInstance()) {
            // The member was empty: it receives the instance that the model made for it.
            void* member = MemberAddress();
            if (!member || systemType->kind != Kind::Nullable) return;
            // The order matters: the holder is given a value, the instance is copied into it, and
            // only then does SetReferenceObject release the instance. From there on the model
            // works on the held object, so these steps are not repeated for it.
            systemType->resize(member, 1);
            void* held = Inside(*systemType, member);
            CopyValue(objectValue->type(), held, objectValue->referenceObject());
            objectValue->SetReferenceObject(held);
            MemberSetValue(member);
        }
        return;
    case Datatype::DELEGATE: return;
    case Datatype::UNKNOWN:
    case Datatype::BOOLEAN_ARRAY:
    case Datatype::INT_ARRAY:
    case Datatype::STRING_ARRAY:
    case Datatype::FLOAT_ARRAY:
    case Datatype::OBJECT_ARRAY:
    case Datatype::ENUM_ARRAY:
    case Datatype::DELEGATE_ARRAY:
        if (isArray) arrayValue->UpdateValue(updateType);
        if (isDictionary) dictionaryValue->UpdateValue(updateType);
        return;
    default:
        if (!reading) return WriteScalar();
        // A scalar without a member keeps its cached value.
        if (const void* member = MemberAddress()) ReadScalar(member);
        return;
    }
}

void SerializeValue::ReadScalar(const void* member) {
    const TypeInfo& declared = *systemType;
    const auto held = [&]() -> const void* { return Inside(declared, const_cast<void*>(member)); };
    switch (type) {
    // Enumerations use this cache too, as numbers.
    case Datatype::INT: intValue = static_cast<int32_t>(declared.ReadInteger(member)); break;
    case Datatype::INT16: int16Value = static_cast<int16_t>(declared.ReadInteger(member)); break;
    case Datatype::INT64: int64Value = declared.ReadInteger(member); break;
    case Datatype::BYTE: byteValue = static_cast<uint8_t>(declared.ReadInteger(member)); break;
    case Datatype::STRING: stringValue = *static_cast<const std::string*>(member); break;
    case Datatype::BOOLEAN: boolValue = *static_cast<const bool*>(member); break;
    case Datatype::TIMESPAN: timeSpanValue = *static_cast<const TimeSpan*>(member); break;
    case Datatype::FLOAT:
        // FLOAT covers float and double members alike; the size tells which of them the address
        // holds.
        floatValue = declared.size == 4 ? *static_cast<const float*>(member)
                                        : static_cast<float>(*static_cast<const double*>(member));
        break;
    case Datatype::NULLABLE_INT:
        nullableIntValue = held() ? std::optional(*static_cast<const int32_t*>(held())) : std::nullopt;
        break;
    case Datatype::NULLABLE_FLOAT:
        nullableFloatValue = held() ? std::optional(*static_cast<const float*>(held())) : std::nullopt;
        break;
    case Datatype::NULLABLE_DOUBLE:
        nullableDoubleValue = held() ? std::optional(*static_cast<const double*>(held())) : std::nullopt;
        break;
    case Datatype::NULLABLE_BOOLEAN:
        nullableBoolValue = held() ? std::optional(*static_cast<const bool*>(held())) : std::nullopt;
        break;
    default: break;
    }
}

// Builds a whole value of the member's type from the cache and hands it to MemberSetValue, so that
// the copy and the report happen together there.
void SerializeValue::WriteScalar() {
    if (!MemberAddress()) return;
    const TypeInfo& declared = *systemType;
    const std::shared_ptr<void> value = declared.MakeValue();
    void* into = value.get();
    // For a nullable, sizes the holder to 0 or 1 and moves `into` to the place inside it, so that
    // the case can write through `into`. The result says whether there is anything to write.
    // `value` still points at the holder, which is what gets copied at the end.
    const auto fill = [&](bool present) {
        if (declared.kind != Kind::Nullable) return true;
        declared.resize(into, present ? 1 : 0);
        if (present) into = Inside(declared, into);
        return present;
    };
    switch (type) {
    case Datatype::INT: declared.WriteInteger(into, intValue); break;
    case Datatype::INT16: declared.WriteInteger(into, int16Value); break;
    case Datatype::INT64: declared.WriteInteger(into, int64Value); break;
    case Datatype::BYTE: declared.WriteInteger(into, byteValue); break;
    case Datatype::STRING: *static_cast<std::string*>(into) = stringValue; break;
    case Datatype::BOOLEAN: *static_cast<bool*>(into) = boolValue; break;
    case Datatype::TIMESPAN: *static_cast<TimeSpan*>(into) = timeSpanValue; break;
    case Datatype::FLOAT:
        if (declared.size == 4)
            *static_cast<float*>(into) = floatValue;
        else
            *static_cast<double*>(into) = floatValue;
        break;
    case Datatype::NULLABLE_INT:
        if (fill(nullableIntValue.has_value())) *static_cast<int32_t*>(into) = *nullableIntValue;
        break;
    case Datatype::NULLABLE_FLOAT:
        if (fill(nullableFloatValue.has_value())) *static_cast<float*>(into) = *nullableFloatValue;
        break;
    case Datatype::NULLABLE_DOUBLE:
        if (fill(nullableDoubleValue.has_value())) *static_cast<double*>(into) = *nullableDoubleValue;
        break;
    case Datatype::NULLABLE_BOOLEAN:
        if (fill(nullableBoolValue.has_value())) *static_cast<bool*>(into) = *nullableBoolValue;
        break;
    default: return;
    }
    MemberSetValue(value.get());
}

// Sets the value from JSON. Scalars go to the cache and from there through WriteScalar to the
// member, while objects and lists are read straight into the member and their models are then
// rebuilt from it.
void SerializeValue::SetValueNative(const Json& value) {
    // A value that is no number of the member's kind is logged and read as 0; the optional int is left empty.
    const auto integer = [&](auto& cache) {
        using Number = std::remove_reference_t<decltype(cache)>;
        try {
            const int64_t number = value.AsInt64();
            // 300 for a BYTE is out of range: it is logged, the cache becomes 0, and that 0 is
            // then written to the member.
            if (!std::in_range<Number>(number)) throw Error(ErrorKind::Overflow, "the number is out of range");
            cache = static_cast<Number>(number);
            return true;
        } catch (const Error& error) {
            Log::Warning("{}: {}", fieldName, error.what());
            cache = 0;
            return false;
        }
    };
    switch (type) {
    case Datatype::INT: integer(intValue); break;
    case Datatype::INT16: integer(int16Value); break;
    case Datatype::INT64: integer(int64Value); break;
    case Datatype::BYTE: integer(byteValue); break;
    case Datatype::NULLABLE_INT:
        // A null empties the member without a warning; a number that fails is logged and empties
        // it too.
        if (int32_t number = 0; !value.IsNull() && integer(number))
            nullableIntValue = number;
        else
            nullableIntValue.reset();
        break;
    case Datatype::FLOAT: floatValue = value.AsFloat(); break;
    case Datatype::NULLABLE_FLOAT:
        nullableFloatValue = value.IsNull() ? std::nullopt : std::optional(value.AsFloat());
        break;
    case Datatype::NULLABLE_DOUBLE:
        nullableDoubleValue = value.IsNull() ? std::nullopt : std::optional(value.AsDouble());
        break;
    case Datatype::BOOLEAN: boolValue = value.AsBool(); break;
    case Datatype::NULLABLE_BOOLEAN:
        nullableBoolValue = value.IsNull() ? std::nullopt : std::optional(value.AsBool());
        break;
    case Datatype::TIMESPAN: timeSpanValue = FromJson<TimeSpan>(value); break;
    case Datatype::STRING: stringValue = value.IsNull() ? "" : value.AsText(); break;
    case Datatype::OBJECT: {
        void* member = MemberAddress();
        if (!member) return;
        JsonReader().Read(*systemType, member, value);
        // Reading may have put another object into the member, so the old nested model cannot be
        // kept. The depth starts again from 0.
        BuildObject(0);
        return MemberSetValue(member);
    }
    default:
        if (isArray) arrayValue->SetValueNative(value);
        return;
    }
    WriteScalar();
}

// ---- SerializeArray ----

SerializeArray::SerializeArray(SerializeObject*, SerializeValue* owner, int depth) : mOwner(owner), _depth(depth) {
    // Only the element types tested below have typed caches; other lists become OBJECT_ARRAY, with
    // a model for each element. A list of 64-bit numbers is such a case, and each model lists its
    // number as "value".
    const TypeInfo& element = ElementType();
    // The marker is tested first, so that it wins even for a list of ints.
    if (owner->HasMarker(ListMarker))
        owner->type = Datatype::OBJECT_ARRAY; // NOLINT(bugprone-branch-clone): a marked list, whatever its element
    else if (IsInt32(element))
        owner->type = Datatype::INT_ARRAY;
    else if (element.kind == Kind::Bool)
        owner->type = Datatype::BOOLEAN_ARRAY;
    else if (element.kind == Kind::Text)
        owner->type = Datatype::STRING_ARRAY;
    else if (element.kind == Kind::Enum)
        owner->type = Datatype::ENUM_ARRAY;
    else if (element.kind == Kind::Real && element.size == 4)
        owner->type = Datatype::FLOAT_ARRAY;
    else
        owner->type = Datatype::OBJECT_ARRAY;
}

SerializeArray::~SerializeArray() = default;

const TypeInfo& SerializeArray::ElementType() const {
    return mOwner->systemType->element();
}

// Reads the list into the cache that fits the datatype, or writes that cache back. Without a
// member, a read empties the typed caches but leaves the element models in place, and a write does
// nothing.
void SerializeArray::UpdateValue(eSerializeUpdateType updateType) {
    const TypeInfo& list = *mOwner->systemType;
    const TypeInfo& element = ElementType();
    void* member = Member();
    const size_t count = member ? list.count(member) : 0;
    // The address is looked up at each use, because resizing can move the elements.
    const auto at = [&](size_t index) { return list.at(member, index); };

    if (updateType == eSerializeUpdateType::ReferenceToSerialize) {
        switch (mOwner->type) {
        case Datatype::BOOLEAN_ARRAY:
            boolValues.assign(count, false);
            for (size_t i = 0; i < count; ++i) boolValues[i] = *static_cast<const bool*>(at(i));
            return;
        case Datatype::INT_ARRAY:
        case Datatype::ENUM_ARRAY:
            intValues.assign(count, 0);
            for (size_t i = 0; i < count; ++i) intValues[i] = static_cast<int32_t>(element.ReadInteger(at(i)));
            return;
        case Datatype::STRING_ARRAY:
            stringValues.assign(count, {});
            for (size_t i = 0; i < count; ++i) stringValues[i] = *static_cast<const std::string*>(at(i));
            return;
        case Datatype::FLOAT_ARRAY:
            floatValues.assign(count, 0);
            for (size_t i = 0; i < count; ++i) floatValues[i] = *static_cast<const float*>(at(i));
            return;
        default:
            if (!member) {
                for (const auto& model : objectValues) model->UpdateValues(updateType);
                return;
            }
            return ReadObjects(member);
        }
    }

    if (!member) return;
    const auto resize = [&](size_t length) {
        // A list without a resize function keeps its length, and surplus values are dropped: 5
        // cached values for 3 places write the first 3.
        if (list.resize) list.resize(member, length);
        return std::min(length, list.count(member));
    };
    switch (mOwner->type) {
    case Datatype::BOOLEAN_ARRAY:
        for (size_t i = 0, n = resize(boolValues.size()); i < n; ++i) *static_cast<bool*>(at(i)) = boolValues[i];
        break;
    case Datatype::INT_ARRAY:
    case Datatype::ENUM_ARRAY:
        for (size_t i = 0, n = resize(intValues.size()); i < n; ++i) element.WriteInteger(at(i), intValues[i]);
        break;
    case Datatype::STRING_ARRAY:
        for (size_t i = 0, n = resize(stringValues.size()); i < n; ++i)
            *static_cast<std::string*>(at(i)) = stringValues[i];
        break;
    case Datatype::FLOAT_ARRAY:
        for (size_t i = 0, n = resize(floatValues.size()); i < n; ++i) *static_cast<float*>(at(i)) = floatValues[i];
        break;
    case Datatype::OBJECT_ARRAY: {
        // Growing the member moves its elements: the values go out first, and the models follow them to their places.
        const TypeInfo& shown = Unwrapped(element);
        std::vector<std::shared_ptr<void>> values;
        for (const auto& model : objectValues) {
            model->UpdateValues(updateType);
            values.push_back(shown.MakeValue());
            CopyValue(shown, values.back().get(), model->referenceObject());
        }
        const size_t n = resize(objectValues.size());
        for (size_t i = 0; i < n; ++i) {
            void* place = at(i);
            if (&shown != &element) {
                // An empty holder is given a value first, or there would be no place to copy to.
                if (element.count(place) == 0) element.resize(place, 1);
                place = Inside(element, place);
            }
            CopyValue(shown, place, values[i].get());
            objectValues[i]->Repoint(place);
        }
        break;
    }
    default: return;
    }
    // The elements have been written in place; passing the member's own address only checks for a
    // change and reports it.
    mOwner->MemberSetValue(member);
}

// Covers the elements that have both a model and a place in the list, and makes or drops no
// models. An empty holder is skipped, so its model keeps the instance it has.
void SerializeArray::Repoint() {
    void* member = Member();
    if (!member) return;
    const TypeInfo& list = *mOwner->systemType;
    const TypeInfo& element = ElementType();
    const bool held = &Unwrapped(element) != &element;
    for (size_t i = 0, n = std::min(objectValues.size(), list.count(member)); i < n; ++i)
        if (void* place = held ? Inside(element, list.at(member, i)) : list.at(member, i))
            objectValues[i]->Repoint(place);
}

void SerializeArray::ReadObjects(void* list) {
    const TypeInfo& listType = *mOwner->systemType;
    // The old models are destroyed and new ones made for the elements as they are now, so a
    // pointer to an element's model must not be kept across a read.
    objectValues.clear();
    const size_t count = listType.count(list);
    for (size_t i = 0; i < count; ++i) objectValues.push_back(ModelOf(ElementType(), listType.at(list, i), _depth + 1));
}

// Changes the caches alone; the member follows with the next write back. A negative size counts as
// 0.
void SerializeArray::Resize(int newSize) {
    const auto size = static_cast<size_t>(std::max(newSize, 0));
    switch (mOwner->type) {
    case Datatype::BOOLEAN_ARRAY: boolValues.resize(size, false); break;
    case Datatype::INT_ARRAY:
    case Datatype::ENUM_ARRAY: intValues.resize(size, 0); break;
    case Datatype::STRING_ARRAY: stringValues.resize(size); break;
    case Datatype::FLOAT_ARRAY: floatValues.resize(size, 0); break;
    default: {
        const TypeInfo& shown = Unwrapped(ElementType());
        // Growing leaves null entries at the end, and the loop gives each of them a model with an
        // instance of its own. The write back relies on there being no null entry.
        objectValues.resize(size);
        for (auto& model : objectValues)
            if (!model)
                model = std::make_unique<SerializeObject>(shown, shown.MakeValue(), OnUpdateValues{}, _depth + 1);
    }
    }
}

// Works on what the member holds, by way of JSON, and not on the caches: write pending edits back
// first, because SetValueNative reloads the caches from the member. Index 1 of [4, 5, 6] leaves
// [4, 6]; an index outside the list removes nothing.
void SerializeArray::RemoveAt(int index) {
    void* member = Member();
    if (!member) return;
    const Json all = ToJson(*mOwner->systemType, member);
    if (all.Size() == 0) return;
    Json kept = Json::Array();
    for (size_t i = 0; i < all.Size(); ++i)
        if (static_cast<int>(i) != index) kept.Add(all.At(i));
    SetValueNative(kept);
}

// Reads the JSON into the member and then refreshes the caches from it; a null empties the list.
// The callback runs in between, so it should read the member, as MemberText does, and not the
// caches.
void SerializeArray::SetValueNative(const Json& value) {
    void* member = Member();
    if (!member) return;
    if (value.IsNull())
        mOwner->systemType->resize(member, 0);
    else
        JsonReader().Read(*mOwner->systemType, member, value);
    mOwner->MemberSetValue(member);
    UpdateValue(eSerializeUpdateType::ReferenceToSerialize);
    if (mOwner->type == Datatype::OBJECT_ARRAY) ReadObjects(member);
}

// ---- SerializeDictionary ----

SerializeDictionary::SerializeDictionary(SerializeObject*, SerializeValue* owner, int depth)
    : mOwner(owner), _depth(depth) {}

SerializeDictionary::~SerializeDictionary() = default;

// Entries are matched by the JSON of their keys and not by position, because positions can shift
// when the map changes.
void SerializeDictionary::Repoint() {
    void* member = mOwner->MemberAddress();
    if (!member) return;
    const TypeInfo& map = *mOwner->systemType;
    const TypeInfo& element = map.element();
    const bool held = &Unwrapped(element) != &element;
    for (size_t i = 0, count = map.count(member); i < count; ++i) {
        const Json key = ToJson(map.key(), map.keyAt(member, i));
        for (Entry& entry : dictionary)
            if (entry.key == key)
                if (void* place = held ? Inside(element, map.at(member, i)) : map.at(member, i))
                    entry.model->Repoint(place);
    }
}

void SerializeDictionary::UpdateValue(eSerializeUpdateType updateType) {
    // There is no cache of the map to write: the model of a value that exists points into the map,
    // and writes there when it is updated itself.
    if (updateType == eSerializeUpdateType::SerializeToReference) return;
    void* member = mOwner->MemberAddress();
    if (!member) return;
    const TypeInfo& map = *mOwner->systemType;
    for (size_t i = 0, count = map.count(member); i < count; ++i) {
        Json key = ToJson(map.key(), map.keyAt(member, i));
        // A known key keeps its model, so a pointer to that model stays good across reads, unlike
        // with the elements of a list.
        if (std::ranges::any_of(dictionary, [&](const Entry& entry) { return entry.key == key; })) continue;
        dictionary.push_back({std::move(key), ModelOf(map.element(), map.at(member, i), _depth + 1)});
    }
}
