// The squads of the player's clan, as rows of the clan room.

#include "app/App.h"
#include "base/ScopeExit.h"
#include "core/localization/LocalizationKey.h"
#include "data/user/PrivateProfile.h"
#include "match/modes/GameModeData.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "server/api/MetagameHandlerClient.h"
#include "social/ClanManager.h"
#include "social/chat/MessageItem.h"
#include "social/chat/MessagesController.h"
#include "social/clans/ClanSquadRows.h"
#include "ui/matchmaking/GameModes.h"

// Keeps the clan's squads as rows of the clan room and runs the buttons that create, join and
// leave one. Each row method makes a short-lived ClanSquadRows over the controller's items and
// refreshes the view only when it reports a change. The button methods check the state first, then
// start a routine that sends the request. The row text wraps the localized match type, with the
// casual text standing in for anything not Ranked.
ClanSquadRows<Chat::MessageInfo> MessagesController::SquadRowsOf() {
    return {_clanItems, _newClanCount, _maxMessages, [this](const Clan::Squad& squad) {
                const Ref<LocalizationKey> type =
                    squad.matchType == GameType::Ranked ? _rankedMatchKey : _casualMatchKey;
                if (!_squadKey) return std::string();
                return _squadKey->GetLocalized(type ? type->GetLocalized() : std::string());
            }};
}

void MessagesController::AddSquadMessageToClan(std::shared_ptr<Clan::Squad> squad) {
    // Only a newly added row refreshes the counter; an updated or removed one touches just the
    // scroll view.
    if (!SquadRowsOf().Add(squad)) return;
    UpdateScrollView(false);
    UpdateNewMessagesCounter();
}

void MessagesController::UpdateSquadMessageToClan(std::shared_ptr<Clan::Squad> squad) {
    if (SquadRowsOf().Update(squad)) UpdateScrollView(false);
}

void MessagesController::RemoveSquadMessageToClan(UniqueId squadId) {
    if (SquadRowsOf().Remove(squadId)) UpdateScrollView(false);
}

void MessagesController::JoinSquad(MessageItem& item) {
    const std::shared_ptr<Chat::MessageInfo>& info = item.Info();
    if (info && info->squad) StartRoutine(JoinSquadTask(Ref(&item), info->squad));
}

Routine MessagesController::JoinSquadTask(Ref<MessageItem> item, std::shared_ptr<Clan::Squad> squad) {
    // Nothing is sent if the player already has a squad or this one is in a game. The whole squad
    // is passed in, not just its id, so that its status can be read here.
    if (App::GetClanManager()->LocalPlayerSquad() || squad->status == "ingame") co_return;
    item->SetJoinButtonInteractable(false);
    const auto request = App::MetagameClient()->JoinSquad(squad->squadId);
    co_await request;
    if (!request->IsFaulted()) co_return;
    // The row may have been destroyed while the request ran, so the Ref is tested again.
    if (item) item->SetJoinButtonInteractable(true);
    // Of the faults, this one alone is explained to the player, and only when both texts are set.
    if (request->ErrorMessage() == "ZRV-500" && _joinSquadErrorTitle && _joinSquadErrorDescription)
        PopupManager::Instance()->ShowScreen<ErrorPopup>()->Setup(_joinSquadErrorTitle->GetLocalized(),
                                                                  _joinSquadErrorDescription->GetLocalized());
}

void MessagesController::LeaveSquad(MessageItem& item) {
    const std::shared_ptr<Chat::MessageInfo>& info = item.Info();
    if (info && info->squad) StartRoutine(LeaveSquadTask(Ref(&item), info->squad->squadId));
}

Routine MessagesController::LeaveSquadTask(Ref<MessageItem> item, UniqueId squadId) {
    item->SetLeaveButtonInteractable(false);
    const auto request = App::MetagameClient()->LeaveSquad(squadId);
    co_await request;
    if (request->IsFaulted() && item) item->SetLeaveButtonInteractable(true);
}

void MessagesController::CreateSquadFromBar() {
    const auto player = App::PrivateUser();
    // A missing profile or either balance below zero blocks the creation; a balance of exactly 0
    // passes.
    if (!player || player->HardCurrency() < 0 || player->SoftCurrency() < 0) return;
    if (!player->ClanId().IsEmpty() && !_creatingSquad) StartRoutine(CreateSquadTask());
}

Routine MessagesController::CreateSquadTask() {
    // Without a selection the mode list is refreshed once and asked again; if there is still none,
    // the squad is made as Casual.
    if (_gameModes && !_gameModes->SelectedMode()) _gameModes->Refresh();
    const Ref<GameModeData> mode = _gameModes ? _gameModes->SelectedMode() : nullptr;
    // Stops CreateSquadFromBar from starting a second request; the ScopeExit clears it whichever
    // way the routine ends.
    _creatingSquad = true;
    const ScopeExit done{[this] { _creatingSquad = false; }};
    const auto request =
        App::MetagameClient()->CreateSquad(App::PrivateUser()->ClanId(), mode ? mode->GetGameType() : GameType::Casual);
    co_await request;
    request->Exception();
}

void MessagesController::LeaveSquadFromBar() {
    if (!_leavingCurrentSquad && App::GetClanManager()->LocalPlayerSquad()) StartRoutine(LeaveSquadOnPreBattlePopUp());
}

Routine MessagesController::LeaveSquadOnPreBattlePopUp() {
    _leavingCurrentSquad = true;
    const ScopeExit done{[this] { _leavingCurrentSquad = false; }};
    const auto request = App::MetagameClient()->LeaveSquad(App::GetClanManager()->LocalPlayerSquad()->squadId);
    co_await request;
    request->Exception();
}

void MessagesController::UpdateClanSquadButtons() {
    // Before the clan manager exists the player counts as squadless, so the create button shows.
    const bool inSquad = App::GetClanManager() && App::GetClanManager()->LocalPlayerSquad();
    SetShown(_leaveSquadButton, inSquad);
    SetShown(_createSquadButton, !inSquad);
}
