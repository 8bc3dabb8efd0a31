/*
 * Draws the road of leagues and fills the popups that open from it, using the profile, the
 * catalogue and the chest data. Entering a state that shows the screen builds the columns once;
 * SetupScreen then sets the bar, the scroll position, the highlight and the season panel. Later
 * trophy or league events run the same setup without a promotion. The free functions at the top
 * hold the trophy arithmetic, so the bar, the column labels, the season panel and the season popup
 * work from the same numbers. A popup is shown first and filled by its Setup afterwards.
 */
#include "progression/leagues/LeagueScreen.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "core/Constants.h"
#include "core/utils/TextFormats.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "data/GameInfo.h"
#include "data/LeagueData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ChestDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "data/user/ProfileRecords.h"
#include "engine/math/Math.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/LeagueBadgeController.h"
#include "store/ui/StoreScreens.h"

using namespace Engine;
using HandlerResponses::SeasonReset;

// The two tweeners listed as optional may be null; LeagueUpAnimation skips one that is.
DESCRIBE(LeagueItemController,
         FIELDS(_leagueName, _victoryReward, _leagueBadgeAnchor, _leagueBadgeTemplate, _leagueBaseTrophyAmount,
                _leagueMiddleTrophyAmount, _unlockedHeroesPanel, _unlockedRect, _unlockedItem),
         OPTIONAL(_badgeTweener, _heroesTweener), METHODS(LeagueInfoButtonClick), PROPERTIES(League))
DESCRIBE(LeagueScreen,
         FIELDS(_marginLeft, _marginRight, _scrollContent, _marginLeftElement, _marginRightElement, _leagueTemplate,
                _leaguesContainer, _leaguesRoot, _trophySlider, _trophyLabel, _leagueGradient, _seasonResetGroup,
                _seasonResetChestGroup, _seasonResetChestImage, _seasonResetEndTime, _seasonResetTrophyAmount),
         METHODS(SeasonInfoButtonClick), PROPERTIES(BarValue, IsLeagueUpRunning))
DESCRIBE(LeagueChestController::ContentGroup, FIELDS(Rarity, GroupRoot, AmountLabel, RarityLabel))
DESCRIBE(LeagueChestController, FIELDS(_title, _chestIcon, _softGroup, _softLabel, _cardsGroup, _cardsLabel,
                                       _containsAtLeastGroup, _contentGroups))
DESCRIBE(LeagueInfoPopup, FIELDS(_title, _leagueBadgeAnchor, _leagueBadgeTemplate, _leagueChestsController))
DESCRIBE(LeagueSeasonInfoPopup,
         FIELDS(_seasonChestController, _seasonResetNoRewardsLabel, _seasonResetInfoLabel, _seasonResetNoRewardsKey,
                _seasonResetReachTrophiesKey, _seasonResetInfoLabelKey))
DESCRIBE(UnlockedItem, FIELDS(_icon, _glow, _border, _bgBig, _bgSmall))
DESCRIBE(UnlockedCharacterItem, FIELDS(_icon))
DESCRIBE(UnlockedWeaponItem, FIELDS(_thumb, _stars, _name, _weaponType))

namespace {

// How long the bar and the trophy count take to run up after a promotion.
constexpr float LeagueUpSeconds = 2;

// In catalogue order. PeakLeague depends on that order rising by required trophies.
const std::vector<Ref<LeagueData>>& Leagues() {
    return GameCatalog::Get().Leagues();
}

// Trophies needed to enter a league, or 0 for a number that the catalogue doesn't have.
int RequiredElo(int league) {
    const Ref<LeagueData> data = GameCatalog::Get().FindLeague(league);
    return data ? data->Info().requiredElo : 0;
}

// Where a league ends: the entry of the next one, or a fixed stretch past its own entry for the
// last league. SetupScreen divides by the distance between the two, so it must not be zero.
int NextRequiredElo(int league) {
    const Ref<LeagueData> next = GameCatalog::Get().FindLeague(league + 1);
    return next ? next->Info().requiredElo : RequiredElo(league) + Constants::Leagues::LastLeagueExtraTrophies;
}

// Season's end takes trophies only above this entry, and a season's best must reach it to earn a
// chest.
int Threshold() {
    return RequiredElo(GameCatalog::Rules().global.seasonResetStartLeague);
}

// Takes half of what lies above the threshold, rounded down. With a threshold of 600, 1000
// trophies become 1000 - 400 / 2 = 800, 601 stay 601 because 1 / 2 is 0, and 500 are left alone.
int AfterReset(int trophies) {
    const int threshold = Threshold();
    return trophies > threshold ? trophies - (trophies - threshold) / 2 : trophies;
}

/// The last league whose entry the trophies reach.
Ref<LeagueData> PeakLeague(int trophies) {
    // Stays null when the trophies reach no league at all, so callers test it.
    Ref<LeagueData> peak;
    for (const Ref<LeagueData>& league : Leagues())
        if (league->Info().requiredElo <= trophies) peak = league;
    return peak;
}

// One number when both ends are equal, so 50 and 50 give "50" rather than "50 - 50".
std::string Range(int least, int most) {
    return least == most ? Utils::FormatNumberSpace(least)
                         : Utils::FormatNumberSpace(least) + " - " + Utils::FormatNumberSpace(most);
}

// Needs a private user, which OnFrame checks before calling. The result and its current season can
// each be missing, and callers test both.
std::shared_ptr<SeasonReset> Season() {
    return App::PrivateUser()->GetSeasonReset();
}

} // namespace

// ---- The road ----

void LeagueScreen::Init() {
    WindowBase::Init();
    if (!App::IsValid()) return;
    // Both events lead to RefreshState, which does nothing until the road has been built.
    App::GetEventHub()->TrophiesChanged.Add(this, &LeagueScreen::ProcessTrophiesChanged);
    App::GetEventHub()->LeagueChanged.Add(this, &LeagueScreen::ProcessLeagueChanged);
}

// Undoes the subscriptions of Init, so that the hub doesn't call a finished window. The hub itself
// is tested because it may already be gone by then.
void LeagueScreen::Finish() {
    WindowBase::Finish();
    if (!App::IsValid() || !App::GetEventHub()) return;
    App::GetEventHub()->TrophiesChanged.Remove(this, &LeagueScreen::ProcessTrophiesChanged);
    App::GetEventHub()->LeagueChanged.Remove(this, &LeagueScreen::ProcessLeagueChanged);
}

// The width of one column. The road's length, the columns, the scroll position, the highlight and
// the season panel are all placed in multiples of it.
float LeagueScreen::TemplateWidth() const {
    return LayoutRect::Of(_leagueTemplate->GetObject()).Width();
}

// Must run once only: it appends to _leagues and adds columns without removing earlier ones.
// ProcessEnterState guards this with _initialized.
void LeagueScreen::BuildRoad() {
    if (_marginLeftElement) _marginLeftElement->SetMinSize({static_cast<float>(_marginLeft), 0});
    if (_marginRightElement) _marginRightElement->SetMinSize({static_cast<float>(_marginRight), 0});
    const float width = TemplateWidth();
    // Ten leagues at a width of 400 need 4000. The height keeps its present minimum.
    _leaguesContainer->SetMinSize({width * static_cast<float>(Leagues().size()), _leaguesContainer->MinSize().y});
    for (const Ref<LeagueData>& league : Leagues()) {
        const Ref<LeagueItemController> item = Instantiate(_leagueTemplate, _leaguesRoot);
        item->GetObject().SetActive(true);
        // Placed by league number, not by position in the list, so the numbers must run from 0
        // without gaps for the columns to fill the road exactly.
        LayoutRect::Of(item->GetObject()).SetAnchoredPosition({width * static_cast<float>(league->Info().league), 0});
        item->Setup(league->Info().league);
        _leagues.push_back(item);
    }
}

void LeagueScreen::ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) {
    // Moving between two states that both show the screen changes nothing, and a promotion passed
    // with such a move is not played.
    if (ShowsOn(previousState) || !ShowsOn(currentState)) return;
    if (!_initialized) {
        BuildRoad();
        _initialized = true;
    }
    Show();
    // Null for no parameter or one of another type, and SetupScreen then places everything without
    // animation.
    const auto promotion = std::dynamic_pointer_cast<LeagueUpStateParam>(parameter);
    SetupScreen(promotion.get());
}

void LeagueScreen::RefreshState() {
    // Events can arrive before the first entry, when there are no columns yet, or while the window
    // is disabled. The next entry sets everything up anyway.
    if (_initialized && Enabled()) SetupScreen(nullptr);
}

float LeagueScreen::BarValue() const {
    return _trophySlider ? _trophySlider->Value() : 0;
}

void LeagueScreen::SetupScreen(const LeagueUpStateParam* promotion) {
    const auto user = App::PrivateUser();
    const int trophies = user->Trophies(), profileLeague = user->League();
    const float leagues = static_cast<float>(Leagues().size());
    SetNumber(_trophyLabel, trophies);
    // Derived from the trophies, while the highlight and the scroll position use the league stored
    // in the profile. The two can differ, for instance when trophies have dropped below the entry
    // of the profile's league.
    int reached = 0;
    for (const Ref<LeagueData>& league : Leagues())
        if (trophies >= league->Info().requiredElo && league->Info().league > reached) reached = league->Info().league;
    const float base = static_cast<float>(RequiredElo(reached)), next = static_cast<float>(NextRequiredElo(reached));
    const float step = 1 / leagues;
    // Each league has an equal share of the bar, whatever its trophy span. With 10 leagues, 700
    // trophies in league 3, which runs from 600 to 800, give 0.1 * 3 + 0.1 * 100 / 200 = 0.35. The
    // clamp holds the bar at full once trophies pass the last league's extra stretch.
    const float value = std::clamp(
        step * static_cast<float>(reached) + step * (static_cast<float>(trophies) - base) / (next - base), 0.0f, 1.0f);
    const float width = TemplateWidth();
    // The road's size settles before it is placed: placed on a road not yet laid out, the scroll view would spring it
    // back towards the start, by as much as the first frame lasts.
    _scrollContent->LayOutNow();
    if (promotion) {
        // The run starts at the entry of the previous league, not at the trophies held before the
        // promotion: league 2 of 10 starts the bar at 0.2 and the count at that league's required
        // trophies.
        const float from = step * static_cast<float>(promotion->PreviousLeague);
        _trophySlider->SetValue(from);
        // Content moves left as the road scrolls, hence the minus. The view opens on the league
        // being left behind.
        _scrollContent->SetAnchoredPosition({-width * static_cast<float>(promotion->PreviousLeague), 0});
        // An earlier run is stopped first, or two routines would write the same slider and label.
        _leagueUp.Stop();
        _leagueUp =
            StartRoutine(LeagueUp(from, value, profileLeague, RequiredElo(promotion->PreviousLeague), trophies));
    } else {
        _trophySlider->SetValue(value);
        _scrollContent->SetAnchoredPosition({-width * static_cast<float>(profileLeague), 0});
    }
    // A column that lies past the road's end (the top leagues, on a wide view) leaves the road at its end at once,
    // rather than sliding back there.
    if (const Ref<ScrollView> road = _scrollContent->GetComponentInParents<ScrollView>())
        road->SetOffset(road->Offset());
    _leagueGradient->SetAnchoredPosition({width * static_cast<float>(profileLeague), 0});
    _leagueGradient->SetWidth(width);
    // Comes last because the season panel's position is worked out from the scroll position set
    // above.
    SetupSeasonReset();
}

// Moves the bar and the count together, one step a frame, then plays the animation of the column
// whose number is the given league.
Routine LeagueScreen::LeagueUp(float fromBar, float toBar, int league, int fromTrophies, int toTrophies) {
    for (float elapsed = 0; elapsed < LeagueUpSeconds;) {
        elapsed += Time::Delta();
        // Capped at 1 so that a long last frame can't carry the bar past its target: 2.03 seconds
        // elapsed still count as a fraction of 1.
        const float fraction = std::min(elapsed / LeagueUpSeconds, 1.0f);
        _trophySlider->SetValue(Math::Lerp(fromBar, toBar, fraction));
        SetNumber(_trophyLabel, static_cast<int>(Math::Lerp(static_cast<float>(fromTrophies),
                                                            static_cast<float>(toTrophies), fraction)));
        co_await NextFrame{};
    }
    _trophySlider->SetValue(toBar);
    for (const Ref<LeagueItemController>& item : _leagues)
        if (item && item->League() == league) item->LeagueUpAnimation();
}

void LeagueScreen::SetupSeasonReset() {
    UpdateSeasonResetPanelPosition();
    // What the player would keep if the season ended with the present trophies.
    SetNumber(_seasonResetTrophyAmount, AfterReset(App::PrivateUser()->Trophies()));
    const auto season = Season();
    bool countdown = false;
    if (season && season->currentSeason) {
        // The chest goes by the best trophies of the season, not the present ones, so falling
        // below the threshold later doesn't lose it.
        const bool chest = season->currentSeason->maxElo >= Threshold();
        SetShown(_seasonResetChestGroup, chest);
        // The picture belongs to the highest league reached this season. If that league or its
        // chest isn't found, the picture is left as it was.
        if (chest)
            if (const Ref<LeagueData> peak = PeakLeague(season->currentSeason->maxElo))
                if (const Ref<ChestData> data = App::GetAllChestsData().ValueOr(peak->Info().seasonResetChest))
                    StoreScreens::ShowChestPicture(_seasonResetChestImage, *data);
        if (season->currentSeason->endDate) {
            SetText(_seasonResetEndTime, Utils::FormatTimeSpanShorter(*season->currentSeason->endDate - App::UtcNow()));
            countdown = true;
        }
    } else {
        SetShown(_seasonResetChestGroup, false);
    }
    // Without an end date the label is emptied, since OnFrame writes it only when there is a date
    // and would leave an old countdown standing.
    if (!countdown) SetText(_seasonResetEndTime, "");
}

// Keeps the countdown running between setups. The user is tested first because Season reads
// through it.
void LeagueScreen::OnFrame() {
    const auto season = App::PrivateUser() ? Season() : nullptr;
    if (season && season->currentSeason && season->currentSeason->endDate)
        SetText(_seasonResetEndTime, Utils::FormatTimeSpanShorter(*season->currentSeason->endDate - App::UtcNow()));
}

// Keeps the panel at the column where resets start until that column scrolls off to the left, then
// holds it at the view's left edge. With a width of 400, start league 3 and a left margin of 100,
// the column is at 1200; a scroll position of -800 gives 700 and the panel stays at 1200, while
// -2000 gives 1900 and the panel moves there.
void LeagueScreen::UpdateSeasonResetPanelPosition(Vector2) {
    if (!_initialized) return;
    const float width = TemplateWidth();
    const float x = std::max(width * static_cast<float>(GameCatalog::Rules().global.seasonResetStartLeague),
                             -static_cast<float>(_marginLeft) - _scrollContent->AnchoredPosition().x);
    _seasonResetGroup->SetAnchoredPosition({x, _seasonResetGroup->AnchoredPosition().y});
}

// Applies the same test as SetupSeasonReset. The chest stays null when the season is unknown, its
// best is below the threshold, or the league or chest isn't found; the popup then shows a text in
// its place.
void LeagueScreen::SeasonInfoButtonClick() {
    const auto user = App::PrivateUser();
    const int trophies = user->Trophies(), threshold = Threshold();
    std::shared_ptr<ChestDataItem> chest;
    const auto season = Season();
    if (season && season->currentSeason && season->currentSeason->maxElo >= threshold)
        if (const Ref<LeagueData> peak = PeakLeague(season->currentSeason->maxElo))
            if (const Ref<ChestData> data = App::GetAllChestsData().ValueOr(peak->Info().seasonResetChest))
                chest = std::make_shared<ChestDataItem>(data, user->League());
    if (const auto popup = PopupManager::Instance()->ShowScreen<LeagueSeasonInfoPopup>())
        popup->Setup(trophies, AfterReset(trophies), threshold, chest);
}

// ---- One league ----

void LeagueItemController::Setup(int league) {
    _league = league;
    const Ref<LeagueData> data = GameCatalog::Get().FindLeague(league);
    SetText(_leagueName, data ? data->Title() : "");
    SetNumber(_victoryReward, data ? data->Info().victoryRewardSoft : 0);
    // Every call adds a badge under the anchor. BuildRoad calls this once for each new column; a
    // second call would add a second badge.
    const Ref<LeagueBadgeController> badge = Instantiate(_leagueBadgeTemplate, _leagueBadgeAnchor);
    badge->GetObject().SetActive(true);
    badge->UpdateBadge(league);
    const int base = RequiredElo(league), next = NextRequiredElo(league);
    SetNumber(_leagueBaseTrophyAmount, base);
    // Halfway to the next league: 700 for a league that runs from 600 to 800. The last league uses
    // its extra stretch as the end.
    SetNumber(_leagueMiddleTrophyAmount, (base + next) / 2);
    SetupUnlockedCharacters(league);
}

void LeagueItemController::SetupUnlockedCharacters(int league) {
    const User::PlayerInventory& inventory = App::PrivateUser()->Inventory();
    const auto unlocks = [league](const auto& item) { return item->Data()->UnlockedLeague() == league; };
    // These lists are local copies, so erasing from them leaves the inventory's own lists alone.
    auto heroes = inventory.GetAllCharacters();
    auto weapons = inventory.GetAllWeapons();
    auto consumables = inventory.GetAllConsumables();
    // Erases what does not match, leaving only items whose unlocking league is this one.
    std::erase_if(heroes, std::not_fn(unlocks));
    std::erase_if(weapons, std::not_fn(unlocks));
    std::erase_if(consumables, std::not_fn(unlocks));
    SetShown(_unlockedHeroesPanel, !heroes.empty() || !weapons.empty() || !consumables.empty());
    // Clears the cards of an earlier call, so calling again doesn't show items twice.
    _unlockedRect->DestroyChildren();
    const auto add = [this](Ref<Sprite> icon, Rarity rarity) {
        const Ref<SceneObject> shown = Instantiate(_unlockedItem, _unlockedRect);
        shown->SetActive(true);
        if (const Ref<UnlockedItem> item = shown->GetComponent<UnlockedItem>()) item->Setup(icon, rarity);
    };
    for (const auto& hero : heroes) add(hero->Data()->Icon(), hero->Data()->GetRarity());
    for (const auto& weapon : weapons) add(weapon->Data()->Icon(), weapon->Data()->GetRarity());
    // Consumables show their store icon, unlike heroes and weapons.
    for (const auto& consumable : consumables) add(consumable->Data()->StoreIcon(), consumable->Data()->GetRarity());
}

void LeagueItemController::LeagueUpAnimation() {
    // Rewinds before playing, so a tween that has already run starts over instead of staying at
    // its end.
    const auto replay = [](const Ref<Tweener>& tween) {
        if (!tween) return;
        tween->SetEnabled(false);
        tween->ResetToBeginning();
        tween->PlayForward();
    };
    replay(_badgeTweener);
    // The unlock panel is hidden for a league that unlocks nothing, and its tween is then not
    // played.
    if (_unlockedHeroesPanel && _unlockedHeroesPanel->ActiveInHierarchy()) replay(_heroesTweener);
}

void LeagueItemController::LeagueInfoButtonClick() {
    if (const auto popup = PopupManager::Instance()->ShowScreen<LeagueInfoPopup>()) popup->Setup(_league);
}

// ---- Chests and popups ----

void LeagueChestController::Setup(const std::shared_ptr<ChestDataItem>& item) {
    // Without a chest the card keeps what it showed before, so callers hide the card instead of
    // passing null.
    if (!item) return;
    StoreScreens::ShowChestPicture(_chestIcon, *item->Data());
    SetText(_title, Text::ToUpper(item->Title()));
    const ChestRewards& row = item->Items();
    SetShown(_softGroup, true);
    SetText(_softLabel, Range(row.minSoft, row.maxSoft));
    SetShown(_cardsGroup, true);
    const int least = row.GetMinQuantity(), most = row.GetMaxQuantity();
    SetText(_cardsLabel, least == most ? ToText(least) : ToText(least) + " - " + ToText(most));
    // Common cards are left out of the sum, so a chest that guarantees nothing better hides the
    // heading. Minimums of 4 rare, 1 epic and 0 legendary give 5, and the heading shows.
    const int guaranteed = row.GetMinQuantityByRarity(Rarity::rare) + row.GetMinQuantityByRarity(Rarity::epic) +
                           row.GetMinQuantityByRarity(Rarity::legendary);
    SetShown(_containsAtLeastGroup, guaranteed > 0);
    for (const ContentGroup& group : _contentGroups) {
        const int minimum = row.GetMinQuantityByRarity(group.Rarity);
        SetShown(group.GroupRoot, minimum >= 1);
        // A hidden group needs no text or colour, so the rest is skipped.
        if (minimum < 1) continue;
        SetNumber(group.AmountLabel, minimum);
        const GameData::RarityInfo& look = Require(App::GetGameData().GetRarityInfo(group.Rarity));
        for (const Ref<Label>& label : {group.AmountLabel, group.RarityLabel})
            if (label) {
                label->SetColor(look.color);
                // A rarity without a material leaves the label's present one in place and changes
                // only the colour.
                if (look.material) label->SetMaterial(look.material);
            }
    }
}

void LeagueInfoPopup::Setup(int league) {
    _league = league;
    std::vector<Ref<ChestData>> chests;
    const Ref<LeagueData> data = GameCatalog::Get().FindLeague(league);
    if (data)
        for (const UniqueId id : data->Info().visibleChests)
            if (const Ref<ChestData> chest = App::GetAllChestsData().ValueOr(id)) chests.push_back(chest);
    SetText(_title, Text::ToUpper(data ? data->Title() : ""));
    // The popup can be filled many times, so the badge is made on the first call and only updated
    // after that.
    if (!_leagueBadgeController) {
        _leagueBadgeController = Instantiate(_leagueBadgeTemplate, _leagueBadgeAnchor);
        _leagueBadgeController->GetObject().SetActive(true);
    }
    _leagueBadgeController->UpdateBadge(league);
    // Goes through the cards, not the chests: with 2 chests and 4 cards the last two cards are
    // hidden, and chests beyond the number of cards aren't shown.
    for (size_t card = 0; card < _leagueChestsController.size(); ++card) {
        const bool shown = card < chests.size();
        SetShown(_leagueChestsController[card], shown);
        if (shown) _leagueChestsController[card]->Setup(std::make_shared<ChestDataItem>(chests[card], league));
    }
}

void LeagueSeasonInfoPopup::Setup(int currentTrophies, int trophiesAfterReset, int seasonStartingTrophies,
                                  const std::shared_ptr<ChestDataItem>& seasonChest) {
    SetText(_seasonResetInfoLabel, Text::ToUpper(_seasonResetInfoLabelKey->GetLocalized(trophiesAfterReset)));
    // Below the starting trophies the text names the number to reach, otherwise it says there is
    // no reward. It is seen only without a chest: a player at 500 now who reached 650 this season,
    // with a start at 600, still sees the chest.
    SetText(_seasonResetNoRewardsLabel,
            Text::ToUpper(currentTrophies < seasonStartingTrophies
                              ? _seasonResetReachTrophiesKey->GetLocalized(seasonStartingTrophies)
                              : _seasonResetNoRewardsKey->GetLocalized()));
    SetShown(_seasonChestController, seasonChest != nullptr);
    SetShown(_seasonResetNoRewardsLabel, seasonChest == nullptr);
    if (seasonChest) _seasonChestController->Setup(seasonChest);
}

void UnlockedItem::Setup(Ref<Sprite> icon, Rarity rarity) {
    SetSprite(_icon, icon);
    const GameData::RarityInfo& look = Require(App::GetGameData().GetRarityInfo(rarity));
    if (_border) {
        _border->SetColor(look.color);
        if (look.material) _border->SetMaterial(look.material);
    }
    // Common items go without a border.
    SetShown(_border, rarity != Rarity::common);
    if (_glow) _glow->SetColor(look.colorGlow);
    if (_bgBig) _bgBig->SetColor(look.colorBg);
    if (_bgSmall) _bgSmall->SetColor(look.colorBgInside);
}

void UnlockedCharacterItem::Setup(const CharacterData& character) {
    SetSprite(_icon, character.Icon());
}

void UnlockedWeaponItem::SetupWeapon(const WeaponData& weapon) {
    // Counts from 0, so an initial tier of 0 shows one star and a tier of 2 shows three.
    for (size_t star = 0; star < _stars.size(); ++star)
        SetShown(_stars[star], weapon.Info().InitialTier() >= static_cast<int>(star));
    SetSprite(_thumb, weapon.Icon());
    SetText(_name, weapon.Title());
    SetText(_weaponType,
            Text::ToUpper(App::GetGameData().GetWeaponCategoryLocalization(weapon.Info().category)->GetLocalized()));
}
