#pragma once
#include "base/DateTime.h"
#include "base/Described.h"
#include "core/UniqueId.h"
#include "data/Seniority.h"

#include <memory>
#include <optional>
#include <vector>

class Json;

namespace Clan {
struct Icon;
}
namespace User {
class PrivateProfile;
}

/// What travels in a chat room: one JSON text per message.
namespace Chat {

/// A room's topic. The language room adds the language's id to the world room's.
inline constexpr std::string_view WorldTopic = "chat/torvane/room/general", RoomPrefix = "chat/torvane/room/",
                                  UserPrefix = "torvane:";
/// The longest text that a message shows, in UTF-16 units.
inline constexpr int MaxTextLength = 140;

struct ChatMessageObject {
    DESCRIBED(ChatMessageObject)

    enum class ChatMessageType {
        Normal = 1,
        ClanUpdated = 4,
        ClanOwnerLeft,
        ClanOwnershipTransferred,
        MembershipCreated,
        MembershipApproved,
        MembershipDenied,
        MemberPromoted,
        MemberDemoted,
        MemberLeft,
        ClanWarOptIn,
        ClanWarOptOut,
        Squad
    };

    struct UserInfo {
        DESCRIBED(UserInfo)
        struct Metadata {
            DESCRIBED(Metadata)
            int league = 0, rank = 0;
        };
        UniqueId publicID;
        std::shared_ptr<std::string> name;
        std::shared_ptr<Metadata> metadata;
        /// The name of a `Seniority`, in any case.
        std::shared_ptr<std::string> membershipLevel;

        /// Throws `Format` when the level is absent or names none.
        ::Seniority Seniority() const;
        std::string Name() const { return name ? *name : std::string(); }
    };

    struct ClanInfo {
        DESCRIBED(ClanInfo)
        struct Metadata {
            DESCRIBED(Metadata)
            std::shared_ptr<Clan::Icon> icon;
        };
        UniqueId publicID;
        std::shared_ptr<std::string> name;
        int seniority = 0;
        std::shared_ptr<Metadata> metadata;

        ::Seniority Seniority() const { return static_cast<::Seniority>(seniority); }
    };

    UniqueId id;
    DateTime timestamp;
    std::shared_ptr<std::string> gameId;
    int type = 0;
    std::shared_ptr<ClanInfo> clan;
    std::shared_ptr<UserInfo> player, newOwner, previousOwner, requestor;
    /// Null differs from empty: a notice has no text.
    std::shared_ptr<std::string> message;
    std::shared_ptr<std::vector<UniqueId>> mentions;

    ChatMessageType MsgType() const { return static_cast<ChatMessageType>(type); }
};

/// A message received, with its room.
class ChatMessage {
public:
    ChatMessage(std::string topic, std::shared_ptr<ChatMessageObject> message)
        : _topic(std::move(topic)), _message(std::move(message)) {}
    const std::string& Topic() const { return _topic; }
    const ChatMessageObject& Message() const { return *_message; }

private:
    std::string _topic;
    std::shared_ptr<ChatMessageObject> _message;
};

struct ChatHistoryMessage {
    DESCRIBED(ChatHistoryMessage)
    DateTime timestamp;
    std::string payload, topic;
};

/// Names the sender as their messages show them: their nickname, league and rank, and their clan with their seniority.
void SetSender(ChatMessageObject& message, const User::PrivateProfile& profile);
/// With a new id and the trusted time; a notice's text and mentions are left out.
Json CreateMessageJson(const ChatMessageObject& message, UniqueId id, DateTime now);
/// Null, after a warning, when the text is no message.
std::shared_ptr<ChatMessageObject> ParseMessageJson(std::string_view json);
/// The messages of a history answer, in its order, each dated by its record. Throws `Format` for another answer.
std::vector<ChatMessage> ReadHistory(std::string_view body);
std::string HistoryAddress(std::string_view historyUrl, std::string_view topic, UniqueId player);

} // namespace Chat
