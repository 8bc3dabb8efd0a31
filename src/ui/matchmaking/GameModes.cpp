/*
 * Works out which ranked and casual modes are on offer, shows them and keeps the player's choice.
 * Refresh loads the modes and ends in RankedSelected or CasualSelected, which update the marks,
 * store the choice and pass it on for a squad. OnFrame counts down to the next casual mode and
 * asks UpdateCasualMode for a new one when the date passes. The number of matches played decides
 * both whether ranked is open and whether casual rotates. With _hasUI false the choice still
 * works, but no widgets are touched.
 */
#include "ui/matchmaking/GameModes.h"

#include "app/App.h"
#include "core/localization/LocalizationKey.h"
#include "core/utils/TextFormats.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/user/PrivateProfile.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeData.h"
#include "presentation/shell/UiKit.h"
#include "server/api/ClanRecords.h"
#include "server/api/MetagameHandlerClient.h"
#include "social/ClanManager.h"

using namespace Engine;

DESCRIBE(GameModes, FIELDS(_hasUI),
         OPTIONAL(_rankedModeTitle, _rankedSelected, _rankedNotSelected, _rankedDescription, _leagueBadge,
                  _trohpiesCountLabel, _casualThumb, _casualModeTitle, _timeForNextMode, _casualSelected,
                  _casualNotSelected, _nextModeIn, _nextModeInObject, _casualDescription, _rankedLockedLocalization,
                  _rankedLockedOneLocalization, _rankedLocked, _rankedLockedLabel, _rankedUnlockedFlash),
         PROPERTIES(SelectedMode), METHODS(Refresh, RankedSelected, CasualSelected))

namespace {

const GameInfo::MatchMaker& Settings() {
    return GameCatalog::Rules().matchmaker;
}

// Needs a loaded private user; Refresh, OnEnabled and OnFrame check for one before they get here.
int MatchesPlayed() {
    return App::PrivateUser()->BattleStats().Matches();
}

std::string Localized(const Ref<LocalizationKey>& key) {
    return key ? key->GetLocalized() : std::string{};
}

} // namespace

// Time is cut into periods counted from the Unix epoch, so equal clocks and rules give the same
// mode with no stored state. With a period of 3600 and three modes, second 7300 lies in period 2,
// which gives index 2 and a change at 3 * 3600 = 10800.
CasualRotation CasualRotation::At(double unixSeconds, const std::vector<GameMode>& rotation, int periodSeconds,
                                  bool canRotate, GameMode startMode) {
    // This guard also keeps the division and the remainder below from dividing by zero.
    if (rotation.empty() || periodSeconds <= 0) return {startMode, std::nullopt};
    const auto period = static_cast<int32_t>(unixSeconds / periodSeconds);
    const size_t index = static_cast<size_t>(period % static_cast<int32_t>(rotation.size()));
    // In 64 bits: the product passes 32 bits in 2038.
    const DateTime change = DateTime::FromUnixSeconds((static_cast<int64_t>(period) + 1) * periodSeconds);
    // The date is given even while the start mode is forced, so callers test CasualCanRotate as
    // well before they show a countdown.
    return {canRotate ? rotation[index] : startMode, change};
}

// The limit itself counts as open: with 5 blocked matches, ranked is locked at 4 played and open
// at 5.
bool GameModes::RankedActive() const {
    return MatchesPlayed() >= Settings().ranked.blockedForNMatches;
}

bool GameModes::CasualCanRotate() const {
    return MatchesPlayed() >= Settings().casual.forceModeForStart.forceModeForNMatches;
}

void GameModes::UpdateCasualMode() {
    const GameInfo::Casual& casual = Settings().casual;
    // Ticks are divided as doubles, so the fraction of a second is kept.
    const double now = static_cast<double>((App::UtcNow() - DateTime::UnixEpoch()).Ticks()) / TimeSpan::TicksPerSecond;
    const CasualRotation rotation = CasualRotation::At(now, casual.gameModes, casual.periodSeconds, CasualCanRotate(),
                                                       casual.forceModeForStart.gameMode);
    _casualMode = App::Get<MatchManager>()->GetMode(rotation.mode);
    _modeChangeDate = rotation.changeDate;
    // The mode and the date are stored before this exit, because a component without UI still
    // needs them.
    if (!_hasUI || !_casualMode) return;
    SetSprite(_casualThumb, _casualMode->Thumbnail());
    SetText(_casualModeTitle, Localized(_casualMode->TitleKey()));
    SetText(_casualDescription, Localized(_casualMode->DescriptionKey()));
    SetShown(_nextModeInObject, CasualCanRotate() && _modeChangeDate.has_value());
}

void GameModes::OnFrame() {
    // The date starts at the minimum value, so the first frame that gets past this check counts as
    // overdue and loads the current mode.
    if (!App::PrivateUser() || !CasualCanRotate() || !_modeChangeDate) return;
    if (App::UtcNow() > *_modeChangeDate) UpdateCasualMode();
    // Tested again because UpdateCasualMode may just have emptied the date.
    if (!_modeChangeDate || !_hasUI) return;
    const TimeSpan remaining = *_modeChangeDate - App::UtcNow();
    if (_nextModeIn) SetText(_timeForNextMode, _nextModeIn->GetLocalized(Utils::FormatTimeSpanShorter(remaining)));
}

void GameModes::OnEnabled() {
    if (!_hasUI || !App::IsValid() || !App::PrivateUser()) return;
    SetShown(_rankedLocked, !RankedActive());
    // Equality, not "at least": the flash plays when ranked has just opened and stops appearing
    // once one more match is played.
    if (MatchesPlayed() == Settings().ranked.blockedForNMatches) StartRoutine(FlashUnlocked());
}

Routine GameModes::FlashUnlocked() {
    if (!_rankedUnlockedFlash) co_return;
    SetShown(_rankedUnlockedFlash, true);
    const Ref<Tweener> tween = _rankedUnlockedFlash->GetComponent<Tweener>();
    float duration = 0;
    if (tween) {
        tween->ResetToBeginning();
        tween->PlayForward();
        duration = tween->Duration();
    }
    // Without a tween the duration is 0 and the flash stays for 0.1 seconds.
    co_await Seconds{duration + 0.1f};
    SetShown(_rankedUnlockedFlash, false);
}

void GameModes::Refresh() {
    if (!App::PrivateUser()) return;
    const User::PrivateProfile& profile = *App::PrivateUser();
    _rankedMode = App::Get<MatchManager>()->RankedMode();
    if (_hasUI && _rankedMode) {
        SetText(_rankedModeTitle, Localized(_rankedMode->TitleKey()));
        SetText(_rankedDescription, Localized(_rankedMode->DescriptionKey()));
        // With 5 blocked matches and 4 played, 1 is left and the singular text is used if it is
        // set. Once ranked is open the number is 0 or less, but OnEnabled hides the lock by then.
        const int left = Settings().ranked.blockedForNMatches - MatchesPlayed();
        const Ref<LocalizationKey> locked =
            left == 1 && _rankedLockedOneLocalization ? _rankedLockedOneLocalization : _rankedLockedLocalization;
        if (locked) SetText(_rankedLockedLabel, locked->GetLocalized(ToText(left)));
        if (_trohpiesCountLabel) {
            // The label's parent is switched, so whatever sits beside the number goes with it when
            // there are no trophies.
            SetShown(Ref<SceneObject>(_trohpiesCountLabel->GetObject().Parent()), profile.Trophies() > 0);
            SetNumber(_trohpiesCountLabel, profile.Trophies());
        }
    }
    if (!_selectedMode) {
        _selectedMode = MatchesPlayed() < Settings().ranked.blockedForNMatches ? _casualMode : _rankedMode;
        UpdateCasualMode();
    }
    // Goes through the same methods as a press, so a refresh by a squad's leader also sends the
    // mode to the server.
    if (_selectedMode && _selectedMode == _rankedMode)
        RankedSelected();
    else
        CasualSelected();
}

void GameModes::SetMode(GameType type) {
    if (type == GameType::Casual) {
        UpdateCasualMode();
        _selectedMode = _casualMode;
    } else {
        _selectedMode = App::Get<MatchManager>()->RankedMode();
    }
}

void GameModes::RankedSelected() {
    // While ranked is locked the press changes neither the marks nor the choice.
    if (!RankedActive()) return;
    ShowChoice(true);
    _selectedMode = _rankedMode;
    SendSquadMatchType(GameType::Ranked);
}

void GameModes::CasualSelected() {
    ShowChoice(false);
    _selectedMode = _casualMode;
    SendSquadMatchType(GameType::Casual);
}

void GameModes::ShowChoice(bool ranked) const {
    if (!_hasUI) return;
    SetShown(_rankedSelected, ranked);
    SetShown(_casualNotSelected, ranked);
    SetShown(_rankedNotSelected, !ranked);
    SetShown(_casualSelected, !ranked);
}

// The first member in the list is taken as the leader; for other members, or without a squad,
// nothing is sent.
void GameModes::SendSquadMatchType(GameType type) const {
    const Ref<ClanManager> clans = App::GetClanManager();
    const auto& squad = clans ? clans->LocalPlayerSquad() : nullptr;
    if (!squad || squad->members.empty() || squad->members.front().publicId != App::PrivateUser()->PublicId()) return;
    App::MetagameClient()->ChangeSquadGameMode(squad->squadId, type);
}
