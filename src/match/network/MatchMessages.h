#pragma once
#include "core/GameMode.h"
#include "core/UniqueId.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "match/MatchState.h"

// The bodies of the numbered match messages (`Constants::NetworkMessages`) that the multiplayer manager handles.

/// An enumeration that travels in 16 bits. A number that names nothing makes the packet malformed.
template <NamedEnum E> E ReadShortEnum(Engine::NetworkReader& reader) {
    const auto value = static_cast<E>(reader.ReadUInt16());
    if (!IsDefined(value)) throw Engine::MalformedPacket("an enumeration is out of range");
    return value;
}

/// A client asks to be admitted.
struct NetworkClientConnectMessage {
    std::string publicRemoteId;
    /// Empty, unless the client has lost its connection to that match.
    std::string matchId;
    /// The proof of the seat that the game server gave this player alone, which the match server has it check.
    std::string ticket;

    void Serialize(Engine::NetworkWriter& writer) const { writer.Write(publicRemoteId, matchId, ticket); }
    void Deserialize(Engine::NetworkReader& reader) { reader.Read(publicRemoteId, matchId, ticket); }
};

struct NetworkStringMessage {
    std::string data;

    void Serialize(Engine::NetworkWriter& writer) const { writer.Write(data); }
    void Deserialize(Engine::NetworkReader& reader) { reader.Read(data); }
};

/// The server's answer to that. Of a refusal only the code travels.
template <class T> struct NetworkResponseMessage {
    T data{};
    UniqueId mapId;
    std::string matchId;
    GameMode gameMode{};
    bool matchStarted = false;
    int16_t errorCode = 0;

    void Serialize(Engine::NetworkWriter& writer) const {
        writer.WriteInt16(errorCode);
        if (errorCode == 0) writer.Write(data, mapId, static_cast<uint16_t>(gameMode), matchId, matchStarted);
    }
    void Deserialize(Engine::NetworkReader& reader) {
        errorCode = reader.ReadInt16();
        if (errorCode != 0) return;
        reader.Read(data, mapId);
        gameMode = ReadShortEnum<GameMode>(reader);
        reader.Read(matchId, matchStarted);
    }
};

/// Tells a client whose player has just been spawned how far the match is.
struct ServerStateMesssage {
    MatchState serverState = MatchState::Lobby;
    /// What is left of the countdown, in seconds; sent only during it.
    float time = 0;

    void Serialize(Engine::NetworkWriter& writer) const {
        writer.WriteUInt16(static_cast<uint16_t>(serverState));
        if (serverState == MatchState::Countdown) writer.WriteFloat(time);
    }
    void Deserialize(Engine::NetworkReader& reader) {
        serverState = ReadShortEnum<MatchState>(reader);
        if (serverState == MatchState::Countdown) time = reader.ReadFloat();
    }
};

/// A client chooses a loadout, or asks to spawn with it. It travels on the second reliable channel.
struct ChangeLoadOutMessage {
    int32_t loadout = 0;

    void Serialize(Engine::NetworkWriter& writer) const { writer.Write(loadout); }
    void Deserialize(Engine::NetworkReader& reader) { reader.Read(loadout); }
};

/// Tells all clients that a player has taken out a consumable.
struct PreparePowerUpMessage {
    uint32_t casterId = 0;
    UniqueId powerUpId;

    void Serialize(Engine::NetworkWriter& writer) const { writer.Write(casterId, powerUpId); }
    void Deserialize(Engine::NetworkReader& reader) { reader.Read(casterId, powerUpId); }
};
