/*
 * Takes the client from a stored token to a playable profile: ClientConnect connects, injects the
 * metagame data, authenticates and hands the answer to CompleteLogin, which installs the profile
 * and starts the client flow. Failed connections and injections are repeated after waits that
 * share the counter _retries. A later loss arrives in OnMetagameDisconnectedEvent, which stops the
 * running routines and begins ClientConnect again, except in offline play or during a match.
 * Switching the user, a data mismatch and a long pause therefore just break the connection instead
 * of logging in themselves.
 */
#include "app/App.h"

#include "app/GameConfig.h"
#include "app/shell/AppUI.h"
#include "base/Log.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "core/assets/AssetManager.h"
#include "core/scenes/ScreenOverlay.h"
#include "core/services/AppDateTime.h"
#include "core/services/Notifications.h"
#include "core/storage/KeychainAccess.h"
#include "data/EventHub.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/Preferences.h"
#include "engine/math/Random.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Time.h"
#include "platform/SystemInfo.h"
#include "platform/backend/BackendFolder.h"
#include "platform/http/WebRequest.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/api/MetagameServerSync.h"
#include "server/calibration/MetagameInjector.h"
#include "services/analytics/ConnectionEvents.h"

// Connecting and logging in, and all that leads to doing so again.

namespace Time = Engine::Time;

namespace {

constexpr std::string_view UpdateNeededCode = "ZRV-412";
constexpr std::string_view MaintenanceCode = "ZRV-503";
constexpr float MaintenanceWaitSeconds = 30;
/// A connection attempt that follows the last one sooner than this backs off.
constexpr float MinSecondsBetweenAttempts = 2;
/// After a longer pause the profile may be out of date.
constexpr float MaxPauseSeconds = 60;

/// The stored access token, or the empty id, which asks for a new account, when there is none.
UniqueId StoredAccessToken(const std::string& text) {
    // An empty text and a damaged one both fail to parse; the warning is for the damaged one,
    // since a first start has nothing stored.
    const std::optional<UniqueId> token = UniqueId::TryParse(text);
    if (!token && !text.empty()) Log::Warning("The stored access token is damaged; logging in without it");
    return token.value_or(UniqueId::Empty);
}

bool IsUpdateOrMaintenance(const std::exception_ptr& failure) {
    const auto* refusal = ErrorAs<MetagameClientBase::RequestFailException>(failure);
    return refusal && (refusal->what() == UpdateNeededCode || refusal->what() == MaintenanceCode);
}

} // namespace

Routine App::ClientConnect() {
    _appUI->RetryPopup().SetActive(false);
    _isPlayerAuthenticated = false;
    const UniqueId accessToken = StoredAccessToken(GetKeychain());
    _appUI->SetUserToken(accessToken);
    Vexlo::Modules::Notifications::AskForPermission();
    UpdateConnectionProgress(0.2f);
    Analytics::ClientFirstConnect();
    Analytics::ClientConnect();
    co_await ConnectToGameServer();

    // The clock is stopped if the network was down at the start, and chests would never unlock.
    if (Vexlo::AppDateTime::Invalid()) Vexlo::AppDateTime::Instance()->SyncClock();
    UpdateConnectionProgress(0.4f);
    Analytics::InjectMetagame();
    co_await InjectMetagame(false);

    UpdateConnectionProgress(0.6f);
    Analytics::Authenticate();
    // The waits for connection and injection are over, so the next trouble starts again with the
    // shortest delays.
    _retries = 0;
    const auto login = _metagameClient->Authenticate(accessToken);
    co_await login;

    UpdateConnectionProgress(0.8f);
    if (login->Valid())
        co_await CompleteLogin(accessToken, login->Result());
    else
        OnLoginRefused(*login);
}

Routine App::ConnectToGameServer() {
    for (bool connected = false; !connected;) {
        Analytics::StartConnection();
        Log::Info("Start connection");
        // The time runs from the start of the last attempt: one that fails after 0.5 seconds is
        // followed by a delay, one that fails after 10 seconds by an immediate new try. The first
        // attempt has nothing to compare with and goes ahead.
        if (_lastConnectionTime && Time::RealNow() - *_lastConnectionTime < MinSecondsBetweenAttempts) {
            Log::Info("connection delay {}", Time::RealNow() - *_lastConnectionTime);
            co_await Seconds{NextRetryDelay()};
        }
        _lastConnectionTime = Time::RealNow();

        const auto attempt = _metagameClient->Connect();
        co_await attempt;
        connected = !attempt->Exception() && attempt->Result() == MetagameClientBase::ConnectionResult::Success;
        _appUI->ShowConnectionError(!connected);
    }
}

// Returning does not prove success: a refusal for update or maintenance also ends the loop, while
// other errors are retried without limit.
Routine App::InjectMetagame(bool builtinOnly) {
    while (true) {
        const Framework::TaskPtr injection = GetComponent<FpsMetagameInjector>()->StartInjection(builtinOnly);
        co_await injection;
        if (!injection->IsFaulted()) co_return Log::Info("Injection Success");

        Log::Warning("Injection error {}", Explain(injection->Exception()));
        // The login is refused with the same code, and shows the right panel.
        if (IsUpdateOrMaintenance(injection->Exception())) co_return;
        co_await Seconds{NextRetryDelay()};
    }
}

void App::SaveKeychain(const std::string& text) {
    KeychainAccess::SaveKeychainString(text);
}

std::string App::GetKeychain() {
    return KeychainAccess::GetKeychainString();
}

// Each call raises the count, whose share of the delay is capped at 5 seconds; the random part
// spreads out clients that lost the server together. With a random value of 0.5, the first delay
// after a reset is 1 + 2 = 3 seconds, the fifth and later ones 5 + 2 = 7.
float App::NextRetryDelay() {
    constexpr int maxBaseSeconds = 5;
    constexpr float maxExtraSeconds = 4;
    return std::min(++_retries, maxBaseSeconds) + Engine::Random::Value() * maxExtraSeconds;
}

Routine App::CompleteLogin(UniqueId accessToken, std::shared_ptr<LoginAnswer> answer) {
    _isPlayerAuthenticated = true;
    UpdateConnectionProgress(1);
    if (LeadsToMenu(*answer)) StartRoutine(ReadMenuAhead());
    co_await Seconds{0.1f};
    UpdateConnectionProgress(1, true);
    Analytics::ClientFirstConnectionSuccess();
    Analytics::ClientConnectionSuccess();

    // Kept before the next line replaces it, because StartClientFlow compares the two accounts to
    // carry over tutorial steps.
    const Profile previous = _userPrivateProfile;
    InitializeUserPrivateProfile(accessToken, *answer);
    // For a new account the token comes from the answer, not from the argument, so it is read back
    // from the installed profile; otherwise the next start would ask for yet another account.
    SaveKeychain(UserPrivateRemoteId());
    StartClientFlow(answer->currentMatch.get(), previous);
}

/// Whether the game goes to the menu at start after this login, as `EnterGame` decides: not while the first tutorial
/// match is still to play or a match is running. A wrong guess only costs a reading.
bool App::LeadsToMenu(const LoginAnswer& answer) {
    if (!GetAppStateManager()->IsOnStartupState() || _entry == Entry::Developer || answer.currentMatch) return false;
    // No player in the answer and no record of the step both count as not finished.
    const bool* finished =
        answer.player ? answer.player->tutorials.steps.Find(Constants::TutorialSteps::BattleControls) : nullptr;
    return finished && *finished;
}

/// While the full bar is held, once it shows, the menu's scene is read, so that its load after the fade only places
/// it. A menu from a bundle is left to its load, which holds the bundle.
Routine App::ReadMenuAhead() {
    co_await NextFrame{};
    co_await NextFrame{};
    const std::optional<AssetSystem::AssetPath> path = AssetSystem::AssetManager::Instance()->GetAssetPath(_menuScene);
    if (path && !path->Bundle) Engine::Scenes::ReadAhead(path->AssetName);
}

void App::InitializeUserPrivateProfile(UniqueId accessToken, LoginAnswer& answer) {
    // Must precede the building of the profile from the answer. An empty id is not written, so
    // that a new account keeps the token it was given.
    if (!accessToken.IsEmpty()) Require(answer.player).accessToken = accessToken;
    _userPrivateProfile = answer.CreatePrivateProfile();
    _chatHostInfo = answer.ChatHost();
    GetMetagameServerSync()->Initialize(_metagameClient, _userPrivateProfile);
    Log::Info("Profile Loaded {}", UserPublicRemoteId());
}

// The error text is matched against the known codes. An update starts no timer, maintenance breaks
// the connection after a wait, and anything else, an invalid answer without an exception included,
// breaks it at once.
void App::OnLoginRefused(const Framework::Task& request) {
    const std::string code = request.ErrorMessage();
    if (code == UpdateNeededCode) {
        _appUI->UpdatePopup().SetActive(true);
        Log::Info("UpdateNeeded");
    } else if (code == MaintenanceCode) {
        _appUI->RetryPopup().SetActive(true);
        StartRoutine(TryReconnectDelay(MaintenanceWaitSeconds));
        Log::Info("UndeMaintenance");
    } else {
        Log::Warning("erroooo. retry authenticate {}", request.IsFaulted() ? Explain(request.Exception()) : "");
        Analytics::AuthenticationFail();
        DisconnectFromMetagame();
    }
}

Routine App::TryReconnectDelay(float seconds) {
    co_await Seconds{seconds};
    DisconnectFromMetagame();
}

void App::OnGoUpdate() {
    const auto link = GameConfig::Get()->GetOSUrl(Platform::SystemInfo::OperatingSystem());
    Log::Info("Go to url: {}", link.value_or(""));
    if (link) Engine::Application::OpenLink(Platform::BackendFolder::Resolve(*link));
}

void App::OnMetagameDisconnectedEvent(std::string_view reason, bool isProcessing) {
    if (_offlinePlay) return;
    Log::Info("OnMetagameServerDisconnected");
    Log::Info("DisconnectReason {}", reason);
    _isPlayerAuthenticated = false;
    GetEventHub()->ProcessDisconnection();
    // A match goes on without the game server; loading the menu reconnects.
    if (GetAppStateManager()->IsOnBattleState()) return;

    // Older routines, such as a login half done or the maintenance wait, must end first, or two
    // logins could run side by side.
    StopAllRoutines();
    StartRoutine(ClientConnect());
    if (isProcessing) DisplayConnectionStateUI();
}

// With the connection already gone this does nothing, so it cannot serve to start a login then.
void App::DisconnectFromMetagame() {
    Log::Info("Force disconnect");
    if (!IsMetagameConnected()) return;
    Instance()->DisplayConnectionStateUI();
    MetagameClient()->Disconnect();
}

void App::OnDataMismatch() {
    Analytics::RequestError();
    DisconnectFromMetagame();
}

void App::OnQuitting() {
    Analytics::OnApplicationQuit();
    AppBase::OnQuitting();
}

// Only a return to the menu is acted on. A connection lost meanwhile leads to a login at once;
// with the connection intact, a pause of 90 seconds breaks it to get a fresh profile, one of 60 or
// less does not.
void App::OnPaused(bool paused) {
    Analytics::OnApplicationPause(paused);
    if (paused) _pauseTime = Time::RealNow();
    if (paused || !GetAppStateManager()->IsOnMenuState()) return;

    if (!IsMetagameConnected())
        OnMetagameDisconnectedEvent("Disconnected", true);
    else if (Time::RealNow() - _pauseTime > MaxPauseSeconds)
        DisconnectFromMetagame();
}

void App::SwitchUser(UniqueId accessToken) {
    Log::Info("SwitchUserInternal ");
    // Stored first, because the coming login takes its token from the keychain.
    SaveKeychain(accessToken.ToString());
    Instance()->StartRoutine(Instance()->FadeAndLogInAgain());
}

Routine App::FadeAndLogInAgain() {
    co_await NextFrame{};
    co_await _screenOverlay->FadeToBlack();
    // The battle state has to be left before the connection breaks, since the disconnection
    // handler starts no login in it.
    GetAppStateManager()->GoToState(Constants::AppState::Main);
    DisconnectFromMetagame();
}

void App::ClearData() {
    SaveKeychain("");
    Engine::Preferences::DeleteAll();
    Engine::Preferences::Save();
    Platform::DownloadCache().Clear();
    Quit(false);
}

// The finishing call also resets the bar and hides the connection panels, which is why
// CompleteLogin shows the full bar 0.1 seconds earlier with a call of its own.
void App::UpdateConnectionProgress(float progress, bool finish) {
    _appUI->SetConnectionProgress(progress, !GetAppStateManager()->IsOnStartupState());
    if (!finish) return;
    _appUI->SetConnectionProgress(0, true);
    _appUI->ShowConnecting(false);
    _appUI->ShowConnectionError(false);
}

void App::DisplayConnectionStateUI() {
    if (!GetAppStateManager()->IsOnMenuState()) return;
    Log::Info("DisplayConnectionStateUI");
    _appUI->ShowConnecting(true);
}
