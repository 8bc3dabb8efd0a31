#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vexlo::Core {

/// Objects and arrays may lie this deep within each other, so that no document can exhaust the stack.
constexpr int MaxSaveNesting = 128;

/// Writes little-endian numbers and length-prefixed texts.
class SaveWriter {
public:
    void WriteByte(uint8_t value) { _bytes.push_back(static_cast<char>(value)); }
    void WriteInt32(int32_t value);
    void WriteDouble(double value);
    void WriteText(std::string_view text);
    /// Brackets the entries of an object or the items of an array.
    void BeginContainer(size_t count);
    void EndContainer() { --_depth; }

    const std::string& Bytes() const { return _bytes; }

private:
    std::string _bytes;
    int _depth = 0;
};

/// Reads what `SaveWriter` wrote. Whatever does not fit the bytes that are left throws `Format`.
class SaveReader {
public:
    explicit SaveReader(std::string_view bytes) : _bytes(bytes) {}

    uint8_t ReadByte() { return static_cast<uint8_t>(Take(1).front()); }
    int32_t ReadInt32();
    double ReadDouble();
    std::string ReadText();
    /// Gives the count of entries or items.
    int BeginContainer();
    void EndContainer() { --_depth; }

private:
    std::string_view Take(uint64_t count);

    std::string_view _bytes;
    int _depth = 0;
};

/// Shortens a key that a document repeats to "$n", its position among the keys met so far. Serves one write or read.
class KeyStore {
public:
    /// The text to write for `key`. Throws `Argument` for a key that would be read as a back-reference.
    std::string Add(const std::string& key);
    /// The key that the text read stands for.
    std::string Get(const std::string& text);

private:
    void Remember(const std::string& key);

    std::vector<std::string> _keys;
    std::unordered_map<std::string, size_t> _positions;
};

class IBinarizable {
public:
    virtual ~IBinarizable() = default;
    /// Without a key store every key stands in full.
    virtual void WriteBinary(SaveWriter& writer, KeyStore* keyStore) const = 0;
    virtual void ReadBinary(SaveReader& reader, KeyStore* keyStore) = 0;
};

} // namespace Vexlo::Core
