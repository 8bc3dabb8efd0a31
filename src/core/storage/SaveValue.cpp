/*
 * Builds, converts and serializes the value tree. A container writes each child as a type byte
 * followed by the child's own data; on reading, the byte selects an empty value, which then fills
 * itself. One key store is handed down through the whole tree, so a read must meet the keys in the
 * order in which they were written.
 */
#include "core/storage/SaveValue.h"

#include "base/Error.h"
#include "platform/crypto/Digest.h"

#include <algorithm>
#include <fmt/core.h>
#include <limits>

namespace Vexlo::Core {
namespace {

template <class Leaf>
auto ValueOr(const SaveValue::Ptr& value) {
    // The cast fails for an empty pointer and for another type alike, and a default leaf then
    // supplies the answer.
    const auto* leaf = dynamic_cast<const Leaf*>(value.get());
    return leaf ? leaf->Value : Leaf().Value;
}

/// A number that the integer cannot hold gives its lowest value.
template <class Integer>
Integer Truncate(double number) {
    constexpr Integer Lowest = std::numeric_limits<Integer>::min();
    // The lowest value is a power of two, so its negation is exact as a double, which the highest
    // int64_t would not be. For an int, -2.7 gives -2 and 3e9 gives -2147483648; NaN fails the
    // comparison and also gives the lowest value.
    return std::abs(number) < -static_cast<double>(Lowest) ? static_cast<Integer>(number) : Lowest;
}

void WriteTyped(const SaveValue& value, SaveWriter& writer, KeyStore* keyStore) {
    // The enumerator's number becomes part of the file, so existing ones must keep their values.
    writer.WriteByte(static_cast<uint8_t>(value.GetSaveValueType()));
    value.WriteBinary(writer, keyStore);
}

SaveValue::Ptr ReadTyped(SaveReader& reader, KeyStore* keyStore) {
    const uint8_t type = reader.ReadByte();
    SaveValue::Ptr value = SaveValue::Instantiate(static_cast<SaveValueType>(type));
    // Any byte can arrive here, and Instantiate answers those without a class, 0 among them, with
    // null.
    if (!value) throw Error(ErrorKind::Format, fmt::format("Unknown value type {}", type));
    value->ReadBinary(reader, keyStore);
    return value;
}

} // namespace

SaveValue::Ptr SaveValue::Instantiate(SaveValueType type) {
    switch (type) {
    case SaveValueType::Object: return std::make_shared<SaveObject>();
    case SaveValueType::Array: return std::make_shared<SaveArray>();
    case SaveValueType::String: return std::make_shared<SaveString>();
    case SaveValueType::Number: return std::make_shared<SaveNumber>();
    case SaveValueType::Bool: return std::make_shared<SaveBool>();
    default: return nullptr;
    }
}

SaveValue::Ptr SaveValue::From(std::string text) {
    return std::make_shared<SaveString>(std::move(text));
}

SaveValue::Ptr SaveValue::From(double number) {
    return std::make_shared<SaveNumber>(number);
}

SaveValue::Ptr SaveValue::From(bool flag) {
    return std::make_shared<SaveBool>(flag);
}

std::string SaveValue::ToText(const Ptr& value) {
    return ValueOr<SaveString>(value);
}

float SaveValue::ToFloat(const Ptr& value) {
    return static_cast<float>(ValueOr<SaveNumber>(value));
}

int SaveValue::ToInt(const Ptr& value) {
    return Truncate<int>(ValueOr<SaveNumber>(value));
}

int64_t SaveValue::ToInt64(const Ptr& value) {
    return Truncate<int64_t>(ValueOr<SaveNumber>(value));
}

bool SaveValue::ToBool(const Ptr& value) {
    return ValueOr<SaveBool>(value);
}

SaveValue::Ptr SaveObject::Get(const Key& key, const Ptr& defaultValue) const {
    // The default serves only an absent key; a key that was set to an empty pointer gives that
    // pointer.
    return Has(key) ? _items.At(key.text) : defaultValue;
}

void SaveObject::Set(const Key& key, Ptr value) {
    _items.Set(key.text, std::move(value));
}

bool SaveObject::Has(const Key& key) const {
    return _items.Contains(key.text);
}

std::string SaveObject::ToBase64String() const {
    SaveWriter writer;
    KeyStore keyStore;
    // The object itself gets no type byte, which is why FromBase64String creates a SaveObject
    // without reading one.
    WriteBinary(writer, &keyStore);
    return Crypto::ToBase64(writer.Bytes());
}

std::shared_ptr<SaveObject> SaveObject::FromBase64String(std::string_view text) {
    if (text.empty()) return nullptr;
    // The reader only views these bytes, so they need a variable that lives as long as it does.
    const std::string bytes = Crypto::FromBase64(text);
    SaveReader reader(bytes);
    KeyStore keyStore;
    auto object = std::make_shared<SaveObject>();
    object->ReadBinary(reader, &keyStore);
    return object;
}

void SaveObject::WriteBinary(SaveWriter& writer, KeyStore* keyStore) const {
    // The reader loops by this count, so it must leave out the same empty entries that the loop
    // below skips.
    writer.BeginContainer(std::count_if(begin(), end(), [](const auto& entry) { return entry.second != nullptr; }));
    for (const auto& [key, value] : _items) {
        if (!value) continue;
        // The key enters the store before the keys inside its value, and ReadBinary follows the
        // same order. For {a: {b: 1}, b: 2} the texts are "a", "b" and "$1".
        writer.WriteText(keyStore ? keyStore->Add(key) : key);
        WriteTyped(*value, writer, keyStore);
    }
    writer.EndContainer();
}

void SaveObject::ReadBinary(SaveReader& reader, KeyStore* keyStore) {
    for (int left = reader.BeginContainer(); left > 0; --left) {
        // The key is read in a statement of its own, because the order in which the arguments of
        // one call are evaluated is not fixed.
        const std::string key = keyStore ? keyStore->Get(reader.ReadText()) : reader.ReadText();
        Set(key, ReadTyped(reader, keyStore));
    }
    reader.EndContainer();
}

void SaveArray::WriteBinary(SaveWriter& writer, KeyStore* keyStore) const {
    // Empty items leave no gap: an array of 1, empty, 3 is read back as 1, 3, so later items
    // change position.
    writer.BeginContainer(_items.size() - std::count(begin(), end(), nullptr));
    for (const Ptr& item : _items) {
        if (item) WriteTyped(*item, writer, keyStore);
    }
    writer.EndContainer();
}

void SaveArray::ReadBinary(SaveReader& reader, KeyStore* keyStore) {
    // Items are appended, so the array should be empty beforehand, as one from Instantiate is.
    // Nested containers recurse through ReadTyped, and the depth check in BeginContainer bounds
    // that.
    for (int left = reader.BeginContainer(); left > 0; --left) Add(ReadTyped(reader, keyStore));
    reader.EndContainer();
}

} // namespace Vexlo::Core
