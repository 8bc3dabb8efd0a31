/*
 * Fills the inbox with rows and carries out the answers to invitations. Setup rebuilds the rows
 * from the signed-in player's record, and a row's events lead to routines that ask the server
 * first and change that record only after it agrees. Visiting a clan is passed on to whoever
 * listens to EventVisitClan.
 */
#include "social/clans/InboxController.h"

#include "app/App.h"
#include "data/user/PrivateProfile.h"
#include "data/user/ProfileRecords.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "server/api/ClanRecords.h"
#include "server/api/MetagameHandlerClient.h"
#include "social/clans/ClanItems.h"

#include <algorithm>

using namespace Engine;

DESCRIBE(InboxController, FIELDS(_content, _inviteItem, _messageItem))

Ref<SceneObject> InboxController::InstantiateItem(const Ref<SceneObject>& itemTemplate) {
    const Ref<SceneObject> item = Instantiate(itemTemplate, _content->GetObject());
    item->SetLocalScale(Vector3::One);
    item->SetActive(true);
    return item;
}

// May be called again at any time: the old row objects are destroyed while the lists still name
// them, then both lists start empty.
void InboxController::Setup() {
    if (_invites)
        for (const Ref<ClanInvite>& row : *_invites)
            if (row) DestroyNow(Ref<Object>(row->GetObject()));
    if (_messages)
        for (const Ref<ClanMessage>& row : *_messages)
            if (row) DestroyNow(Ref<Object>(row->GetObject()));
    _invites.emplace();
    _messages.emplace();

    const auto player = App::PrivateUser();
    if (player->ClanId().IsEmpty()) {
        for (const auto& invite : player->PendingInvites()) {
            const auto row = InstantiateItem(_inviteItem)->GetComponent<ClanInvite>();
            row->Setup(invite.badge, invite.name, invite.publicId);
            row->EventDeclineClicked.AddOnce(this, &InboxController::DeclineClicked);
            row->EventJoinClicked.AddOnce(this, &InboxController::JoinClicked);
            row->EventVisitClicked.AddOnce(this, &InboxController::VisitClanClicked);
            _invites->push_back(row);
        }
        return;
    }
    std::vector<HandlerResponses::ClanMessage> messages = player->Messages();
    // Sorts a copy, newest first: times 10, 30, 20 become 30, 20, 10. Being stable, it keeps the
    // player's order for equal times.
    std::ranges::stable_sort(messages, std::greater(), &HandlerResponses::ClanMessage::createdAt);
    for (const auto& message : messages) {
        const auto row = InstantiateItem(_messageItem)->GetComponent<ClanMessage>();
        row->Setup(message);
        _messages->push_back(row);
    }
}

void InboxController::JoinClicked(UniqueId clanId) {
    StartRoutine(AcceptInvitation(clanId));
}

void InboxController::DeclineClicked(UniqueId clanId) {
    StartRoutine(DenyInvitation(clanId));
}

void InboxController::VisitClanClicked(UniqueId clanId) {
    if (EventVisitClan.HasHandlers()) EventVisitClan.Raise(clanId);
}

Routine InboxController::AcceptInvitation(UniqueId clanId) {
    const auto request = App::MetagameClient()->ApproveOrDenyMembershipInvitation(clanId, true);
    co_await request;
    if (request->Valid()) {
        const Clan::ClanProfile& clan = *request->Result();
        const auto player = App::PrivateUser();
        player->SetClanId(clan.publicId);
        player->SetClanName(clan.name);
        player->SetClanLevel(Seniority::member);
        player->SetClanBadge(clan.metadata.badge);
        player->SetClanTrophies(clan.metadata.elo);
        // The list belongs to the player's record, so the accepted invitation cannot return as a
        // row later; other invitations stay.
        std::erase_if(player->PendingInvites(), [&](const auto& invite) { return invite.publicId == clanId; });
        player->UpdateClan();
    }
    // Outside the test, so the popup closes after a failed request as well.
    PopupManager::Instance()->Back();
}

Routine InboxController::DenyInvitation(UniqueId clanId) {
    const auto request = App::MetagameClient()->ApproveOrDenyMembershipInvitation(clanId, false);
    co_await request;
    if (request->IsFaulted()) co_return;
    // The row is looked up only after the wait, because Setup may have rebuilt the list meanwhile;
    // no match is fine.
    if (const auto row = std::ranges::find(*_invites, clanId, &ClanInvite::ClanId); row != _invites->end()) {
        DestroyNow(Ref<Object>((*row)->GetObject()));
        _invites->erase(row);
    }
    // Without this the next Setup would bring the declined row back.
    std::erase_if(App::PrivateUser()->PendingInvites(), [&](const auto& invite) { return invite.publicId == clanId; });
}
