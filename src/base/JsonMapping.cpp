/*
 * Moves typed values to and from JSON by walking the `TypeInfo` that describes them.
 * `JsonReader::Read` wraps `ReadChecked`, which picks a reader by kind, and the readers for
 * records, lists, maps and nullables call `Read` again for what they hold. When one fails, `Read`
 * attaches the origin and `ReadAt` the names on the way out. `ToJson` and `AppendJsonText` write
 * the same form in two ways, so a change to one kind has to be made in both.
 */
#include "base/JsonMapping.h"

#include "base/DateTime.h"
#include "base/Format.h"

#include <algorithm>
#include <charconv>

using Kind = TypeInfo::Kind;

namespace {

// A list or map is a link when its elements are, at any nesting, so a record leaves out the whole
// field instead of writing an array of nulls.
bool IsLink(const TypeInfo& type) {
    if (type.kind == Kind::List || type.kind == Kind::Map) return IsLink(type.element());
    return type.kind == Kind::Reference || type.kind == Kind::Bindings;
}

int64_t EnumValue(const TypeInfo& type, const Json& json) {
    if (!json.IsText()) return json.AsInt64();
    const auto member = std::ranges::find(type.enumerators, json.AsText(), &TypeInfo::Enumerator::name);
    if (member != type.enumerators.end()) return member->value;
    // `EnumText` writes a value without an enumerator as digits, so a 7 written as "7" comes back
    // here.
    if (const auto number = TryParseInt64(json.AsText())) return *number;
    throw Error(ErrorKind::Argument, "'" + json.AsText() + "' is not a " + type.name);
}

Json EnumText(const TypeInfo& type, int64_t value) {
    const auto member = std::ranges::find(type.enumerators, value, &TypeInfo::Enumerator::value);
    return member != type.enumerators.end() ? std::string(member->name) : std::to_string(value);
}

/// Keys are always texts; one that stands for a number becomes that number.
Json KeyValue(const TypeInfo& type, const std::string& key) {
    // An enumeration stays a text, since `EnumValue` takes names and digits alike.
    const bool numeric = type.kind == Kind::Integer || type.kind == Kind::Real || type.kind == Kind::Bool;
    return numeric ? Json::Parse(key) : Json(key);
}

/// Puts the place of a failure in front of its message, as the reader comes back out.
template <class Read> void ReadAt(std::string_view place, Read read) {
    try {
        read();
    } catch (const JsonError& error) {
        // `JsonError` takes its origin from a `Json`, so an empty one carries it. The origin stays
        // that of the innermost failure while each level adds its name in front, as in "window:
        // size: ...".
        Json where;
        where.SetOrigin(error.Origin());
        throw JsonError(std::string(place) + ": " + error.what(), where);
    }
}

} // namespace

JsonError::JsonError(const std::string& message, const Json& where)
    : Error(ErrorKind::Format, message), _origin(where.Origin()) {}

void JsonReader::Read(const TypeInfo& type, void* value, const Json& json) {
    // A `JsonError` already has the origin of the deepest value that failed, so it passes
    // unchanged. Any other `Error` takes the origin of the value being read here.
    try {
        ReadChecked(type, value, json);
    } catch (const JsonError&) {
        throw;
    } catch (const Error& error) {
        throw JsonError(error.what(), json);
    }
}

void JsonReader::ReadLink(const TypeInfo&, void*, const Json&) {}

void JsonReader::ReadChecked(const TypeInfo& type, void* value, const Json& json) {
    // Links go first, so that a null also reaches `ReadLink` and a derived reader decides what it
    // means.
    if (type.kind == Kind::Reference || type.kind == Kind::Bindings) return ReadLink(type, value, json);
    // Null copies in a freshly made value, which lives until the copy is done. The readers below
    // are not called for a null.
    if (json.IsNull()) return CopyValue(type, value, type.MakeValue().get());

    switch (type.kind) {
    case Kind::Bool: *static_cast<bool*>(value) = json.AsBool(); break;
    case Kind::Integer: type.WriteInteger(value, json.AsInt64()); break;
    case Kind::Real:
        if (type.size == sizeof(float))
            *static_cast<float*>(value) = json.AsFloat();
        else
            *static_cast<double*>(value) = json.AsDouble();
        break;
    case Kind::Text: *static_cast<std::string*>(value) = json.AsText(); break;
    case Kind::Enum: type.WriteInteger(value, EnumValue(type, json)); break;
    case Kind::Value: type.fromJson(value, json); break;
    case Kind::Record: ReadRecord(type, value, json); break;
    case Kind::List: ReadList(type, value, json); break;
    case Kind::Map: ReadMap(type, value, json); break;
    case Kind::Nullable: ReadNullable(type, value, json); break;
    case Kind::Reference:
    case Kind::Bindings: break;
    }
}

void JsonReader::ReadRecord(const TypeInfo& type, void* value, const Json& json) {
    for (const auto& [name, member] : json.Members())
        if (const FieldInfo* field = type.FindField(name); field && !PassesOver(*field))
            ReadAt(name, [&] { Read(field->type(), field->In(value), member); });
}

void JsonReader::ReadList(const TypeInfo& type, void* value, const Json& json) {
    const std::vector<Json>& items = json.Items();
    if (!type.fixedSize) {
        // Emptied first, so that the elements start afresh: a record read over an old one would
        // keep each field that its new item leaves out.
        type.resize(value, 0);
        type.resize(value, items.size());
    } else if (items.size() != type.count(value)) {
        // A list of fixed size is read in place, so the counts must match, and its records keep
        // the fields that are not mentioned.
        throw JsonError(Format("expected {0} items, found {1}", type.count(value), items.size()), json);
    }
    const TypeInfo& element = type.element();
    for (size_t i = 0; i < items.size(); ++i) Read(element, type.at(value, i), items[i]);
}

void JsonReader::ReadMap(const TypeInfo& type, void* value, const Json& json) {
    type.resize(value, 0);
    // One key of the right type serves all members; `Read` overwrites it before each lookup.
    const std::shared_ptr<void> key = type.key().MakeValue();
    for (const auto& [name, member] : json.Members()) {
        Json written = KeyValue(type.key(), name);
        // The key's `Json` was made here and has no place in the document, so a bad key is
        // reported at its member's value.
        written.SetOrigin(member.Origin());
        Read(type.key(), key.get(), written);
        // Two names for one key, such as an enumerator's name and its number, land on the same
        // element, and the later is read over the earlier.
        ReadAt(name, [&] { Read(type.element(), type.findOrAdd(value, key.get()), member); });
    }
}

void JsonReader::ReadNullable(const TypeInfo& type, void* value, const Json& json) {
    // "" empties a nullable number but is a value of its own for a nullable text. Null was dealt
    // with in `ReadChecked`.
    const bool empty = json.IsText() && json.AsText().empty() && type.element().kind != Kind::Text;
    type.resize(value, empty ? 0 : 1);
    if (!empty) Read(type.element(), type.at(value, 0), json);
}

Json ToJson(const TypeInfo& type, const void* value) {
    const auto elementAt = [&](size_t index) {
        return ToJson(type.element(), type.at(const_cast<void*>(value), index));
    };
    switch (type.kind) {
    case Kind::Bool: return *static_cast<const bool*>(value);
    case Kind::Integer: return type.ReadInteger(value);
    case Kind::Real:
        return type.size == sizeof(float) ? Json(*static_cast<const float*>(value))
                                          : Json(*static_cast<const double*>(value));
    case Kind::Text: return *static_cast<const std::string*>(value);
    case Kind::Enum: return EnumText(type, type.ReadInteger(value));
    case Kind::Value: return type.toJson(value);
    case Kind::Nullable: return type.count(value) > 0 ? elementAt(0) : Json();
    case Kind::Record: {
        Json object = Json::Object();
        for (const FieldInfo& field : type.fields)
            if (!IsLink(field.type())) object.Members().emplace_back(field.name, ToJson(field.type(), field.In(value)));
        return object;
    }
    case Kind::List: {
        Json array = Json::Array();
        for (size_t i = 0; i < type.count(value); ++i) array.Add(elementAt(i));
        return array;
    }
    case Kind::Map: {
        Json object = Json::Object();
        for (size_t i = 0; i < type.count(value); ++i) {
            const Json key = ToJson(type.key(), type.keyAt(value, i));
            // An integer key 12 becomes "12", which `KeyValue` parses back.
            object.Members().emplace_back(key.IsText() ? key.AsText() : key.ToString(), elementAt(i));
        }
        return object;
    }
    case Kind::Reference:
    case Kind::Bindings: break;
    }
    return {};
}

void AppendJsonText(std::string& out, const TypeInfo& type, const void* value) {
    const auto appendElement = [&](size_t index) {
        AppendJsonText(out, type.element(), type.at(const_cast<void*>(value), index));
    };
    const auto separate = [&out](size_t index) {
        if (index > 0) out += ',';
    };
    switch (type.kind) {
    case Kind::Bool: out += *static_cast<const bool*>(value) ? "true" : "false"; return;
    case Kind::Integer: {
        // The longest 64-bit integer, -9223372036854775808, takes 20 characters. `to_chars` writes
        // no terminator, so the pointer it returns marks the end.
        char digits[24];
        out.append(digits, std::to_chars(std::begin(digits), std::end(digits), type.ReadInteger(value)).ptr);
        return;
    }
    case Kind::Enum: return Json::AppendQuoted(out, EnumText(type, type.ReadInteger(value)).AsText());
    case Kind::Text: return Json::AppendQuoted(out, *static_cast<const std::string*>(value));
    case Kind::Nullable:
        if (type.count(value) > 0) return appendElement(0);
        out += "null";
        return;
    case Kind::Record: {
        out += '{';
        // Counts the fields written, not those passed: if the first field is a skipped link, its
        // index would put a comma before the first member.
        size_t written = 0;
        for (const FieldInfo& field : type.fields) {
            if (IsLink(field.type())) continue;
            separate(written++);
            Json::AppendQuoted(out, field.name);
            out += ':';
            AppendJsonText(out, field.type(), field.In(value));
        }
        out += '}';
        return;
    }
    case Kind::List:
    case Kind::Map: {
        // A map writes each element under its key's text.
        const bool keyed = type.kind == Kind::Map;
        out += keyed ? '{' : '[';
        for (size_t i = 0; i < type.count(value); ++i) {
            separate(i);
            if (keyed) {
                const Json key = ToJson(type.key(), type.keyAt(value, i));
                Json::AppendQuoted(out, key.IsText() ? key.AsText() : key.ToString());
                out += ':';
            }
            appendElement(i);
        }
        out += keyed ? '}' : ']';
        return;
    }
    // Reals go through a `Json` as well, which keeps the rule for infinity and NaN in one place.
    default: ToJson(type, value).AppendText(out);
    }
}

void CopyValue(const TypeInfo& type, void* to, const void* from) {
    // A record is copied field by field when met directly or as a field of another; one inside a
    // list goes with the list's own `assign`.
    if (type.kind != Kind::Record) return type.assign(to, from);
    for (const FieldInfo& field : type.fields) CopyValue(field.type(), field.In(to), field.In(from));
}

Json ValueCodec<Json>::Write(const Json& value) {
    return value;
}
Json ValueCodec<Json>::Read(const Json& json) {
    return json;
}

Json ValueCodec<DateTime>::Write(const DateTime& value) {
    return value.ToIso();
}

DateTime ValueCodec<DateTime>::Read(const Json& json) {
    if (const auto date = DateTime::TryParseIso(json.AsText())) return *date;
    throw Error(ErrorKind::Format, "'" + json.AsText() + "' is not a date");
}

Json ValueCodec<TimeSpan>::Write(const TimeSpan& value) {
    return value.ToString();
}

/// A number counts seconds.
TimeSpan ValueCodec<TimeSpan>::Read(const Json& json) {
    // Tested before the text is asked for: the number 1.5 is a second and a half, while the text
    // "1.5" goes to `TryParse`.
    if (json.IsNumber()) return TimeSpan::FromSeconds(json.AsDouble());
    if (const auto span = TimeSpan::TryParse(json.AsText())) return *span;
    throw Error(ErrorKind::Format, "'" + json.AsText() + "' is not a time span");
}
