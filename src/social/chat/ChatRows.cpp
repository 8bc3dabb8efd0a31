/*
 * Builds the rows that the chat shows from received messages and keeps them in a capped list.
 * `AddToList` turns away duplicates, messages from the future and muted senders, then has
 * `CreateMessageInfo` make the row, whose text comes from `NoticeOf`. A message without a text
 * result gets no row, while an empty text still gets one. `FindTriggerMessage` later searches
 * those rows for the request that an approval or denial answers.
 */
#include "social/chat/ChatRows.h"

#include "server/api/ClanRecords.h"
#include "social/chat/ChatFilters.h"

#include <algorithm>

namespace Chat {
namespace {

using Kind = ChatMessageObject::ChatMessageType;
// The comparison in `AddToList` is strict, so a message exactly two seconds ahead still passes and
// one three seconds ahead is refused.
const TimeSpan ClockTolerance = TimeSpan::FromSeconds(2);
using UserInfo = ChatMessageObject::UserInfo;

bool Same(const std::shared_ptr<UserInfo>& a, const std::shared_ptr<UserInfo>& b) {
    // Both pointers are dereferenced, so callers check them for null first.
    return a->publicID == b->publicID;
}

/// The notice's text, or nothing when it lacks a record that it names.
std::optional<std::string> NoticeOf(const ChatMessageObject& message, const NoticeText& texts) {
    const auto& player = message.player;
    const auto& requestor = message.requestor;
    const auto text = [&](int index, const std::vector<std::string>& arguments = {}) {
        // Without a text provider the notices come out empty, but their rows are still made.
        return texts ? texts(message.MsgType(), index, arguments) : std::string();
    };
    switch (message.MsgType()) {
    case Kind::Normal: return message.message ? *message.message : std::string();
    case Kind::ClanUpdated: return std::nullopt;
    // Without a new owner this notice keeps a row with an empty text, unlike the transfer below,
    // which gets no row.
    case Kind::ClanOwnerLeft: return message.newOwner ? text(0, {message.newOwner->Name()}) : std::string();
    case Kind::ClanOwnershipTransferred:
        if (!message.newOwner) return std::nullopt;
        return text(0, {message.newOwner->Name()});
    case Kind::ClanWarOptIn:
    case Kind::ClanWarOptOut: return text(0);
    case Kind::Squad: return std::string();
    default: break;
    }
    // The type is a plain number from the message and may be none of the enum's values. Types 7 to
    // 12 go on; any other that gets here, such as 99, yields an empty text. The check also leaves
    // `MemberLeft` as the sole case for the `default` below.
    if (message.type < static_cast<int>(Kind::MembershipCreated) || message.type > static_cast<int>(Kind::MemberLeft))
        return std::string();
    // The membership notices name both players.
    if (!player || !requestor) return std::nullopt;
    const bool self = Same(player, requestor);
    switch (message.MsgType()) {
    // A request counts only when player and requestor are the same; a denial, two lines down, only
    // when they differ.
    case Kind::MembershipCreated: return self ? std::optional(text(0, {requestor->Name()})) : std::nullopt;
    case Kind::MembershipApproved: return text(self ? 1 : 0, {player->Name()});
    case Kind::MembershipDenied: return self ? std::nullopt : std::optional(text(0, {player->Name()}));
    case Kind::MemberPromoted: return text(0, {player->Name(), requestor->Name()});
    case Kind::MemberDemoted:
        // `Seniority()` throws when the level is absent or unknown, and such a notice is then
        // dropped instead of stopping the caller.
        try {
            const bool vice = player->Seniority() == Seniority::viceCommander;
            return text(0, {player->Name(), vice ? player->Name() : requestor->Name()});
        } catch (const Error&) {
            return std::nullopt;
        }
    // Someone who left by themselves is named alone; otherwise the one who acted comes first and
    // the player second.
    default: return self ? text(0, {requestor->Name()}) : text(1, {requestor->Name(), player->Name()});
    }
}

} // namespace

std::shared_ptr<MessageInfo> CreateMessageInfo(const ChatMessageObject& message, const NoticeText& texts) {
    const auto text = NoticeOf(message, texts);
    if (!text) return nullptr;
    auto row = std::make_shared<MessageInfo>();
    // The new owner stands in for a missing requestor. With neither, the sender's fields keep
    // their defaults.
    if (const auto& sender = message.requestor ? message.requestor : message.newOwner) {
        row->playerName = sender->Name();
        row->requestorPublicID = sender->publicID;
        if (sender->metadata) {
            row->league = sender->metadata->league;
            row->rank = sender->metadata->rank;
        }
    }
    row->type = message.type;
    row->playerPublicID = message.player ? message.player->publicID : UniqueId::Empty;
    row->messageId = message.id;
    row->timestamp = message.timestamp;
    row->message = *text;
    // Notices leave the clan fields unset even when the message carries a clan.
    if (message.MsgType() == Kind::Normal && message.clan) {
        const ChatMessageObject::ClanInfo& clan = *message.clan;
        row->legionName = std::make_shared<std::string>(clan.name ? *clan.name : std::string());
        row->icon = clan.metadata ? clan.metadata->icon : nullptr;
        row->clanID = clan.publicID;
        row->seniority = clan.Seniority();
    }
    return row;
}

bool AddToList(Rows& rows, const ChatMessageObject& message, bool toEnd, const RowRules& rules) {
    if (std::ranges::any_of(rows, [&](const auto& row) { return row->messageId == message.id; })) return false;
    // The trusted clock is set from a time in whole seconds, so a message just sent may seem a little ahead of it.
    if (message.timestamp > rules.now + ClockTolerance) return false;
    if (message.requestor && rules.muted && rules.muted->IsBanned(message.requestor->publicID)) return false;
    const auto row = CreateMessageInfo(message, rules.texts);
    if (!row) return false;
    // Masked in the row alone, after the names have been put into the text, so a dotted name
    // inside a notice is masked too.
    if (rules.maskLinks) row->message = MaskLinks(row->message);
    // Rows are oldest first, and the cap always drops the oldest.
    const auto place =
        toEnd ? rows.end()
              : std::ranges::find_if(rows, [&](const auto& other) { return other->timestamp > row->timestamp; });
    // With a cap of 3 and rows at 10, 20 and 30, a message at 5 would be the one dropped again, so
    // it is refused. One at 25 goes in before 30, and the row at 10 is erased. Equal times keep
    // their order of arrival, as the search looks for a strictly later row.
    if (rows.size() >= rules.maxMessages && place == rows.begin()) return false;
    rows.insert(place, row);
    if (rows.size() > rules.maxMessages) rows.erase(rows.begin());
    return true;
}

// The request's row has the applicant as its requestor, so it is matched against the answer's
// player. Rows are searched from the front, so the first of several earlier requests is returned,
// and `Empty` if there is none.
UniqueId FindTriggerMessage(const ChatMessageObject& message, const Rows& rows) {
    if ((message.MsgType() != Kind::MembershipApproved && message.MsgType() != Kind::MembershipDenied) ||
        !message.player || !message.requestor || Same(message.player, message.requestor))
        return UniqueId::Empty;
    for (const auto& row : rows)
        if (row->requestorPublicID == message.player->publicID &&
            row->type == static_cast<int>(Kind::MembershipCreated) && row->timestamp < message.timestamp)
            return row->messageId;
    return UniqueId::Empty;
}

} // namespace Chat
