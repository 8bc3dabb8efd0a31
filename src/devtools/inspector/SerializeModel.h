#pragma once
#include "base/DateTime.h"
#include "base/Enum.h"
#include "base/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FieldInfo;
struct TypeInfo;

// The runtime inspector's mirror of an object graph: one model object per inspected object, one model value per field,
// with typed caches that are read from the object and written back into it. Nothing of it is stored.

/// The kind of a model value.
enum class eSerializeDatatype { // NOLINT(readability-identifier-naming): the design's names
    INT = 0,
    NULLABLE_INT = 1,
    INT16 = 2,
    INT64 = 3,
    STRING = 4,
    FLOAT = 5,
    NULLABLE_FLOAT = 6,
    NULLABLE_DOUBLE = 7,
    BOOLEAN = 8,
    NULLABLE_BOOLEAN = 9,
    TIMESPAN = 10,
    BYTE = 11,
    OBJECT = 12,
    DELEGATE = 13,
    BOOLEAN_ARRAY = 14,
    INT_ARRAY = 15,
    STRING_ARRAY = 16,
    FLOAT_ARRAY = 17,
    OBJECT_ARRAY = 18,
    ENUM_ARRAY = 19,
    DELEGATE_ARRAY = 20,
    UNKNOWN = 21,
};
ENUM_NAMES(eSerializeDatatype, INT, NULLABLE_INT, INT16, INT64, STRING, FLOAT, NULLABLE_FLOAT, NULLABLE_DOUBLE, BOOLEAN,
           NULLABLE_BOOLEAN, TIMESPAN, BYTE, OBJECT, DELEGATE, BOOLEAN_ARRAY, INT_ARRAY, STRING_ARRAY, FLOAT_ARRAY,
           OBJECT_ARRAY, ENUM_ARRAY, DELEGATE_ARRAY, UNKNOWN)

// NOLINTNEXTLINE(readability-identifier-naming)
enum class eSerializeUpdateType { ReferenceToSerialize = 0, SerializeToReference = 1 };

/// A field marked so is a growable list rather than an array: it is modelled element by element, whatever it holds.
inline constexpr const char* ListMarker = "List";

class SerializeValue;
class SerializeArray;
class SerializeDictionary;

using OnUpdateValues = std::function<void(SerializeValue&)>;

/// The model of one object.
class SerializeObject {
public:
    /// With no `reference`, the model makes a default instance of `type` and shows that. `depth` bounds the expansion
    /// of types that contain themselves.
    SerializeObject(const TypeInfo& type, void* reference, OnUpdateValues callback, int depth = 0);
    /// A model that owns the instance it shows, as for an empty member.
    SerializeObject(const TypeInfo& type, std::shared_ptr<void> instance, OnUpdateValues callback, int depth = 0);
    ~SerializeObject();
    SerializeObject(const SerializeObject&) = delete;
    SerializeObject& operator=(const SerializeObject&) = delete;

    void UpdateValues(eSerializeUpdateType updateType);
    /// Copies the member values of another model of the same type into this model's object.
    void SetValues(SerializeObject* other);

    void* referenceObject() const { return mReference; }
    /// Points the model at another object of its type, and writes the cached values into it.
    void SetReferenceObject(void* reference);
    /// Follows the object to a new place, as when the container that holds it has grown, keeping every value and model.
    void Repoint(void* reference);
    /// The instance that the model made for an empty member; null when it shows someone else's object.
    const std::shared_ptr<void>& OwnedInstance() const { return _owned; }

    const OnUpdateValues& onUpdateValues() const { return _onUpdateValues; }
    void SetOnUpdateValues(OnUpdateValues callback) { _onUpdateValues = std::move(callback); }

    const std::vector<std::unique_ptr<SerializeValue>>& serializeValues() const { return _serializeValues; }
    const std::string& typeName() const { return _typeName; }
    const TypeInfo& type() const { return *_type; }
    /// Whether the expansion stopped here, so that the model lists no values although its type has fields.
    bool IsCut() const { return _cut; }
    /// The object as text.
    std::string ToString() const;

private:
    void Build(int depth);

    OnUpdateValues _onUpdateValues;
    void* mReference = nullptr;
    std::shared_ptr<void> _owned;
    std::vector<std::unique_ptr<SerializeValue>> _serializeValues;
    std::string _typeName;
    const TypeInfo* _type;
    bool _cut = false;
};

/// The model of one field, or of a whole object for the root of a view.
class SerializeValue {
public:
    /// Classifies the member and builds its caches. Throws when the member's type cannot be modelled.
    SerializeValue(SerializeObject* target, const FieldInfo* member, OnUpdateValues callback, int depth = 0);
    /// The same for a member whose type is given apart, as for the one value of a model of a plain value.
    SerializeValue(SerializeObject* target, const FieldInfo* member, const TypeInfo& memberType,
                   OnUpdateValues callback, int depth);
    /// A value with no member, whose caches are filled by hand.
    SerializeValue();
    ~SerializeValue();
    SerializeValue(const SerializeValue&) = delete;
    SerializeValue& operator=(const SerializeValue&) = delete;

    void UpdateValue(eSerializeUpdateType updateType);
    /// Points nested models at where the member's parts now are.
    void Repoint();
    /// The member's current value, as JSON.
    Json MemberGetValue() const;
    /// The member's current value, as text.
    std::string MemberText() const;
    /// Writes the member from a value of the member's own type, and reports a change.
    void MemberSetValue(const void* value);
    /// Writes the member from JSON through the cache of the value's kind.
    void SetValueNative(const Json& value);

    /// Where the member lives in the target's object; null without a member or target.
    void* MemberAddress() const;
    bool HasMember() const { return memberInfo != nullptr; }
    bool HasMarker(std::string_view marker) const;
    /// The first marker that starts with `prefix`, less the prefix.
    std::optional<std::string_view> MarkerAfter(std::string_view prefix) const;
    bool IsEnum() const;

    /// A list that can grow, as against a fixed array.
    static bool IsGenericList(const TypeInfo& type);
    static bool IsGenericDictionary(const TypeInfo& type);
    static bool IsEqual(const TypeInfo& a, const TypeInfo& b) { return &a == &b; }

    OnUpdateValues mOnUpdateValue;
    const FieldInfo* memberInfo = nullptr;
    bool isField = true;
    SerializeObject* targetObject = nullptr;
    eSerializeDatatype type = eSerializeDatatype::UNKNOWN;
    const TypeInfo* systemType = nullptr;
    std::string fieldName;

    int32_t intValue = 0;
    std::optional<int32_t> nullableIntValue;
    int16_t int16Value = 0;
    int64_t int64Value = 0;
    uint8_t byteValue = 0;
    std::string stringValue;
    float floatValue = 0;
    std::optional<float> nullableFloatValue;
    std::optional<double> nullableDoubleValue;
    TimeSpan timeSpanValue;
    std::unique_ptr<SerializeObject> objectValue;
    std::unique_ptr<SerializeArray> arrayValue;
    std::unique_ptr<SerializeDictionary> dictionaryValue;
    bool boolValue = true;
    std::optional<bool> nullableBoolValue;
    bool isArray = false;
    bool isDictionary = false;
    /// What was last passed to the change callback.
    std::optional<Json> pOldValue;

private:
    void ReadScalar(const void* member);
    void WriteScalar();
    void Classify(int depth);
    void BuildObject(int depth);
};

/// The collection part of an array or list value.
class SerializeArray {
public:
    SerializeArray(SerializeObject* target, SerializeValue* owner, int depth);
    ~SerializeArray();

    void UpdateValue(eSerializeUpdateType updateType);
    /// Resizes the live cache, keeping the leading elements. The member is only written at a write-back.
    void Resize(int newSize);
    /// Removes one element from the member.
    void RemoveAt(int index);
    /// Writes the member from JSON, then refreshes the cache from it.
    void SetValueNative(const Json& value);
    const TypeInfo& ElementType() const;
    void Repoint();

    std::vector<int32_t> intValues;
    std::vector<std::string> stringValues;
    std::vector<float> floatValues;
    std::vector<std::unique_ptr<SerializeObject>> objectValues;
    std::vector<bool> boolValues;
    SerializeValue* mOwner;

private:
    void ReadObjects(void* list);
    void* Member() const { return mOwner->MemberAddress(); }

    int _depth;
};

/// The part of a value whose member is a dictionary. It is read, never written back.
class SerializeDictionary {
public:
    struct Entry {
        Json key;
        std::unique_ptr<SerializeObject> model;
    };

    SerializeDictionary(SerializeObject* target, SerializeValue* owner, int depth);
    ~SerializeDictionary();
    void UpdateValue(eSerializeUpdateType updateType);
    void Repoint();

    /// In the order first read.
    std::vector<Entry> dictionary;
    SerializeValue* mOwner;

private:
    int _depth;
};

/// The largest depth to which a model expands nested objects.
inline constexpr int MaxModelDepth = 8;
