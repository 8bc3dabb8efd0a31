/*
 * Declares the component that builds the inbox rows, answers invitations through the server and
 * hands a wish to visit a clan to its listeners.
 */
#pragma once
#include "base/Event.h"
#include "core/UniqueId.h"
#include "presentation/shell/UiTypes.h"

#include <optional>
#include <vector>

class ClanInvite;
class ClanMessage;

/// The inbox tab of the player's own profile: invitations while the player has no clan, else clan messages.
class InboxController final : public Engine::Component {
    ENGINE_COMPONENT(InboxController)

public:
    Event<UniqueId> EventVisitClan;

    void Setup();
    void JoinClicked(UniqueId clanId);
    void DeclineClicked(UniqueId clanId);
    void VisitClanClicked(UniqueId clanId);

    size_t InviteCount() const { return _invites ? _invites->size() : 0; }
    size_t MessageCount() const { return _messages ? _messages->size() : 0; }

private:
    Ref<Engine::SceneObject> InstantiateItem(const Ref<Engine::SceneObject>& itemTemplate);
    Routine AcceptInvitation(UniqueId clanId);
    Routine DenyInvitation(UniqueId clanId);

    Ref<Engine::LayoutRect> _content;
    Ref<Engine::SceneObject> _inviteItem, _messageItem;
    // Both lists are disengaged until the first Setup, and the counts read 0. Setup engages both
    // but fills at most one, so the other is then empty.
    std::optional<std::vector<Ref<ClanInvite>>> _invites;
    std::optional<std::vector<Ref<ClanMessage>>> _messages;
};
