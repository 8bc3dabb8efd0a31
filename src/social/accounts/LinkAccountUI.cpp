/*
 * Ties the settings' account-link blocks, their popups, the player model and the sign-in dialog to
 * the service adapters, and also holds the timed account reset and the rank achievements. A block
 * listens to its adapter's state and failure events and hands button presses back to it. Switching
 * to a linked account takes two steps: the block opens LinkedAccountPopup, and its yes button
 * comes back through AcceptLoadLinkedUser or goes straight to the adapter. AccountPlatformLoader
 * registers itself with the adapters so that they can read and change the current player through
 * it.
 */
#include "social/accounts/LinkAccountUI.h"

#include "app/App.h"
#include "core/tasks/RoutineTask.h"
#include "data/EventHub.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "platform/plugins/SignInStandIns.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/api/UserProfileResponse.h"
#include "social/accounts/Adapters.h"

#include <algorithm>

using namespace Engine;
using Account::LinkState;

DESCRIBE(LinkAccountUIBlockBase,
         FIELDS(_supportedPlatforms, _socialPlatform, _userName, _userLevel, _login, _linked, _empty, _processing,
                _loadAccountButton),
         OPTIONAL(_rankBadge, _rankName), METHODS(Login, Logout, LinkUser, LoadLinkedUser))
DESCRIBE(FacebookUIBlock)
DESCRIBE(GooglePlayUIBlock)
DESCRIBE(GameCenterUIBlock)
DESCRIBE(LinkedAccountPopup, FIELDS(_yesButton, _msgFound, _msgOverride),
         OPTIONAL(_fbSocialBlock, _gPSocialBlock, _gCSocialBlock))
DESCRIBE(LinkedAccountErrorPopup, FIELDS(_msgSocial, _msgGame))
DESCRIBE(AccountPlatformLoader)
DESCRIBE(SignInTestDialog, FIELDS(_service, _name), METHODS(SignIn, Decline))
DESCRIBE(ResetAccount, FIELDS(_askReset), METHODS(StartCountDown, EndCountDown))
DESCRIBE(AchievementManager::RankAchievement, FIELDS(_unlockedRank, _IdGameCenter, _IdGooglePlay))
DESCRIBE(AchievementManager, FIELDS(_rankAchievements))

ENUM_NAMES(SettingsPopup::SocialPlatform, Facebook, GameCenter, GooglePlay)
ENUM_NAMES(Account::RuntimePlatform, Android, IPhonePlayer)

namespace {

/// This build counts as the platform whose games service it links.
constexpr Account::RuntimePlatform RunningPlatform = Account::RuntimePlatform::Android;

} // namespace

// ---- Link blocks ----

void LinkAccountUIBlockBase::OnCreated() {
    // An empty list hides the block as well. Returning here leaves _linkPlatform null, which is
    // what turns the later callbacks and button methods of an unsupported block into no-ops.
    if (std::ranges::find(_supportedPlatforms, RunningPlatform) == _supportedPlatforms.end()) {
        GetObject().SetActive(false);
        return;
    }
    _linkPlatform = GetLinkPlatform();
    // A cross-cast from the adapter interface to its component side. The raw _linkPlatform pointer
    // cannot show that the adapter was destroyed, but this reference can, so the event code tests
    // both.
    _adapter = dynamic_cast<Component*>(_linkPlatform);
}

void LinkAccountUIBlockBase::OnStarted() {
    if (!_linkPlatform || !_adapter) return;
    _linkPlatform->OnStateChangeEvent.Add(this, &LinkAccountUIBlockBase::OnStateChange);
    _linkPlatform->OnLinkFailEvent.Add(this, &LinkAccountUIBlockBase::OnLinkFail);
}

// Reads the current state instead of waiting for an event, so a block that is shown after the last
// change still starts with the right panel.
void LinkAccountUIBlockBase::OnEnabled() {
    if (_linkPlatform && _adapter) OnStateChange(_linkPlatform->State());
}

void LinkAccountUIBlockBase::OnDestroyed() {
    // With the adapter gone, _linkPlatform still holds its old address; testing _adapter keeps the
    // removal from touching it.
    if (!_linkPlatform || !_adapter) return;
    _linkPlatform->OnStateChangeEvent.RemoveAll(this);
    _linkPlatform->OnLinkFailEvent.RemoveAll(this);
}

void LinkAccountUIBlockBase::OnStateChange(LinkState state) {
    const bool busy = state == LinkState::Authenticating || state == LinkState::Linking;
    SetShown(_processing, busy);
    // While busy, the other panels stay as they were and the processing one is shown with them;
    // the next settled state picks one of the three.
    if (busy) return;
    SetShown(_login, state == LinkState::LoginNeeded);
    SetShown(_linked, state == LinkState::Linked);
    SetShown(_empty, state == LinkState::Empty);
    // Linked can arrive without a profile. The linked panel is then shown, but the name, level and
    // button keep their previous contents.
    if (state != LinkState::Linked || !_linkPlatform->LinkedUser()) return;
    const Account::Profile& linked = *_linkPlatform->LinkedUser();
    Setup(linked);
    // Loading is pointless when the linked account is the one being played, so the button works
    // only if the public ids differ.
    _loadAccountButton->SetInteractable(linked.PublicId != App::PrivateUser()->PublicId());
}

void LinkAccountUIBlockBase::Setup(const Account::Profile& profile) {
    SetText(_userName, profile.Name);
    // Levels are stored from zero and shown from one: a stored 0 reads as 1, a stored 9 as 10.
    SetNumber(_userLevel, profile.Level + 1);
}

void LinkAccountUIBlockBase::OnLinkFail(Account::LinkFail cause) {
    // InvalidInfos ends without a popup. Of the other causes, SocialAlreadyLinked selects the
    // social message and the rest share the game message.
    if (cause == Account::LinkFail::InvalidInfos) return;
    PopupManager::Instance()->ShowScreen<LinkedAccountErrorPopup>()->SetButton(
        cause == Account::LinkFail::SocialAlreadyLinked ? SettingsPopup::LinkedAccountErrorMessage::Social
                                                        : SettingsPopup::LinkedAccountErrorMessage::Game);
}

void LinkAccountUIBlockBase::Login() {
    if (_linkPlatform) _linkPlatform->ShowNativeLogin();
}

void LinkAccountUIBlockBase::Logout() {
    if (_linkPlatform) _linkPlatform->Logout();
}

void LinkAccountUIBlockBase::LinkUser() {
    if (_linkPlatform) _linkPlatform->LinkUser();
}

void LinkAccountUIBlockBase::AcceptLoadLinkedUser() {
    if (_linkPlatform) _linkPlatform->LoadLinkedUser();
}

// Switches nothing yet: it opens the confirmation, and AcceptLoadLinkedUser does the work. An
// account that is not marked as synced gets the Override text in place of Found.
void LinkAccountUIBlockBase::LoadLinkedUser() {
    const bool synced = App::PrivateUser()->AccountSynced();
    PopupManager::Instance()->ShowScreen<LinkedAccountPopup>()->SetButton(
        _socialPlatform,
        synced ? SettingsPopup::LinkedAccountMessage::Found : SettingsPopup::LinkedAccountMessage::Override);
}

// ---- Popups ----

void LinkedAccountPopup::OnCreated() {
    // Once: a listener added at each showing would switch accounts once per earlier showing.
    _yesButton->onClick.Add(this, &LinkedAccountPopup::Action);
}

void LinkedAccountPopup::SetButton(SettingsPopup::SocialPlatform socialPlatform,
                                   SettingsPopup::LinkedAccountMessage message) {
    // Kept for Action, which runs later from the yes button and has no other way to know which
    // service was meant.
    _socialNetwork = socialPlatform;
    SetShown(_msgOverride, message == SettingsPopup::LinkedAccountMessage::Override);
    SetShown(_msgFound, message == SettingsPopup::LinkedAccountMessage::Found);
}

void LinkedAccountPopup::Action() {
    // The blocks are those of the settings; without them the switch goes to the service's adapter itself.
    Ref<LinkAccountUIBlockBase> block;
    Account::LinkAccountCore* adapter = nullptr;
    switch (_socialNetwork) {
    case SettingsPopup::SocialPlatform::GooglePlay:
        if (_gPSocialBlock) block = _gPSocialBlock->GetComponent<GooglePlayUIBlock>();
        adapter = GooglePlayLinkAccount::AccountInstance().operator->();
        break;
    case SettingsPopup::SocialPlatform::GameCenter:
        if (_gCSocialBlock) block = _gCSocialBlock->GetComponent<GameCenterUIBlock>();
        adapter = GameCenterLinkAccount::AccountInstance().operator->();
        break;
    case SettingsPopup::SocialPlatform::Facebook:
        if (_fbSocialBlock) block = _fbSocialBlock->GetComponent<FacebookUIBlock>();
        adapter = FacebookLinkAccount::AccountInstance().operator->();
        break;
    }
    // A block hidden on this platform has no adapter, as its OnCreated returned early; the call
    // then falls through to the service's own adapter.
    if (block && block->Adapter()) return block->AcceptLoadLinkedUser();
    if (adapter) adapter->LoadLinkedUser();
}

void LinkedAccountErrorPopup::SetButton(SettingsPopup::LinkedAccountErrorMessage message) {
    SetShown(_msgGame, message == SettingsPopup::LinkedAccountErrorMessage::Game);
    SetShown(_msgSocial, message == SettingsPopup::LinkedAccountErrorMessage::Social);
}

// ---- The loader ----

void AccountPlatformLoader::OnCreated() {
    SignInTestDialog::UseForSignIn();
    FacebookLinkAccount::AccountInstance()->SetProfileOperation(this);
    GooglePlayLinkAccount::AccountInstance()->SetProfileOperation(this);
}

void AccountPlatformLoader::OnDestroyed() {
    // The adapters outlive the menu; they must not call a loader that has gone.
    if (FacebookLinkAccount::IsValid()) FacebookLinkAccount::AccountInstance()->SetProfileOperation(nullptr);
    if (GooglePlayLinkAccount::IsValid()) GooglePlayLinkAccount::AccountInstance()->SetProfileOperation(nullptr);
}

// Wraps the LoadProfile routine in a task that runs on this component, so that the caller gets
// something to wait for at once.
Framework::TaskPtrOf<Account::Profile> AccountPlatformLoader::RetrivePlayerProfile(UniqueId publicId) {
    return Framework::RoutineTaskOf<Account::Profile>::Start(*this, LoadProfile(publicId));
}

RoutineOf<Account::Profile> AccountPlatformLoader::LoadProfile(UniqueId publicId) {
    const auto request = App::MetagameClient()->GetPublicProfile(publicId);
    co_await request;
    const auto profile = Require(request->Result()).CreatePublicProfile();
    // The first field is the access token. A profile looked up by public id gets UniqueId::Empty
    // there, while RetriveLocalPlayerProfile fills in the player's real token.
    co_return Account::Profile{UniqueId::Empty, profile->publicId, profile->nickname, profile->level, profile->rank};
}

// Without a current user the result is reset, so callers must test the optional. An empty nickname
// is replaced by "Player".
void AccountPlatformLoader::RetriveLocalPlayerProfile(std::optional<Account::Profile>& profile) {
    const auto player = App::PrivateUser();
    if (!player) return profile.reset();
    profile =
        Account::Profile{player->AccessToken(), player->PublicId(),
                         player->Nickname().empty() ? "Player" : player->Nickname(), player->Level(), player->Rank()};
}

void AccountPlatformLoader::OnAccountSynced() {
    if (const auto player = App::PrivateUser()) player->SetAccountSynced(true);
}

void AccountPlatformLoader::ChangeCurrentPlayer(UniqueId acessToken) {
    App::SwitchUser(acessToken);
}

// ---- The sign-in test dialog ----

void SignInTestDialog::OnCreated() {
    UseForSignIn();
}

void SignInTestDialog::UseForSignIn() {
    // Captures nothing and looks the popup manager up at each question, so it does not depend on
    // the dialog or loader that installed it.
    Platform::SignInStandIn::ask = [](const std::string& service, std::function<void(const std::string&)> answer) {
        const Ref<PopupManager> popups = PopupManager::Instance();
        const Ref<SignInTestDialog> dialog = popups ? popups->ShowScreen<SignInTestDialog>() : nullptr;
        // With no dialog to show, the question is answered at once with an empty name, so the
        // asker is not left waiting.
        if (!dialog) return answer("");
        dialog->Ask(service, std::move(answer));
    };
}

void SignInTestDialog::Ask(const std::string& service, std::function<void(const std::string&)> answer) {
    // Closes a question that is still open with an empty name before the new one takes its place;
    // otherwise its asker would never hear back.
    Answer("");
    _answer = std::move(answer);
    SetText(_service, service);
}

void SignInTestDialog::Answer(const std::string& name) {
    // The callback is taken out before it is called. Each question therefore gets at most one
    // answer, and a callback that asks again does not have its new question wiped.
    if (const auto answer = std::exchange(_answer, nullptr)) answer(name);
}

void SignInTestDialog::SignIn() {
    const std::string name = Text::Trim(_name->Text());
    // A name of spaces alone trims to nothing, and the dialog simply stays open.
    if (name.empty()) return;
    // Must come before Back: OnHide answers an open question with an empty name, which would then
    // replace the one typed.
    Answer(name);
    Back();
}

void SignInTestDialog::Decline() {
    // Gives no answer itself; hiding the dialog does, through OnHide, as for any other way of
    // closing it.
    Back();
}

void SignInTestDialog::OnHide() {
    PopupWindow::OnHide();
    Answer("");
}

// ---- Account reset ----

void ResetAccount::StartCountDown() {
    // Starting again during a countdown begins the full five seconds anew.
    _timer = ShowTime;
    _countDown = true;
}

void ResetAccount::OnFrame() {
    if (!_countDown) return;
    _timer -= Time::Delta();
    // The popup needs the timer below zero. With frames of 0.5 s, ten frames bring 5 down to
    // exactly 0, and the eleventh opens it.
    if (_timer >= 0) return;
    // Cleared before the popup opens, so that one hold asks once and not on each following frame.
    _countDown = false;
    ShowResetPopup();
}

void ResetAccount::ShowResetPopup() {
    PopupManager::Instance()->ShowScreen<ConfirmationPopup>()->Setup(_askReset, true,
                                                                     [] { App::SwitchUser(UniqueId::Empty); });
}

// ---- Achievements ----

void AchievementManager::OnCreated() {
    App::GetEventHub()->RankChanged.Add(this, &AchievementManager::OnRankChanged);
}

void AchievementManager::OnDestroyed() {
    // At shutdown App may already be gone, and its event hub with it.
    if (App::IsValid()) App::GetEventHub()->RankChanged.RemoveAll(this);
}

// Reports all ranks up to the current one, not just the newest, so earlier ones are sent again at
// each change. With unlock ranks 5, 2 and 8 and a current rank of 5, it reports 2 and then 5.
// Sorting a copy leaves the configured order alone; SortRanks is what changes that.
void AchievementManager::OnRankChanged(int currentRank, Ref<GameRewardData>) {
    std::vector<RankAchievement> ordered = _rankAchievements;
    std::ranges::stable_sort(ordered, {}, &RankAchievement::_unlockedRank);
    for (const RankAchievement& achievement : ordered)
        if (achievement._unlockedRank <= currentRank)
            GooglePlayLinkAccount::AccountInstance()->ReportAchievementProgress(achievement._IdGooglePlay, 100.0);
}

void AchievementManager::SortRanks() {
    std::ranges::stable_sort(_rankAchievements, {}, &RankAchievement::_unlockedRank);
}
