#pragma once
#include "base/Fields.h"
#include "base/Json.h"

// Typed values to and from JSON, through their field tables.
//
// Writing: a record becomes an object with every field, nulls included; an enumeration its name; a date its ISO text.
// Reading: names match exactly; a missing field keeps its value and an unknown one is ignored; null empties a
// nullable and resets anything else; integers and reals convert either way; an enumeration reads from a name or a
// number; an empty text empties a nullable that cannot hold it. Map keys may be texts, numbers, enumerations or ids.

/// A value that does not fit its type. Its kind is `Format`; the message names the field.
class JsonError : public Error {
public:
    JsonError(const std::string& message, const Json& where);
    uint32_t Origin() const { return _origin; }

private:
    uint32_t _origin;
};

/// Reads values into objects. Content derives from it to resolve references, which plain JSON leaves untouched.
class JsonReader {
public:
    virtual ~JsonReader() = default;
    void Read(const TypeInfo& type, void* value, const Json& json);

protected:
    /// For the kinds Reference and Bindings.
    virtual void ReadLink(const TypeInfo& type, void* value, const Json& json);
    /// A member that it leaves as it is, whatever the document says.
    virtual bool PassesOver(const FieldInfo&) const { return false; }

private:
    void ReadChecked(const TypeInfo& type, void* value, const Json& json);
    void ReadRecord(const TypeInfo& type, void* value, const Json& json);
    void ReadList(const TypeInfo& type, void* value, const Json& json);
    void ReadMap(const TypeInfo& type, void* value, const Json& json);
    void ReadNullable(const TypeInfo& type, void* value, const Json& json);
};

/// References and scene events are left out.
Json ToJson(const TypeInfo& type, const void* value);

template <class T> Json ToJson(const T& value) {
    return ToJson(TypeOf<T>(), &value);
}

/// Appends the text of `ToJson(type, value)` without building it, which saves most of the work for large records.
void AppendJsonText(std::string& out, const TypeInfo& type, const void* value);

template <class T> void AppendJsonText(std::string& out, const T& value) {
    AppendJsonText(out, TypeOf<T>(), &value);
}

/// Fills an existing value; what `json` does not mention stays.
template <class T> void ReadJson(const Json& json, T& value) {
    JsonReader().Read(TypeOf<T>(), &value, json);
}

template <class T> T FromJson(const Json& json) {
    T value{};
    ReadJson(json, value);
    return value;
}

/// Copies a value; of a record, only the described fields.
void CopyValue(const TypeInfo& type, void* to, const void* from);
