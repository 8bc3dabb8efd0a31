/*
 * Speaks just enough MQTT to sign in, subscribe, publish and listen at QoS 0. Requests are packed
 * by hand and leave through `Send`; answers come through `Next`, which cuts whole packets out of
 * the bytes gathered in `_received`. `Subscribe`, `Listen` and `IsClosed` ask `Next` again until a
 * deadline and drop the packets they have no use for. Sending and reading both set `_closed` when
 * the connection fails, and nothing sets it back.
 */
#include "support/MqttPeer.h"

#include "base/Error.h"
#include "platform/sockets/SocketStream.h"

#include <array>

namespace {

using namespace std::chrono_literals;

// The high half of a kind byte is the packet's type, the low half its flags; a subscription must
// carry the flags 2. `Refused` is no kind but a return code within a `SubscribeAck`.
constexpr unsigned char Connect = 0x10, ConnectAck = 0x20, PublishKind = 0x30, SubscribeKind = 0x82,
                        SubscribeAck = 0x90, Refused = 0x80;
constexpr auto AnswerLimit = 5s;

// The size goes ahead in two bytes, high byte first, so the text may have at most 65535 bytes.
// "MQTT" becomes 00 04 and its four letters.
std::string Text16(std::string_view text) {
    return std::string{static_cast<char>(text.size() >> 8), static_cast<char>(text.size() & 0xFF)} + std::string(text);
}

// Seven bits to a byte, lowest first, with the top bit set while more follow: 321 is 65 + 2 * 128,
// so it gives C1 02. Zero still gives one byte.
std::string Length(size_t size) {
    std::string bytes;
    do {
        unsigned char digit = size % 128;
        size /= 128;
        if (size > 0) digit |= 0x80;
        bytes += static_cast<char>(digit);
    } while (size > 0);
    return bytes;
}

} // namespace

MqttPeer::MqttPeer(int port, const std::string& user, const std::string& password)
    : _stream(std::make_unique<Platform::SocketStream>()) {
    _stream->Connect("127.0.0.1", port);
    _stream->SetReadLimit(AnswerLimit);
    _stream->StartTls("127.0.0.1", [](const Crypto::Certificate&) { return true; });
    constexpr char UserAndPassword = '\xC2'; // and a clean session
    // The braces make two bytes, 0 and 60: a keep-alive of 60 seconds. The client id, user and
    // password must follow in this order.
    Send(Connect, Text16("MQTT") + '\x04' + UserAndPassword + std::string{0, 60} + Text16("peer-" + user) +
                      Text16(user) + Text16(password));
    const auto answer = Next(std::chrono::steady_clock::now() + AnswerLimit);
    // The second byte of the answer is the return code, and zero means welcome. If sending failed,
    // `Next` gives null and the peer counts as not accepted.
    _accepted = answer && answer->kind == ConnectAck && answer->body.size() == 2 && answer->body[1] == 0;
}

MqttPeer::~MqttPeer() = default;

bool MqttPeer::Subscribe(const std::string& filter) {
    // Counted up before use, since MQTT does not allow a packet id of zero.
    const int id = ++_lastId;
    // The last byte asks for QoS 0, which `Listen` relies on when it takes everything after the
    // topic as payload.
    Send(SubscribeKind, std::string{static_cast<char>(id >> 8), static_cast<char>(id & 0xFF)} + Text16(filter) + '\0');
    for (const auto until = std::chrono::steady_clock::now() + AnswerLimit;;) {
        const auto packet = Next(until);
        if (!packet) return false;
        if ((packet->kind & 0xF0) == SubscribeAck)
            return packet->body.size() == 3 && static_cast<unsigned char>(packet->body[2]) != Refused;
    }
}

void MqttPeer::Publish(const std::string& topic, std::string_view payload, bool retain) {
    // Retain is the lowest bit of the kind byte. At QoS 0 the broker sends no answer, so there is
    // nothing to wait for.
    Send(PublishKind | (retain ? 1 : 0), Text16(topic) + std::string(payload));
}

std::vector<MqttPeer::Heard> MqttPeer::Listen(std::chrono::milliseconds time,
                                              const std::function<bool(const Heard&)>& enough) {
    std::vector<Heard> heard;
    for (const auto until = std::chrono::steady_clock::now() + time;;) {
        const auto packet = Next(until);
        if (!packet) return heard;
        if ((packet->kind & 0xF0) != PublishKind || packet->body.size() < 2) continue;
        const size_t topicSize =
            static_cast<unsigned char>(packet->body[0]) * 256 + static_cast<unsigned char>(packet->body[1]);
        // Only messages at most once come to a subscriber at QoS 0, so there is no packet id.
        heard.push_back({packet->body.substr(2, topicSize), packet->body.substr(2 + topicSize)});
        if (enough && enough(heard.back())) return heard;
    }
}

bool MqttPeer::IsClosed(std::chrono::milliseconds time) {
    // A close is noticed only by reading, so packets that come meanwhile are taken and lost to a
    // later `Listen`.
    for (const auto until = std::chrono::steady_clock::now() + time; !_closed && Next(until);) {
    }
    return _closed;
}

void MqttPeer::Send(unsigned char kind, const std::string& body) {
    try {
        _stream->Write(std::string(1, static_cast<char>(kind)) + Length(body.size()) + body);
    } catch (const Error&) {
        _closed = true;
    }
}

std::unique_ptr<MqttPeer::Packet> MqttPeer::Next(std::chrono::steady_clock::time_point until) {
    for (;;) {
        // A kind, a length of one to four bytes, and that many bytes.
        size_t length = 0, at = 1;
        // Parsing starts over from the first byte on each round, because nothing is erased until
        // the packet is whole. Packets already gathered are thus still handed out after the
        // deadline or the close.
        for (int shift = 0; at < _received.size() && at <= 4; shift += 7) {
            const auto digit = static_cast<unsigned char>(_received[at++]);
            length |= static_cast<size_t>(digit & 0x7F) << shift;
            if ((digit & 0x80) == 0) {
                if (_received.size() < at + length) break;
                auto packet = std::make_unique<Packet>(
                    Packet{static_cast<unsigned char>(_received[0]), _received.substr(at, length)});
                _received.erase(0, at + length);
                return packet;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        // Less than a millisecond left rounds down to zero and counts as the end, so the read
        // limit set below is above zero.
        if (_closed || left <= 0ms) return nullptr;
        _stream->SetReadLimit(left);
        std::array<char, 4096> block{};
        try {
            const size_t count = _stream->Read(block);
            if (count == 0) _closed = true;
            _received.append(block.data(), count);
        } catch (const Error& error) {
            // A timeout leaves the connection open; the next round finds the time used up and
            // returns null.
            if (error.Kind() != ErrorKind::Timeout) _closed = true;
        }
    }
}
