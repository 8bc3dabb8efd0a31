/*
 * Turns numbers, texts and nested containers into one flat byte string and back. The writer
 * appends to its string, while the reader consumes a view from the front through Take, which
 * checks the bytes left. Both count their nesting depth, so each BeginContainer needs its
 * EndContainer. The key stores of a write and of its read build the same list in the same order,
 * which is what lets a position stand for a key.
 */
#include "core/storage/SaveEncoding.h"

#include "base/Error.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <fmt/core.h>
#include <optional>

namespace Vexlo::Core {
namespace {

// Append and Decode copy a value's memory as it lies, so the byte order of the format is that of
// the machine.
static_assert(std::endian::native == std::endian::little);

constexpr int LengthGroupBits = 7;
// Five groups of seven bits carry 35 bits, enough for any 32-bit length.
constexpr int MaxLengthGroups = 5;
constexpr uint8_t MoreGroups = 0x80;

template <class T>
void Append(std::string& bytes, T value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
T Decode(std::string_view bytes) {
    T value;
    // The bytes may start at any address, so they are copied rather than read through a cast
    // pointer.
    std::memcpy(&value, bytes.data(), sizeof value); // NOLINT(bugprone-suspicious-stringview-data-usage): bytes
    return value;
}

// The digits must fill the rest of the text: "$12" gives 12, while "$", "$12a" and a number too
// large for an int give none and count as plain keys.
std::optional<int> BackReference(std::string_view text) {
    if (!text.starts_with('$')) return std::nullopt;
    int position = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), position);
    if (error != std::errc{} || end != text.data() + text.size() || position == -1) return std::nullopt;
    return position;
}

} // namespace

void SaveWriter::WriteInt32(int32_t value) {
    Append(_bytes, value);
}

void SaveWriter::WriteDouble(double value) {
    Append(_bytes, value);
}

void SaveWriter::WriteText(std::string_view text) {
    size_t length = text.size();
    // Seven bits go out at a time, lowest first, with the top bit set while more follow: 300
    // becomes 0xAC (44 with the flag) and then 0x02.
    for (; length >= MoreGroups; length >>= LengthGroupBits) WriteByte(static_cast<uint8_t>(length | MoreGroups));
    WriteByte(static_cast<uint8_t>(length));
    _bytes += text;
}

void SaveWriter::BeginContainer(size_t count) {
    if (++_depth > MaxSaveNesting) throw Error(ErrorKind::Argument, "The document is nested too deeply");
    WriteInt32(static_cast<int32_t>(count));
}

int32_t SaveReader::ReadInt32() {
    return Decode<int32_t>(Take(sizeof(int32_t)));
}

double SaveReader::ReadDouble() {
    return Decode<double>(Take(sizeof(double)));
}

std::string SaveReader::ReadText() {
    uint64_t length = 0;
    for (int group = 0; group < MaxLengthGroups; ++group) {
        const uint8_t byte = ReadByte();
        // Each later group weighs 128 times more, so 0xAC 0x02 gives 44 + (2 << 7) = 300.
        length |= static_cast<uint64_t>(byte & ~MoreGroups) << (group * LengthGroupBits);
        if (!(byte & MoreGroups)) return std::string(Take(length));
    }
    throw Error(ErrorKind::Format, "A text length has too many bytes");
}

int SaveReader::BeginContainer() {
    if (++_depth > MaxSaveNesting) throw Error(ErrorKind::Format, "The document is nested too deeply");
    const int32_t count = ReadInt32();
    // Each entry or item takes at least one byte, so a count above the bytes left cannot be true
    // and is refused before a caller loops over it.
    if (count < 0 || static_cast<size_t>(count) > _bytes.size())
        throw Error(ErrorKind::Format, "A count exceeds the document");
    return count;
}

std::string_view SaveReader::Take(uint64_t count) {
    if (count > _bytes.size()) throw Error(ErrorKind::Format, "The document ends too early");
    // The view points into the bytes given to the constructor, which must outlive the reader.
    const std::string_view taken = _bytes.substr(0, count);
    _bytes.remove_prefix(count);
    return taken;
}

// The first use of a key is written in full and later ones as its position: "hp", "mp", "hp"
// become "hp", "mp", "$0".
std::string KeyStore::Add(const std::string& key) {
    if (BackReference(key)) throw Error(ErrorKind::Argument, "The key " + key + " would be read as a back-reference");
    if (const auto known = _positions.find(key); known != _positions.end()) return fmt::format("${}", known->second);
    Remember(key);
    return key;
}

std::string KeyStore::Get(const std::string& text) {
    const std::optional<int> position = BackReference(text);
    if (!position) {
        Remember(text);
        return text;
    }
    if (*position < 0 || *position >= std::ssize(_keys))
        throw Error(ErrorKind::Format, "Unknown back-reference " + text);
    return _keys[*position];
}

void KeyStore::Remember(const std::string& key) {
    // Only a new key is appended, so each position in the map stays the index of its key in the
    // list.
    if (_positions.emplace(key, _keys.size()).second) _keys.push_back(key);
}

} // namespace Vexlo::Core
