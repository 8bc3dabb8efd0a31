// The squads of the player's clan, as rows of the clan room.

#include "core/localization/LocalizationKey.h"
#include "social/chat/MessagesController.h"
#include "social/clans/ClanSquadRows.h"

ClanSquadRows<Chat::MessageInfo> MessagesController::SquadRowsOf() {
    return {_clanItems, _newClanCount, _maxMessages, [this](const Clan::Squad& squad) {
                const Ref<LocalizationKey> type =
                    squad.matchType == GameType::Ranked ? _rankedMatchKey : _casualMatchKey;
                if (!_squadKey) return std::string();
                return _squadKey->GetLocalized(type ? type->GetLocalized() : std::string());
            }};
}

void MessagesController::AddSquadMessageToClan(std::shared_ptr<Clan::Squad> squad) {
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
