#pragma once
#include "engine/net/Messages.h"
#include "engine/net/NetworkedComponent.h"

class InGameChatMessagesData;
class PlayerController;

/// Carries a match's quick chat. The server spawns one, and passes each message on to those whom it is meant for.
class InGameChatManager final : public Engine::NetworkedComponent {
    ENGINE_COMPONENT(InGameChatManager)

public:
    struct ChatMessageToServer {
        uint32_t chatMessageIndex = 0;

        void Serialize(Engine::NetworkWriter& writer) const { writer.Write(chatMessageIndex); }
        void Deserialize(Engine::NetworkReader& reader) { reader.Read(chatMessageIndex); }
    };

    struct ChatMessageToClients {
        uint32_t chatMessageIndex = 0;
        Engine::NetworkId playerId;

        void Serialize(Engine::NetworkWriter& writer) const { writer.Write(chatMessageIndex, playerId); }
        void Deserialize(Engine::NetworkReader& reader) { reader.Read(chatMessageIndex, playerId); }
    };

    static Ref<InGameChatManager> Instance() { return _instance; }

    static void SendMessage_Client(uint32_t messageIndex);
    /// These ignore an index that names no message.
    static void ReceiveMessage_Server(PlayerController& sender, uint32_t messageIndex);
    static void ReceiveMessage_Client(PlayerController& sender, uint32_t messageIndex);
    /// How a line of the history names its sender: a tag for team messages, and the nick in the colour of its side,
    /// shown as it was written.
    static std::string SenderName(bool teamOnly, bool ally, const std::string& nick);

    void OnCreated() override;
    void OnServerStarted() override;
    /// It carries messages only: there is no state to keep in step.
    float SyncInterval() const override { return 0.5f; }

private:
    void PlayerEntered(Ref<PlayerController> player);
    void PlayerLeft(Ref<PlayerController> player);
    bool TakeSlot(const PlayerController& sender);
    void ProcessMessage_Server(PlayerController& sender, uint32_t messageIndex);
    void ProcessMessage_Client(PlayerController& sender, uint32_t messageIndex);

    static inline Ref<InGameChatManager> _instance;

    /// A player may send so many messages within any such span.
    int maxMessagesPerPlayer = 5;
    float cooldownSecondsPerMessage = 60;
    Ref<InGameChatMessagesData> _messagesData;

    /// By user id: the real times at which each of a human's slots was last used.
    std::map<std::string, std::vector<double>> playersAvailableMessages;
};
