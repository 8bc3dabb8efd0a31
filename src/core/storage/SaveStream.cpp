/*
 * Passes bytes to and from another stream while summing and optionally enciphering them. The sum
 * covers the stored form, so Write enciphers before it sums and Read sums before it deciphers; a
 * check therefore needs no key. Reads and writes advance the same sum and cipher, and SetPosition
 * moves neither of them.
 */
#include "core/storage/SaveStream.h"

#include "base/Error.h"
#include "base/Text.h"

#include <istream>
#include <numeric>

namespace Vexlo::Core {
namespace {

constexpr uint32_t ReflectedPolynomial = 0xEDB88320;

// Each entry holds the result of eight single-bit steps, so that Add handles a byte with one
// lookup.
constexpr auto CrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t index = 0; index < table.size(); ++index) {
        uint32_t entry = index;
        for (int bit = 0; bit < 8; ++bit) entry = (entry >> 1) ^ (entry & 1 ? ReflectedPolynomial : 0);
        table[index] = entry;
    }
    return table;
}();

} // namespace

void SaveStream::Crc32::Add(std::string_view bytes) {
    // The stored value is already inverted; undoing that lets a text be added in several parts
    // with the same result as in one.
    uint32_t sum = ~_value;
    for (const unsigned char byte : bytes) sum = CrcTable[(sum ^ byte) & 0xFF] ^ (sum >> 8);
    _value = ~sum;
}

void SaveStream::Rc4::SetKey(std::string_view key) {
    // The key length is a divisor below, so it cannot be zero.
    if (key.empty()) throw Error(ErrorKind::Argument, "The key is empty");
    std::iota(_state.begin(), _state.end(), 0);
    // The index wraps at 256 by its type, which is the modulo that RC4 needs.
    uint8_t j = 0;
    for (size_t i = 0; i < _state.size(); ++i) {
        j += static_cast<uint8_t>(key[i % key.size()]) + _state[i];
        std::swap(_state[i], _state[j]);
    }
    Reset();
}

uint8_t SaveStream::Rc4::GetNextMask() {
    _y += _state[++_x];
    std::swap(_state[_x], _state[_y]);
    // The sum of two bytes is an int of up to 510, so the cast brings it back into the table.
    return _state[static_cast<uint8_t>(_state[_x] + _state[_y])];
}

// XOR undoes itself, so this both enciphers and deciphers, provided that both sides stand at the
// same place in the mask sequence.
void SaveStream::Rc4::ProcessInPlace(std::span<char> bytes) {
    for (char& byte : bytes) byte = static_cast<char>(byte ^ GetNextMask());
}

SaveStream::SaveStream(std::iostream& decoratedStream, const SaveKey& key) : _decoratedStream(decoratedStream) {
    if (key) _rc4.emplace(*key);
}

void SaveStream::Write(std::span<char> buffer) {
    if (_rc4) _rc4->ProcessInPlace(buffer);
    _crc32.Add({buffer.data(), buffer.size()});
    if (!_decoratedStream.write(buffer.data(), std::ssize(buffer)))
        throw Error(ErrorKind::Io, "Cannot write the stream");
}

size_t SaveStream::Read(std::span<char> buffer) {
    // Reading from the buffer directly sets no end or failure flag on the stream, so it can still
    // be moved after the last block. The span is cut to what was read, and only that is summed.
    buffer = buffer.first(_decoratedStream.rdbuf()->sgetn(buffer.data(), std::ssize(buffer)));
    _crc32.Add({buffer.data(), buffer.size()});
    if (_rc4) _rc4->ProcessInPlace(buffer);
    return buffer.size();
}

void SaveStream::Flush() {
    if (!_decoratedStream.flush()) throw Error(ErrorKind::Io, "Cannot write the stream");
}

int64_t SaveStream::Length() const {
    const auto position = _decoratedStream.tellg();
    const auto end = _decoratedStream.seekg(0, std::ios::end).tellg();
    _decoratedStream.seekg(position);
    return end;
}

int64_t SaveStream::Position() const {
    return _decoratedStream.tellg();
}

void SaveStream::SetPosition(int64_t position) {
    _decoratedStream.rdbuf()->pubseekpos(position);
}

uint32_t SaveStream::GetCrc(std::iostream& stream) {
    // Without a key the wrapper sums the bytes just as they are stored.
    SaveStream reader(stream);
    const int64_t start = reader.Position();
    std::array<char, 4096> block;
    while (reader.Read(block) > 0) continue;
    reader.SetPosition(start);
    return reader.Crc();
}

uint32_t SaveStream::GetCrc(std::string_view text) {
    std::string ascii;
    // Each UTF-16 unit outside ASCII counts as one '?', so a character made of a surrogate pair
    // adds two.
    for (const char16_t unit : Text::ToUtf16(text)) ascii += unit < 0x80 ? static_cast<char>(unit) : '?';
    Crc32 crc;
    crc.Add(ascii);
    return crc.Value();
}

} // namespace Vexlo::Core
