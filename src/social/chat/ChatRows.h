#pragma once
#include "social/chat/ChatMessages.h"
#include "social/chat/MessageItem.h"

#include <functional>

class PlayerBanList;

/// How chat messages become the rows of a tab.
namespace Chat {

using MessageInfo = MessageItem::MessageInfo;
using Rows = std::vector<std::shared_ptr<MessageInfo>>;
/// A notice's text `index` of a kind, with its arguments filled in; empty when there is none.
using NoticeText = std::function<std::string(ChatMessageObject::ChatMessageType, int index,
                                             const std::vector<std::string>& arguments)>;

/// Null for what is not shown, and for a notice that lacks the records it names.
std::shared_ptr<MessageInfo> CreateMessageInfo(const ChatMessageObject& message, const NoticeText& texts);

struct RowRules {
    size_t maxMessages = 0;
    DateTime now;
    const PlayerBanList* muted = nullptr;
    bool maskLinks = false;
    NoticeText texts;
};

/// False for a message that is there already, from the future, by a muted player, or not shown. A full list loses
/// its oldest row.
bool AddToList(Rows& rows, const ChatMessageObject& message, bool toEnd, const RowRules& rules);

/// The id of the application that an approval or a refusal by another member answers, or the empty id.
UniqueId FindTriggerMessage(const ChatMessageObject& message, const Rows& rows);

} // namespace Chat
