#pragma once
#include "base/Ref.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace Engine {

/// Names an object on the network. It travels in the packed form; 0 is no object.
struct NetworkId {
    uint32_t value = 0;

    void Serialize(NetworkWriter& writer) const { writer.WritePacked(value); }
    void Deserialize(NetworkReader& reader) { value = reader.ReadPacked(); }
    auto operator<=>(const NetworkId&) const = default;
};

/// The number of a message, from an integer or an enumeration.
struct MessageId {
    constexpr MessageId(int16_t number) : value(number) {}
    template <class Enum>
        requires std::is_enum_v<Enum>
    constexpr MessageId(Enum number) : value(static_cast<int16_t>(number)) {}

    int16_t value;
};

struct EmptyMessage {
    void Serialize(NetworkWriter&) const {}
    void Deserialize(NetworkReader&) {}
};

/// The first byte of every packet, and what follows it.
enum class PacketKind : uint8_t {
    /// Message number, body.
    Message,
    /// To the server: send me the objects.
    Ready,
    /// To the server: give me a player object.
    RequestPlayer,
    /// Object, template name, position, rotation, is-yours flag; for each component its state's number, size and bytes.
    Spawn,
    /// Object.
    Despawn,
    /// Object: it is now your player.
    Own,
    /// Object, component index, the state's number, the state.
    State,
    /// Object, component index, call id, arguments: a remote call one way, a command the other.
    Call,
};

template <class... Values> NetworkWriter MakePacket(PacketKind kind, const Values&... values) {
    NetworkWriter packet;
    packet.Write(static_cast<uint8_t>(kind), values...);
    return packet;
}

/// The handlers of numbered messages, one for each number. `Sender` is what they are told of where it came from.
template <class... Sender> class MessageHandlers {
public:
    /// Replaces the number's handler. It is skipped once the receiver is destroyed.
    template <class Receiver, class Message>
    void Handle(MessageId id, Receiver* receiver, void (Receiver::*method)(const Sender&..., const Message&)) {
        Handle<Message>(id,
                        [receiver = Ref<Receiver>(receiver), method](const Sender&... sender, const Message& message) {
                            if (receiver) (receiver.Get()->*method)(sender..., message);
                        });
    }

    template <class Message, class Function> void Handle(MessageId id, Function function) {
        _handlers[id.value] = std::make_shared<const Handler>(
            [function = std::move(function)](const Sender&... sender, NetworkReader& reader) {
                function(sender..., reader.Read<Message>());
            });
    }

    void RemoveHandler(MessageId id) { _handlers.erase(id.value); }

protected:
    void ClearHandlers() { _handlers.clear(); }

    void DispatchMessage(const Sender&... sender, NetworkReader& reader) {
        const int16_t id = reader.ReadInt16();
        const auto found = _handlers.find(id);
        if (found == _handlers.end()) throw MalformedPacket("message " + std::to_string(id) + " has no handler");
        // Held, because the handler may replace itself or stop the role.
        const std::shared_ptr<const Handler> handler = found->second;
        (*handler)(sender..., reader);
    }

private:
    using Handler = std::function<void(const Sender&..., NetworkReader&)>;

    std::map<int16_t, std::shared_ptr<const Handler>> _handlers;
};

} // namespace Engine
