/*
 * Turns chat messages into JSON text and back. On the way out, `SetSender` fills in who is
 * speaking and `CreateMessageJson` writes the object with the id and time it is given. On the way
 * in, `ParseMessageJson` reads a single message and `ReadHistory` a list of records, each carrying
 * such a message as text inside it. Both shorten overlong dates before the fields are converted.
 */
#include "social/chat/ChatMessages.h"

#include "base/Fields.h"
#include "base/JsonMapping.h"
#include "base/Log.h"
#include "base/Text.h"
#include "data/user/PrivateProfile.h"
#include "server/api/ClanRecords.h"

namespace Chat {

using UserInfo = ChatMessageObject::UserInfo;
using ClanInfo = ChatMessageObject::ClanInfo;

DESCRIBE(UserInfo::Metadata, FIELDS(league, rank))
DESCRIBE(UserInfo, FIELDS(publicID, name, metadata, membershipLevel))
DESCRIBE(ClanInfo::Metadata, FIELDS(icon))
DESCRIBE(ClanInfo, FIELDS(publicID, name, seniority, metadata))
DESCRIBE(ChatMessageObject,
         FIELDS(id, timestamp, gameId, type, clan, player, newOwner, previousOwner, requestor, message, mentions))
DESCRIBE(ChatHistoryMessage, FIELDS(timestamp, payload, topic))

namespace {

constexpr const char *GameId = "torvane", *NoNickname = "Player";
constexpr size_t LongestDate = 28, KeptDateStart = 27;

// Missing metadata is written as league 0 and rank 0, and a missing name as an empty text, so the
// members are present in any case. The membership level is not written.
Json UserJson(const UserInfo& user) {
    const UserInfo::Metadata metadata = user.metadata ? *user.metadata : UserInfo::Metadata{};
    return Json::Object({{"publicID", user.publicID.ToString()},
                         {"name", user.Name()},
                         {"metadata", Json::Object({{"league", metadata.league}, {"rank", metadata.rank}})}});
}

/// The chat's own order of a badge's members, which differs from the clan requests'.
Json BadgeJson(const Clan::Icon& icon) {
    Json colors = Json::Array();
    for (const float color : icon.colors) colors.Add(color);
    return Json::Object({{"colors", std::move(colors)}, {"isHorizontal", icon.isHorizontal}, {"icon", icon.icon}});
}

Json ClanJson(const ClanInfo& clan) {
    // A clan without a badge gets a default-constructed one, so that the "icon" member keeps its
    // shape.
    const Clan::Icon icon = clan.metadata && clan.metadata->icon ? *clan.metadata->icon : Clan::Icon{};
    return Json::Object({{"name", clan.name ? *clan.name : std::string()},
                         {"seniority", clan.seniority},
                         {"publicID", clan.publicID.ToString()},
                         {"metadata", Json::Object({{"icon", BadgeJson(icon)}})}});
}

/// Dates with more than seven digits of fraction keep the first seven.
void CutDates(Json& json) {
    // A UTC date with nine digits of fraction has 30 characters. The first 27 end at the seventh
    // digit, and the last character, the "Z", is put back, which makes 28. Other long texts stay
    // whole, because the shortened form has to parse as a date before it replaces anything.
    if (json.IsText() && json.AsText().size() > LongestDate) {
        const std::string& text = json.AsText();
        if (DateTime::TryParseIso(text.substr(0, KeptDateStart) + text.back()))
            json = text.substr(0, KeptDateStart) + text.back();
    } else if (json.IsObject()) {
        // Lists are not entered, which is why `ReadHistory` calls this for each of its items.
        for (auto& member : json.Members()) CutDates(member.second);
    }
}

} // namespace

Seniority UserInfo::Seniority() const {
    // The search counts up from 0 and stops at the first undefined value, so it relies on
    // `Seniority` having no gaps: a level after a gap would not be found.
    if (membershipLevel)
        for (int level = 0; IsDefined(static_cast<::Seniority>(level)); ++level)
            if (Text::EqualsIgnoringCase(EnumName(static_cast<::Seniority>(level)), *membershipLevel))
                return static_cast<::Seniority>(level);
    throw Error(ErrorKind::Format, "The membership level names no seniority");
}

void SetSender(ChatMessageObject& message, const User::PrivateProfile& profile) {
    message.requestor = std::make_shared<UserInfo>();
    message.requestor->name =
        std::make_shared<std::string>(profile.Nickname().empty() ? NoNickname : profile.Nickname());
    message.requestor->publicID = profile.PublicId();
    message.requestor->metadata =
        std::make_shared<UserInfo::Metadata>(UserInfo::Metadata{profile.League(), profile.Rank()});
    // Cleared first, so that a message object used again does not keep the clan of an earlier
    // sender.
    message.clan = nullptr;
    if (profile.ClanId().IsEmpty()) return;
    message.clan = std::make_shared<ClanInfo>();
    message.clan->name = std::make_shared<std::string>(profile.ClanName());
    message.clan->publicID = profile.ClanId();
    message.clan->metadata = std::make_shared<ClanInfo::Metadata>();
    message.clan->metadata->icon = profile.ClanBadge();
    message.clan->seniority = static_cast<int>(profile.ClanLevel());
}

// The message's own id and timestamp are ignored in favour of the arguments. `newOwner` and
// `previousOwner` are not written.
Json CreateMessageJson(const ChatMessageObject& message, UniqueId id, DateTime now) {
    Json json =
        Json::Object({{"id", id.ToString()}, {"timestamp", now.ToIso()}, {"gameID", GameId}, {"type", message.type}});
    if (message.MsgType() == ChatMessageObject::ChatMessageType::Normal) {
        json.Set("message", message.message ? Json(*message.message) : Json());
        if (message.mentions) {
            Json mentions = Json::Array();
            for (const UniqueId mention : *message.mentions) mentions.Add(mention.ToString());
            json.Set("mentions", std::move(mentions));
        }
    }
    if (message.requestor) json.Set("requestor", UserJson(*message.requestor));
    if (message.player) json.Set("player", UserJson(*message.player));
    if (message.clan) json.Set("clan", ClanJson(*message.clan));
    Log::Debug("Chat message {}", json.ToString());
    return json;
}

std::shared_ptr<ChatMessageObject> ParseMessageJson(std::string_view text) {
    // Syntax errors, a value that is no object and fields that do not convert all end in the same
    // null, so callers have to test the result before using it.
    try {
        Json json = Json::Parse(text);
        if (!json.IsObject()) throw Error(ErrorKind::Format, "A chat message is an object");
        CutDates(json);
        return std::make_shared<ChatMessageObject>(FromJson<ChatMessageObject>(json));
    } catch (const std::exception& failure) {
        Log::Warning("{}", failure.what());
        return nullptr;
    }
}

std::vector<ChatMessage> ReadHistory(std::string_view body) {
    Json json = Json::Parse(body);
    CutDates(json);
    if (!json.IsArray()) throw Error(ErrorKind::Format, "The history is a list");
    std::vector<ChatMessage> messages;
    for (Json& item : json.Items()) {
        CutDates(item);
        // A record that does not convert throws out of the whole call, whereas an unreadable
        // payload below costs just that one message.
        const auto record = FromJson<ChatHistoryMessage>(item);
        // The payload is JSON held in a text, which the date cutting above does not look into;
        // `ParseMessageJson` parses it and cuts its dates separately.
        if (const auto message = ParseMessageJson(record.payload)) {
            message->timestamp = record.timestamp;
            messages.emplace_back(record.topic, message);
        }
    }
    return messages;
}

std::string HistoryAddress(std::string_view historyUrl, std::string_view topic, UniqueId player) {
    // The base address is expected without a slash at its end. The topic goes in unescaped, so its
    // own slashes become part of the path. At most 40 messages are asked for.
    return std::string(historyUrl) + "/history/" + std::string(topic) + "?userid=" + std::string(UserPrefix) +
           player.ToString() + "&limit=40";
}

} // namespace Chat
