/*
 * Fills the squad and loadout rows of the matchmaking screens from clan and weapon data. Each
 * Setup draws one snapshot into the widgets and keeps no reference to it, so changed data has to
 * be passed in again. The row of a clan squad also remembers the squad's id, which joining later
 * sends to the server. A match in progress locks that row, and a full squad swaps its join button
 * for a label.
 */
#include "ui/matchmaking/SquadRows.h"

#include "app/App.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "data/items/WeaponData.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/ui/Button.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "server/api/ClanRecords.h"
#include "server/api/MetagameHandlerClient.h"

using namespace Engine;

DESCRIBE(LoadoutSquadMember,
         FIELDS(_squadMemberGroup, _waitingForPlayerGroup, _playerNameLabel, _playerNameColor, _friendNameColor,
                _trophyAmountLabel, _squadLeaderObject, _rankImage, _readyGroup, _notReadyGroup))
DESCRIBE(LoadoutWeaponItem, OPTIONAL(_thumbActive, _nameActive, _categoryActive, _powerActive))
DESCRIBE(PreBattleSquadItem,
         FIELDS(_squadTitle, _squadTitleKey, _members, _emptyColor, _filledColor, _join, _full, _inBattleLabel,
                _joinButtonFrame, _bg, _bgActiveColor, _bgDisabledColor, _joinSquadErrorTitle,
                _joinSquadErrorDescription),
         PROPERTIES(SquadId), METHODS(JoinSquad))

void LoadoutSquadMember::Setup(const Clan::SquadMember* member, bool isLeader) {
    SetShown(_squadMemberGroup, member != nullptr);
    SetShown(_waitingForPlayerGroup, member == nullptr);
    if (!member) {
        // The waiting animation starts over each time the place is drawn as free. The return below
        // also keeps the rest from reading a null member.
        for (const Ref<TweenColor> tween : _waitingForPlayerGroup->GetComponentsInChildren<TweenColor>()) {
            tween->ResetToBeginning();
            tween->PlayForward();
        }
        return;
    }
    // Without a private user nobody counts as the player, and the name gets the friend colour.
    const bool own = App::PrivateUser() && member->publicId == App::PrivateUser()->PublicId();
    SetText(_playerNameLabel, member->name);
    _playerNameLabel->SetColor(own ? _playerNameColor : _friendNameColor);
    SetNumber(_trophyAmountLabel, member->elo);
    SetShown(_squadLeaderObject, isLeader);
    const auto& badges = GameCatalog::Get().GetGameData().RankingSprites();
    // A rank outside the list leaves the image untouched: with 10 badges, ranks 0 to 9 are drawn.
    if (member->rank >= 0 && member->rank < std::ssize(badges)) SetSprite(_rankImage, badges[member->rank]);
}

// Works apart from Setup, which leaves both marks alone, so a caller has to set the status as
// well.
void LoadoutSquadMember::SetReadyStatus(const std::string& status) {
    SetShown(_readyGroup, status != Idle);
    SetShown(_notReadyGroup, status == Idle);
}

void LoadoutWeaponItem::Setup(const std::shared_ptr<WeaponDataItem>& weapon) {
    if (!weapon) return;
    SetSprite(_thumbActive, weapon->Icon());
    SetText(_nameActive, weapon->Data()->Title());
    if (const auto category = GameCatalog::Get().GetGameData().GetWeaponCategoryLocalization(weapon->Category()))
        SetText(_categoryActive, Text::ToUpper(category->GetLocalized()));
    SetNumber(_powerActive, weapon->Power());
}

void PreBattleSquadItem::Setup(const Clan::Squad& squad) {
    // The title below reads the first member, so an empty squad leaves the whole row as it was,
    // its id included.
    if (squad.members.empty()) return;
    const bool outOfMatch = squad.status == OutOfMatch;
    _bg->SetColor(outOfMatch ? _bgActiveColor : _bgDisabledColor);
    SetShown(_inBattleLabel, !outOfMatch);
    SetShown(_joinButtonFrame, outOfMatch);
    SetText(_squadTitle, _squadTitleKey->GetLocalized(squad.members.front().name));
    const int count = static_cast<int>(squad.members.size());
    // With four dots and three members, dots 0 to 2 are filled and dot 3 gets the empty colour.
    for (int dot = 0; dot < std::ssize(_members); ++dot)
        if (_members[dot]) _members[dot]->SetColor(dot < count ? _filledColor : _emptyColor);
    // Outside a match, three members show the join button and four show the full label. During a
    // match both stay hidden.
    SetShown(_join, count < FullSquad && outOfMatch);
    SetShown(_full, count == FullSquad && outOfMatch);
    _squadId = squad.squadId;
}

void PreBattleSquadItem::JoinSquad() {
    StartRoutine(JoinSquadRoutine());
}

Routine PreBattleSquadItem::JoinSquadRoutine() {
    const auto join = App::MetagameClient()->JoinSquad(_squadId);
    co_await join;
    // The popup answers this one refusal; a join that fails otherwise ends without a message here.
    if (join->IsFaulted() && join->ErrorMessage() == JoinRefused)
        PopupManager::Instance()->ShowScreen<ErrorPopup>()->Setup(_joinSquadErrorTitle->GetLocalized(),
                                                                  _joinSquadErrorDescription->GetLocalized());
}
