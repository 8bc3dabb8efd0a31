/*
 * Packs a `Json` tree into bytes and unpacks it again. `WriteValue` recurses through the tree and
 * appends to one string, while `BinaryReader` rebuilds the tree through a `JsonBinaryCursor`,
 * which holds just the bytes not yet read. Reads must come in the order of the writes, kind first
 * and then the contents for that kind, since nothing else marks where a value begins. Data that
 * breaks off or does not fit ends in `Fail`, which throws.
 */
#include "base/JsonBinary.h"
#include "base/Error.h"

#include <bit>

// Each value is its kind in one byte, then its contents. Numbers and lengths take 7 bits a byte, lowest first.

namespace {

void WriteNumber(std::string& out, uint64_t number) {
    // 300 becomes 0xAC 0x02: the low seven bits with the top bit set to say that more follows,
    // then 300 >> 7 = 2.
    for (; number >= 0x80; number >>= 7) out += static_cast<char>(number | 0x80);
    out += static_cast<char>(number);
}

void WriteBytes(std::string& out, std::string_view bytes) {
    WriteNumber(out, bytes.size());
    out += bytes;
}

void WriteValue(std::string& out, const Json& json) {
    // The enumerator's own number goes into the data, so reordering `Json::Kind` would change what
    // stored bytes mean.
    out += static_cast<char>(json.GetKind());
    switch (json.GetKind()) {
    case Json::Kind::Null: break;
    case Json::Kind::Bool: WriteNumber(out, json.AsBool()); break;
    case Json::Kind::Integer: WriteNumber(out, static_cast<uint64_t>(json.AsInt64())); break;
    // Reversed, a round number's trailing zeros take no room.
    case Json::Kind::Real: WriteNumber(out, __builtin_bswap64(std::bit_cast<uint64_t>(json.AsDouble()))); break;
    case Json::Kind::Text: WriteBytes(out, json.AsText()); break;
    case Json::Kind::Bytes: WriteBytes(out, json.AsBytes()); break;
    case Json::Kind::Array:
        WriteNumber(out, json.Size());
        for (const Json& item : json.Items()) WriteValue(out, item);
        break;
    case Json::Kind::Object:
        WriteNumber(out, json.Size());
        for (const auto& [key, value] : json.Members()) {
            WriteBytes(out, key);
            WriteValue(out, value);
        }
    }
}

class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : _cursor(bytes) {}

    Json ReadWhole() {
        Json json = ReadValue(0);
        if (!_cursor.AtEnd()) JsonBinaryCursor::Fail();
        return json;
    }

private:
    Json ReadValue(int depth) {
        if (depth > Json::MaxDepth) JsonBinaryCursor::Fail();
        switch (_cursor.NextKind()) {
        case Json::Kind::Null: return {};
        case Json::Kind::Bool: return _cursor.Number() != 0;
        case Json::Kind::Integer: return static_cast<int64_t>(_cursor.Number());
        // 1.0 has the bits 0x3FF0000000000000, written swapped as 0xF03F in three bytes; this swap
        // puts them back.
        case Json::Kind::Real: return std::bit_cast<double>(__builtin_bswap64(_cursor.Number()));
        case Json::Kind::Text: return std::string(_cursor.Bytes());
        case Json::Kind::Bytes: return Json::Bytes(std::string(_cursor.Bytes()));
        case Json::Kind::Array: {
            Json array = Json::Array();
            // Nothing is reserved by the count. Each item takes at least its kind byte, so a count
            // that is too large runs out of bytes and fails.
            for (uint64_t left = _cursor.Number(); left > 0; --left) array.Add(ReadValue(depth + 1));
            return array;
        }
        case Json::Kind::Object: {
            Json object = Json::Object();
            for (uint64_t left = _cursor.Number(); left > 0; --left) {
                // Read in a statement of its own: the key lies before its value, and the order in
                // which arguments are evaluated is not fixed.
                std::string key(_cursor.Bytes());
                object.Members().emplace_back(std::move(key), ReadValue(depth + 1));
            }
            return object;
        }
        }
        JsonBinaryCursor::Fail();
    }

    JsonBinaryCursor _cursor;
};

} // namespace

void JsonBinaryCursor::Fail() {
    throw Error(ErrorKind::Format, "The packed data is damaged");
}

std::string_view JsonBinaryCursor::Take(uint64_t count) {
    // Checked first, since `substr` would quietly return fewer bytes.
    if (count > _rest.size()) Fail();
    const std::string_view taken = _rest.substr(0, count);
    _rest.remove_prefix(count);
    return taken;
}

Json::Kind JsonBinaryCursor::NextKind() {
    const auto kind = static_cast<Json::Kind>(Take(1)[0]);
    if (kind > Json::Kind::Object) Fail();
    return kind;
}

uint64_t JsonBinaryCursor::Number() {
    uint64_t number = 0;
    // Ten bytes, at shifts 0 to 63, hold any 64-bit number; a tenth that still announces another
    // fails.
    for (int shift = 0; shift < 64; shift += 7) {
        const auto byte = static_cast<uint8_t>(Take(1)[0]);
        number |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80) return number;
    }
    Fail();
}

std::string_view JsonBinaryCursor::Bytes() {
    return Take(Number());
}

// Arrays and objects store a count of items, not a length in bytes, so passing over one means
// walking through everything inside it.
void JsonBinaryCursor::Skip(Json::Kind kind, int depth) {
    if (depth > Json::MaxDepth) Fail();
    switch (kind) {
    case Json::Kind::Null: return;
    case Json::Kind::Bool:
    case Json::Kind::Integer:
    case Json::Kind::Real: Number(); return;
    case Json::Kind::Text:
    case Json::Kind::Bytes: Bytes(); return;
    case Json::Kind::Array:
        for (uint64_t left = Number(); left > 0; --left) Skip(NextKind(), depth + 1);
        return;
    case Json::Kind::Object:
        for (uint64_t left = Number(); left > 0; --left) {
            Bytes();
            Skip(NextKind(), depth + 1);
        }
    }
}

std::string Json::ToBinary() const {
    std::string bytes;
    WriteValue(bytes, *this);
    return bytes;
}

Json Json::FromBinary(std::string_view bytes) {
    return BinaryReader(bytes).ReadWhole();
}
