#pragma once
#include "base/Event.h"
#include "core/UniqueId.h"
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"

#include <memory>

namespace Clan {
struct Icon;
}
namespace HandlerResponses {
struct ClanMessage;
}
class ClanBadge;

/// An inbox row: a clan's invitation, with join, decline and visit.
class ClanInvite final : public Engine::Component {
    ENGINE_COMPONENT(ClanInvite)

public:
    Event<UniqueId> EventJoinClicked, EventDeclineClicked, EventVisitClicked;

    void Setup(const std::shared_ptr<Clan::Icon>& badge, const std::string& clanName, UniqueId clanId);
    UniqueId ClanId() const { return _clanId; }

    void JoinButton() { EventJoinClicked.Raise(_clanId); }
    void DeclineButton() { EventDeclineClicked.Raise(_clanId); }
    void VisitButton() { EventVisitClicked.Raise(_clanId); }

private:
    Ref<ClanBadge> _clanBadge;
    Ref<Engine::Label> _clanName;
    UniqueId _clanId;
};

/// An inbox row: a message that a commander sent to the clan.
class ClanMessage final : public Engine::Component {
    ENGINE_COMPONENT(ClanMessage)

public:
    void Setup(const HandlerResponses::ClanMessage& message);

private:
    Ref<Engine::Label> _clanName, _senderName, _messageTitle, _messageBody, _time;
    Ref<ClanBadge> _clanBadge;
};

/// Where a commander or vice-commander writes to the whole clan. Sending starts the cooldown of this device.
class MessageClan final : public PopupWindow {
    ENGINE_COMPONENT(MessageClan)

public:
    Event<> EventMessageSent;

    void OnTitleEnd(const std::string& text);
    void OnMessageEnd(const std::string& text);
    void Send();

protected:
    void OnShow() override;

private:
    Ref<Engine::Label> _titleWarning, _messageWarning;
    std::string _title, _message;
};
