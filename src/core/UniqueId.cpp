#include "core/UniqueId.h"

#include "base/DateTime.h"
#include "base/Error.h"
#include "base/Json.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "platform/crypto/Digest.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr unsigned TimeVersion = 1;
constexpr unsigned RandomVersion = 4;
constexpr unsigned NameVersion = 5;

std::span<const std::uint8_t> BytesOf(const std::string& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
}

std::uint32_t ReadBigEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (const std::uint8_t byte : bytes) value = value << 8 | byte;
    return value;
}

class TimeGenerator {
public:
    UniqueId Next() {
        const std::scoped_lock lock(_mutex);
        const DateTime now = Clock::UtcNow();
        const bool clockWentBack = now < _lastReading;
        if (clockWentBack) ++_clockSeq;
        // A clock that has not moved yields the next tick, so a stopped clock cannot hang the caller.
        _time = clockWentBack ? now : std::max(now, _time + TimeSpan::FromTicks(1));
        _lastReading = now;

        const std::uint64_t ticks = (_time - _uuidEpoch).Ticks();
        const auto node = _random.Node();
        constexpr std::uint8_t randomNodeMark = 3;
        UniqueId id(ticks, ticks >> 32, ticks >> 48, _clockSeq >> 8, _clockSeq, node[0] | randomNodeMark, node[1],
                    node[2], node[3], node[4], node[5]);
        id.SetVersion(TimeVersion);
        return id;
    }

private:
    const DateTime _uuidEpoch{1582, 10, 15};
    const UniqueId _random = UniqueId::Generate();
    std::mutex _mutex;
    DateTime _lastReading;
    DateTime _time;
    std::uint16_t _clockSeq = _random.B();
};

} // namespace

UniqueId::UniqueId(std::uint32_t a, std::uint16_t b, std::uint16_t c, std::uint8_t d, std::uint8_t e, std::uint8_t f,
                   std::uint8_t g, std::uint8_t h, std::uint8_t i, std::uint8_t j, std::uint8_t k) {
    const auto low = [](std::uint32_t value) { return static_cast<std::uint8_t>(value); };
    _bytes = {low(a >> 24),
              low(a >> 16),
              low(a >> 8),
              low(a),
              low(b >> 8),
              low(b),
              low(c >> 8),
              low(c),
              d,
              e,
              f,
              g,
              h,
              i,
              j,
              k};
}

UniqueId UniqueId::FromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < Size) throw Error(ErrorKind::Argument, "Array length should be at least 16");
    UniqueId id;
    std::ranges::copy(bytes.first<Size>(), id._bytes.begin());
    return id;
}

UniqueId UniqueId::FromBytes(std::span<const std::uint8_t> bytes, unsigned version) {
    UniqueId id = FromBytes(bytes);
    id.SetVersion(version);
    return id;
}

void UniqueId::FailToParse(const char* reason) {
    throw Error(ErrorKind::Format, reason);
}

std::optional<UniqueId> UniqueId::TryParse(std::string_view text) {
    try {
        return Parse(text);
    } catch (const Error&) {
        return std::nullopt;
    }
}

UniqueId UniqueId::Generate() {
    return FromBytes(BytesOf(Crypto::RandomBytes(Size)), RandomVersion);
}

UniqueId UniqueId::GenerateSequential() {
    static TimeGenerator generator;
    return generator.Next();
}

UniqueId UniqueId::GenerateName(const UniqueId& namespaceId, std::string_view name) {
    std::string input(namespaceId._bytes.begin(), namespaceId._bytes.end());
    input += name;
    return FromBytes(BytesOf(Crypto::Sha1(input)), NameVersion);
}

std::string UniqueId::ToString() const {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (std::size_t byte = 0; byte < Size; ++byte) {
        if (DashPrecedes(byte)) text += '-';
        text += digits[_bytes[byte] >> 4];
        text += digits[_bytes[byte] & 0x0F];
    }
    return text;
}

std::size_t UniqueId::GetBytes(std::span<std::uint8_t> data, std::size_t offset) const {
    if (offset > data.size() || data.size() - offset < Size) throw Error(ErrorKind::Argument, "Array doesn't fit data");
    std::ranges::copy(_bytes, data.subspan(offset).begin());
    return Size;
}

void UniqueId::Serialize(Engine::NetworkWriter& writer) const {
    writer.Write(A(), B(), C());
    writer.WriteBytes(std::span(_bytes).last<8>());
}

void UniqueId::Deserialize(Engine::NetworkReader& reader) {
    const std::uint32_t a = reader.ReadUInt32();
    const std::uint16_t b = reader.ReadUInt16();
    const std::uint16_t c = reader.ReadUInt16();
    const auto rest = reader.ReadBytes(8);
    *this = UniqueId(a, b, c, rest[0], rest[1], rest[2], rest[3], rest[4], rest[5], rest[6], rest[7]);
}

std::uint32_t UniqueId::A() const {
    return ReadBigEndian(std::span(_bytes).first(4));
}

std::uint16_t UniqueId::B() const {
    return ReadBigEndian(std::span(_bytes).subspan(4, 2));
}

std::uint16_t UniqueId::C() const {
    return ReadBigEndian(std::span(_bytes).subspan(6, 2));
}

unsigned UniqueId::Version() const {
    return (D() & 0xC0) == 0x80 ? C() >> 12 : 0;
}

void UniqueId::SetVersion(unsigned version) {
    _bytes[6] = (_bytes[6] & 0x0F) | (version << 4);
    _bytes[8] = (_bytes[8] & 0x3F) | 0x80;
}

int UniqueId::CompareTo(const UniqueId& other) const {
    return (*this > other) - (*this < other);
}

std::int32_t UniqueId::GetHashCode() const {
    const auto signExtendedC = static_cast<std::uint32_t>(static_cast<std::int16_t>(C()));
    const auto bytes = std::span(_bytes);
    return A() ^ (std::uint32_t{B()} << 16 | signExtendedC) ^ ReadBigEndian(bytes.subspan(8, 4)) ^
           ReadBigEndian(bytes.subspan(12, 4));
}

int UniqueId::SequentialComparer::Compare(const UniqueId& x, const UniqueId& y) {
    if (x.Version() != TimeVersion || y.Version() != TimeVersion)
        throw Error(ErrorKind::Format, "UniqueId's must be version 1");
    const auto timeOf = [](const UniqueId& id) { return std::tuple(id.C(), id.B(), id.A(), id.D(), id.E()); };
    return (timeOf(x) > timeOf(y)) - (timeOf(x) < timeOf(y));
}

Json ValueCodec<UniqueId>::Write(const UniqueId& value) {
    return value.ToString();
}

UniqueId ValueCodec<UniqueId>::Read(const Json& json) {
    return UniqueId::Parse(json.AsText());
}
