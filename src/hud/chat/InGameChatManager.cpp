/*
 * Relays quick chat through the server and enforces the sending limit there. A client sends a
 * message index; on the server ProcessMessage_Server checks it, takes one of the sender's time
 * slots and forwards the index with the sender's network id to the team or to everyone. A
 * receiving client looks the index up in its own _messagesData and works out the sender's name and
 * colour. Slots exist from PlayerEntered to PlayerLeft, so the limit depends on those two match
 * events.
 */
#include "hud/chat/InGameChatManager.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "core/Constants.h"
#include "core/utils/TextFormats.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/scene/Time.h"
#include "engine/ui/text/Markup.h"
#include "hud/Hud.h"
#include "hud/chat/InGameChatMessagesData.h"
#include "match/MatchHud.h"
#include "match/manager/MatchManager.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"

using namespace Engine;
using TargetTeam = InGameChatMessage::TargetTeam;
namespace Messages = Constants::NetworkMessages;

DESCRIBE(InGameChatManager, FIELDS(maxMessagesPerPlayer, cooldownSecondsPerMessage, _messagesData))

void InGameChatManager::OnCreated() {
    // The first instance stays; a later one destroys its own object and leaves _instance alone.
    if (_instance)
        Destroy(GetObject());
    else
        _instance = this;
}

void InGameChatManager::OnServerStarted() {
    MatchManager::Instance()->OnPlayerEntered.Add(this, &InGameChatManager::PlayerEntered);
    MatchManager::Instance()->OnPlayerLeft.Add(this, &InGameChatManager::PlayerLeft);
}

void InGameChatManager::PlayerEntered(Ref<PlayerController> player) {
    // Bots get no slots, so TakeSlot turns them down.
    if (player->IsBot()) return;
    const std::string& id = player->UserProfile()->UserId();
    // An id still listed means that no PlayerLeft came since the last entry. Its slots are
    // overwritten all the same.
    if (playersAvailableMessages.contains(id)) Log::Info("InGameChatManager: Player reconnected to match {}", id);
    // They come free after a second.
    playersAvailableMessages[id].assign(maxMessagesPerPlayer, Time::RealNow() - cooldownSecondsPerMessage + 1);
}

void InGameChatManager::PlayerLeft(Ref<PlayerController> player) {
    playersAvailableMessages.erase(player->UserProfile()->UserId());
}

void InGameChatManager::SendMessage_Client(uint32_t messageIndex) {
    NetworkClient::Main().Send(Messages::CmdClientSendChatMessage, ChatMessageToServer{messageIndex});
}

void InGameChatManager::ReceiveMessage_Server(PlayerController& sender, uint32_t messageIndex) {
    if (_instance) _instance->ProcessMessage_Server(sender, messageIndex);
}

void InGameChatManager::ReceiveMessage_Client(PlayerController& sender, uint32_t messageIndex) {
    if (_instance) _instance->ProcessMessage_Client(sender, messageIndex);
}

// Finds the first slot used more than cooldownSecondsPerMessage ago and stamps it with the present
// time, which is how a message is counted. With 5 slots and 60 seconds, a sixth message inside the
// minute finds none and is dropped; so is one from an id that has no entry.
bool InGameChatManager::TakeSlot(const PlayerController& sender) {
    const auto slots = playersAvailableMessages.find(sender.UserProfile()->UserId());
    if (slots == playersAvailableMessages.end()) return false;
    for (double& usedAt : slots->second) {
        if (Time::RealNow() - usedAt <= cooldownSecondsPerMessage) continue;
        usedAt = Time::RealNow();
        return true;
    }
    return false;
}

void InGameChatManager::ProcessMessage_Server(PlayerController& sender, uint32_t messageIndex) {
    // The index is tested first, so a bad one uses up no slot and never reaches the lookup below.
    if (messageIndex >= _messagesData->messages.size() || !TakeSlot(sender)) return;
    const bool teamOnly = _messagesData->messages[messageIndex].targetTeam == TargetTeam::Mine;
    const ChatMessageToClients message{messageIndex, {sender.NetworkObjectId()}};
    for (const Ref<PlayerController> player :
         teamOnly ? MatchManager::GetPlayersByTeam(sender.GetTeam()) : MatchManager::GetAllPlayers())
        if (player && player->Identity()->OwnerConnection())
            player->Identity()->OwnerConnection()->Send(Messages::MsgReceiveChatMessage, message);
}

void InGameChatManager::ProcessMessage_Client(PlayerController& sender, uint32_t messageIndex) {
    const Ref<PlayerController> localPlayer = MatchManager::Instance()->LocalPlayer();
    const Ref<Hud> hud = Hud::Instance();
    if (!localPlayer || !hud || messageIndex >= _messagesData->messages.size()) return;

    // The side is judged against the local player, so the same message can show in the ally colour
    // on one device and in the enemy colour on another.
    const bool teamOnly = _messagesData->messages[messageIndex].targetTeam == TargetTeam::Mine;
    // Named as the feed and the cards name them, so that a player without a nick is not a blank.
    MatchHud::ShowChatMessage(SenderName(teamOnly, sender.GetTeam() == localPlayer->GetTeam(), hud->ShownName(&sender)),
                              static_cast<int>(messageIndex));
}

std::string InGameChatManager::SenderName(bool teamOnly, bool ally, const std::string& nick) {
    const char* prefix = teamOnly ? "<size=18><color=white>[TEAM] </color></size>" : "";
    const Color color = ally ? Constants::TeamColors::Ally : Constants::TeamColors::Enemy;
    // A nick is what a player wrote: its brackets show, and do nothing.
    return fmt::format("{}<color={}>{}</color>", prefix, Utils::ToHex(color), EscapeMarkup(nick));
}
