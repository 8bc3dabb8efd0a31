/*
 * Keeps the balances, score, experience and navigation buttons in step with the profile and the
 * app state. Figures arrive two ways: Refresh reads them from the private user when a screen that
 * shows the bar is entered, and the event hub's handlers pass on single changes in between. Button
 * presses lead to an app state, to MenuNavigation or to PopupManager. The menu pop-up spawns its
 * rows from a list, and each row raises the event copied into it while keeping its own inbox mark
 * current.
 */
#include "ui/home/TopBar.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "core/utils/TextFormats.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Preferences.h"
#include "presentation/shell/MenuSound.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/ProgressBar.h"
#include "presentation/shell/UiKit.h"
#include "ui/home/MenuNavigation.h"
#include "ui/settings/SettingsPopup.h"

using namespace Engine;
using Constants::AppState;
namespace Steps = Constants::TutorialSteps;

DESCRIBE(TopBar,
         FIELDS(_softCurrency, _hardCurrency, _scoreBar, _xpBar, _menuButton, _backButton, _inboxAlertIcon,
                _currencyAnimationDelayBeforeStart, _currencyAnimationDuration),
         METHODS(ShowChangeNamePopup, OpenPacks, ShowChat, OpenProfile, BackToPreviousState, OpenMenu, ShowLevelRoad,
                 GoToSoftStore, GoToHardStore))
DESCRIBE(TopBarMenuItemInfo, FIELDS(itemTitle, action, icon, isInbox))
DESCRIBE(TopBarMenuPopUp, FIELDS(_menuItemTemplate, _content, _menuItems),
         METHODS(OpenProfile, OpenLeagues, OpenRankings, OpenSettings, OpenClan, OpenInbox))
DESCRIBE(TopBarMenuItem, FIELDS(_itemTitle, _itemIcon, _inboxAlertIcon, _action, _isInbox), METHODS(ButtonPressed))

namespace {

// The flag is a stored preference read afresh at each call, so the bar and the menu rows agree
// without sharing a member. Only the value 1 counts as pending.
bool InboxPending() {
    return Preferences::GetInt(TopBar::PendingInboxMessage) == 1;
}

bool CanGoBack() {
    return App::GetAppStateManager()->CanGoToPreviousState();
}

void RequestState(AppState state) {
    App::GetAppStateManager()->GoToState(state);
}

/// Ends a menu tutorial that the back button completes, without its chest.
void FinishTutorial(User::PrivateProfile& profile, UniqueId tutorial) {
    profile.Tutorial().FinishTutorialStep(tutorial, false);
    profile.Tutorial().tutorialStepper.Finish(tutorial);
}

} // namespace

// Each subscription made here has its counterpart in Finish, so a handler added to one must be
// added to the other. OnEnterState comes from the state manager, the rest from the event hub.
void TopBar::Init() {
    WindowBase::Init();
    EventHub& hub = *App::GetEventHub();
    hub.ScoreChanged.Add(this, &TopBar::OnScoreChanged);
    hub.XpChanged.Add(this, &TopBar::OnXpChanged);
    hub.CurrencyChanged.Add(this, &TopBar::OnCurrencyChanged);
    hub.LevelChanged.Add(this, &TopBar::OnLevelChanged);
    hub.RankChanged.Add(this, &TopBar::OnRankChanged);
    App::GetAppStateManager()->OnEnterState.Add(this, &TopBar::OnEnterState);
    hub.InboxChanged.Add(this, &TopBar::OnInboxChanged);
}

void TopBar::Finish() {
    WindowBase::Finish();
    // The app, the hub or the state manager may already be gone when the window is torn down, so
    // each is checked before handlers are removed from it.
    if (!App::IsValid()) return;
    if (const Ref<EventHub> hub = App::GetEventHub()) {
        hub->ScoreChanged.Remove(this, &TopBar::OnScoreChanged);
        hub->XpChanged.Remove(this, &TopBar::OnXpChanged);
        hub->CurrencyChanged.Remove(this, &TopBar::OnCurrencyChanged);
        hub->LevelChanged.Remove(this, &TopBar::OnLevelChanged);
        hub->RankChanged.Remove(this, &TopBar::OnRankChanged);
        hub->InboxChanged.Remove(this, &TopBar::OnInboxChanged);
    }
    if (const Ref<AppStateManager> states = App::GetAppStateManager())
        states->OnEnterState.Remove(this, &TopBar::OnEnterState);
}

// Exactly one of the two buttons is shown after each state change. This handler does not ask
// ShowsOn, so the buttons are set even for states in which the figures are not refreshed.
void TopBar::OnEnterState(AppState, AppState, const StateParameter&) {
    const bool canGoBack = CanGoBack();
    SetShown(_backButton, canGoBack);
    SetShown(_menuButton, !canGoBack);
    ShowInboxAlert(canGoBack);
}

void TopBar::OnInboxChanged() {
    ShowInboxAlert(CanGoBack());
}

// The mark goes with the menu button, behind which the inbox entry lies, so it is hidden while the
// back button is up even if a message is pending.
void TopBar::ShowInboxAlert(bool canGoBack) {
    SetShown(_inboxAlertIcon, !canGoBack && InboxPending());
}

void TopBar::ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) {
    WindowBase::ProcessEnterState(previousState, currentState, parameter);
    // Figures are reread only for states that show the bar; changes that arrive in between come
    // through the hub's handlers.
    if (ShowsOn(currentState)) Refresh();
}

void TopBar::ProcessLeaveState(AppState currentState, AppState nextState, StateParameter parameter) {
    WindowBase::ProcessLeaveState(currentState, nextState, parameter);
}

// The helpers called here dereference the private user without a check of their own, so this test
// must stay ahead of them.
void TopBar::Refresh() {
    if (!App::PrivateUser()) return;
    InitRank();
    UpdateCurrency();
    UpdateLevel();
    UpdateRank();
}

void TopBar::UpdateLevel() {
    const User::PrivateProfile& profile = *App::PrivateUser();
    _xpBar->OnLevelChanged(profile.Level());
    // At the top level there is no next threshold to fill towards, so the bar gets its maxed look
    // instead of a range.
    if (profile.LevelIsMaxed()) return _xpBar->InitXpMaxed();
    const GameInfo::PlayerInfo& levels = GameCatalog::Rules().player;
    const auto* current = levels.FindLevel(profile.Level());
    const auto* next = levels.FindLevel(profile.Level() + 1);
    // The bar runs from this level's threshold to the next one's: with thresholds 100 and 250 and
    // 160 experience, it is given 160, 100 and 250. A level missing from the rules gives 0 as the
    // lower end, and a missing next level gives the present experience as the upper end, which
    // draws the bar as reached.
    _xpBar->InitXp(profile.Xp(), current ? current->xp : 0, next ? next->xp : profile.Xp());
}

void TopBar::OnXpChanged(int previous, int current, int min, int max) {
    _xpBar->OnXpChanged(previous, current, min, max);
}

void TopBar::OnLevelChanged(int level, Ref<GameRewardData>) {
    _xpBar->OnLevelChanged(level);
}

// Works as UpdateLevel does, but with the rank's score thresholds. The score bar is optional, so
// this and the score and rank handlers do nothing without one.
void TopBar::InitRank() {
    const User::PrivateProfile& profile = *App::PrivateUser();
    if (!_scoreBar) return;
    if (profile.RankIsMaxed()) return _scoreBar->InitXpMaxed();
    const GameInfo::PlayerInfo& ranks = GameCatalog::Rules().player;
    const auto* current = ranks.FindRank(profile.Rank());
    const auto* next = ranks.FindRank(profile.Rank() + 1);
    _scoreBar->InitXp(profile.Score(), current ? current->score : 0, next ? next->score : profile.Score());
}

void TopBar::UpdateCurrency() {
    // Goes through the same handler as a live change, so a balance that grew while the bar was not
    // listening is also counted up from the cached amount.
    const User::PrivateProfile& profile = *App::PrivateUser();
    OnCurrencyChanged(profile.SoftCurrency(), profile.HardCurrency());
}

void TopBar::UpdateRank() {
    // The handler ignores the reward, so null is enough when only the rank has to be redrawn.
    OnRankChanged(App::PrivateUser()->Rank(), nullptr);
}

void TopBar::OnRankChanged(int rank, Ref<GameRewardData>) {
    if (_scoreBar) _scoreBar->OnRankChanged(rank);
}

// Scores come as floats but the bar takes whole numbers; the casts drop the fraction, so 12.9 is
// passed as 12.
void TopBar::OnScoreChanged(float oldScore, float newScore, float min, float max) {
    if (_scoreBar)
        _scoreBar->OnXpChanged(static_cast<int>(oldScore), static_cast<int>(newScore), static_cast<int>(min),
                               static_cast<int>(max));
}

// Both balances are passed on even if just one changed. The unchanged one equals its cached
// amount, so it is written at once, and a count-up of it still running ends at its final number.
void TopBar::OnCurrencyChanged(int soft, int hard) {
    ShowBalance(_softCurrency, CachedSoftAmount, soft, _softAnimationRoutine, &TopBar::AnimateSoft);
    ShowBalance(_hardCurrency, CachedHardAmount, hard, _hardAnimationRoutine, &TopBar::AnimateHard);
}

// The cache key names the stored amount last given to this label, and the member pointer picks the
// routine that ties CountUp to the same label. Label, key, handle and routine must therefore all
// belong to one currency.
void TopBar::ShowBalance(Ref<Label> label, const char* cacheKey, int amount, RoutineHandle& countUp,
                         Routine (TopBar::*animate)(int, int, float, float)) {
    const int cached = Preferences::GetInt(cacheKey);
    countUp.Stop();
    // With 100 cached, an amount of 150 counts up from 100, while 80 or 100 is written directly.
    if (cached < amount) {
        countUp = StartRoutine(
            (this->*animate)(cached, amount, _currencyAnimationDelayBeforeStart, _currencyAnimationDuration));
    } else {
        // A count-up still running would overwrite this with its higher target.
        SetText(label, Utils::FormatNumberSpace(amount));
    }
    // Stored at once rather than when the count-up ends, so if the bar closes midway the next
    // showing does not repeat the same gain.
    Preferences::SetInt(cacheKey, amount);
}

Routine TopBar::CountUp(Ref<Label> label, int from, int to, float delay, float duration) {
    // The old amount stands during the delay, so the gain is seen from its start.
    SetText(label, Utils::FormatNumberSpace(from));
    co_await Seconds{delay};
    for (float elapsed = 0; elapsed <= duration; co_await NextFrame{}) {
        elapsed += Time::Delta();
        // The factor is the time in seconds, so a count-up never takes longer than one second.
        const float factor = std::clamp(elapsed, 0.0f, 1.0f);
        SetText(label, Utils::FormatNumberSpace(static_cast<int>(
                           std::floor(std::lerp(static_cast<float>(from), static_cast<float>(to), factor)))));
    }
    // Lands on the exact amount whatever the last frame showed. With a duration of 0.5 the factor
    // only gets to about a half, and this line makes up the rest.
    SetText(label, Utils::FormatNumberSpace(to));
}

// A press passes three stages: two tutorial steps that refuse to leave their screen, two that are
// completed by leaving, and then the state change itself. The sound comes first, so a refused
// press is still heard.
void TopBar::BackToPreviousState() {
    if (!App::IsValid()) return;
    PlayMenuSound(&MenuAudioPlayer::ButtonBack);
    User::PrivateProfile& profile = *App::PrivateUser();
    const User::TutorialStepper& stepper = profile.Tutorial().tutorialStepper;
    const AppState state = App::GetAppStateManager()->CurrentState();
    if (stepper.CheckCurrentStep(Steps::MenuUpgradeWeapon, {1}) && state == AppState::Weapons) return;
    if (stepper.CheckCurrentStep(Steps::MenuUpgradeCharacter, {1}) && state == AppState::Characters) return;
    // A tutorial is finished before the state changes, so whatever reacts to the new state already
    // finds it done. One press finishes at most one tutorial, the weapon one being asked first.
    if (stepper.CheckCurrentStep(Steps::MenuUpgradeWeapon, {6}))
        FinishTutorial(profile, Steps::MenuUpgradeWeapon);
    else if (stepper.CheckCurrentStep(Steps::MenuUpgradeCharacter, {2}))
        FinishTutorial(profile, Steps::MenuUpgradeCharacter);
    App::GetAppStateManager()->GoToPreviousState();
}

void TopBar::ShowChangeNamePopup() {
    MenuNavigation::ShowSetName();
}

void TopBar::OpenPacks() {
    PlayMenuSound(&MenuAudioPlayer::OpenStore);
    RequestState(AppState::Packs);
}

void TopBar::GoToSoftStore() {
    PlayMenuSound(&MenuAudioPlayer::OpenStore);
    MenuNavigation::OpenStoreOn(MenuNavigation::StoreCategory::Soft);
}

void TopBar::GoToHardStore() {
    PlayMenuSound(&MenuAudioPlayer::OpenStore);
    MenuNavigation::OpenStoreOn(MenuNavigation::StoreCategory::Hard);
}

void TopBar::ShowLevelRoad() {
    PlayMenuSound(&MenuAudioPlayer::OpenLevelRoad);
    RequestState(AppState::LevelRoad);
}

void TopBar::ShowChat() {
    PlayMenuSound(&MenuAudioPlayer::OpenChat);
    MenuNavigation::ShowChat();
}

void TopBar::OpenProfile() {
    PlayMenuSound(&MenuAudioPlayer::OpenProfile);
    MenuNavigation::ShowProfile();
}

void TopBar::OpenMenu() {
    PlayMenuSound(&MenuAudioPlayer::OpenMainMenu);
    PopupManager::Instance()->ShowScreen<TopBarMenuPopUp>();
}

void TopBarMenuPopUp::OnStarted() {
    for (const MenuItemInfo& info : _menuItems) SpawnMenuItem(info);
}

void TopBarMenuPopUp::SpawnMenuItem(const MenuItemInfo& info) {
    const Ref<SceneObject> item = Instantiate(_menuItemTemplate, Placement{.parent = _content->GetObject()});
    // The row is filled before it is switched on, so it never appears with the template's own
    // contents.
    item->GetComponent<TopBarMenuItem>()->Setup(info);
    item->SetActive(true);
}

// Like the other entries, this steps back out of the menu before opening its target. In the
// reverse order, Back would be called with the new screen already requested.
void TopBarMenuPopUp::OpenProfile() {
    PopupManager::Instance()->Back();
    MenuNavigation::ShowProfile();
}

void TopBarMenuPopUp::OpenInbox() {
    PopupManager::Instance()->Back();
    MenuNavigation::ShowInbox();
}

void TopBarMenuPopUp::OpenSettings() {
    PopupManager::Instance()->Back();
    PopupManager::Instance()->ShowScreen<SettingsPopup>();
}

void TopBarMenuPopUp::OpenLeagues() {
    PopupManager::Instance()->Back();
    RequestState(AppState::League);
}

void TopBarMenuPopUp::OpenRankings() {
    PopupManager::Instance()->Back();
    RequestState(AppState::Ranking);
}

void TopBarMenuPopUp::OpenClan() {
    PopupManager::Instance()->Back();
    RequestState(AppState::Clan);
}

void TopBarMenuItem::Setup(const TopBarMenuItemInfo& info) {
    // A missing title key gives an empty caption.
    SetText(_itemTitle, Text::ToUpper(info.itemTitle ? info.itemTitle->GetLocalized() : std::string{}));
    // Only the bindings are taken over, so the row raises its own event and does not need the info
    // after this call.
    _action.bindings = info.action.bindings;
    SetSprite(_itemIcon, info.icon);
    _isInbox = info.isInbox;
    // Sets the mark for the present state; later changes come through the subscription made in
    // OnStarted.
    OnInboxChanged();
}

void TopBarMenuItem::ButtonPressed() {
    _action.Raise();
}

void TopBarMenuItem::OnStarted() {
    App::GetEventHub()->InboxChanged.Add(this, &TopBarMenuItem::OnInboxChanged);
}

void TopBarMenuItem::OnDestroyed() {
    // A row can outlive the app or its hub at shutdown, so both are checked first.
    if (App::IsValid() && App::GetEventHub())
        App::GetEventHub()->InboxChanged.Remove(this, &TopBarMenuItem::OnInboxChanged);
}

void TopBarMenuItem::OnInboxChanged() {
    SetShown(_inboxAlertIcon, _isInbox && InboxPending());
}
