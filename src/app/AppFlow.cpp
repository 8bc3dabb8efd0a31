/*
 * Turns a finished login into play. StartClientFlow sets up the components, store, offers and
 * events for the new profile after each login, and calls EnterGame only in the startup state, so a
 * reconnection leaves the player where they are. EnterGame picks the tutorial match, a running
 * match through Rejoin, or the menu, and Rejoin falls back to the menu when no attempt connects.
 * The flag _isLoading turns away a menu load while another load runs.
 */
#include "app/App.h"

#include "app/IInitializable.h"
#include "app/shell/AppUI.h"
#include "app/shell/LocalNotifications.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "core/assets/AssetManager.h"
#include "core/services/BuildInfo.h"
#include "core/services/GameMonitor.h"
#include "core/services/PlayerProfile.h"
#include "core/services/Region.h"
#include "data/Calibration.h"
#include "data/EventHub.h"
#include "data/MapSceneData.h"
#include "data/user/PrivateProfile.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "match/network/MultiplayerManager.h"
#include "server/api/MetagameHandlerClient.h"
#include "services/analytics/ConnectionEvents.h"
#include "services/analytics/InventoryEvents.h"
#include "store/OfferManager.h"
#include "store/Store.h"

// Where a login leads: to the first tutorial match, back into a running match, or to the menu.

using Constants::AppState;
using HandlerResponses::CurrentMatch;
using Vexlo::Modules::GameMonitor;

namespace {

constexpr int RejoinAttempts = 3;
constexpr float RejoinAttemptSeconds = 5;

Vexlo::Parameters StorePayload(const User::PrivateProfile& profile) {
    using Vexlo::Core::BuildInfo;
    return {{"userId", profile.Id()},
            {"protocolVersion", BuildInfo::AppVersion()},
            {"countryCode", Vexlo::Region::Id()},
            {"locale", Vexlo::Region::Locale()},
            {"platform", "Android"},
            {"buildNumber", BuildInfo::BuildNumber().empty() ? "0" : BuildInfo::BuildNumber()}};
}

/// The server may not have heard of steps that were finished just before the connection broke.
void CarryOverTutorial(const User::TutorialProfile& from, User::TutorialProfile& to) {
    to.FinisTutorialSteps(from.FinishedSteps());
    to.tutorialStepper.SetTutorialStepperStates(from.tutorialStepper.TutorialStepperStates());
}

RoutineOf<bool> TryToJoin(Ref<MultiplayerManager> multiplayer, CurrentMatch match, int attempt) {
    Log::Info("TryReconnect {} {}", attempt, RejoinAttemptSeconds);
    multiplayer->SetAddress(match.ip);
    multiplayer->SetPort(match.port);
    multiplayer->SetTicket(match.ticket);
    multiplayer->StartClient();
    // At 50 frames a second each pass takes 0.02 from the 5 seconds, so about 250 checks are made
    // before giving up.
    for (float left = RejoinAttemptSeconds; left > 0; left -= Engine::Time::Delta()) {
        if (multiplayer->Client().IsConnected()) co_return true;
        co_await NextFrame{};
    }
    // Ends the pending client so that the next attempt can start one with a new address.
    multiplayer->StopClient();
    co_return false;
}

} // namespace

void App::StartClientFlow(const CurrentMatch* currentMatch, const Profile& previous) {
    User::PrivateProfile& profile = *_userPrivateProfile;
    for (const Ref<IInitializable> component : GetComponents<IInitializable>()) component->Init();
    Vexlo::PlayerProfile::SetPlayerId(profile.Id().ToString());
    GetStore()->Initialize(_userPrivateProfile, StorePayload(profile));
    GetOfferManager()->Initialize();
    GetEventHub()->RegisterEvents();
    // A null previous profile means a first login, and a different id means another account, whose
    // progress must not receive these steps.
    if (previous && previous->PublicId() == profile.PublicId())
        CarryOverTutorial(previous->Tutorial(), profile.Tutorial());
    Analytics::PlayerInventory();

    if (GetAppStateManager()->IsOnStartupState())
        EnterGame(currentMatch);
    else
        _appUI->LoadingGroup().SetActive(false);
}

void App::EnterGame(const CurrentMatch* currentMatch) {
    Analytics::StartGame();
    GameMonitor::GameInitialized();

    MatchManager& matches = *Get<MatchManager>();
    const bool developer = _entry == Entry::Developer;
    // The tutorial comes before a running match: a player who has not finished this step is not
    // sent back into one.
    if (!developer && !_userPrivateProfile->Tutorial().IsStepFinished(Constants::TutorialSteps::BattleControls)) {
        matches.EnableTutorialIntroScript(true);
        PlaySingleplayerMatch(matches.GetMap(0), GameMode::TeamDeathMatch, matches.CustomMatchsConfigs().at(0));
        return;
    }
    // A map that is not found or not ready counts as no match, which leads to the menu, or for a
    // developer to no scene change at all.
    const Ref<MapSceneData> map = currentMatch ? matches.GetMap(currentMatch->map) : nullptr;
    if (map && map->Ready()) return LoadCurrentMatch(*currentMatch);
    if (developer) {
        _appUI->Loading().SetActive(false);
        _appUI->UnloadSplash();
    } else {
        StartRoutine(LoadMenuProcess());
    }
}

void App::LoadCurrentMatch(const CurrentMatch& match) {
    App& app = *Instance();
    app._loadCurrentMatchRoutine.Stop();
    app._appUI->Loading().SetActive(false);
    app._loadCurrentMatchRoutine = app.StartRoutine(app.Rejoin(match));
}

// The match is copied, as the login answer it came from may be gone while this routine waits. The
// first attempt uses the login's data; later ones ask anew, since the match may have ended or
// moved, and give up on a failure or an empty address. Three attempts wait up to 3 x 5 = 15
// seconds, requests not counted.
Routine App::Rejoin(CurrentMatch match) {
    for (int attempt = 0; attempt < RejoinAttempts; ++attempt) {
        if (attempt > 0) {
            const auto request = _metagameClient->GetCurrentMatchInfo();
            co_await request;
            if (request->Exception() || !request->Result() || request->Result()->ip.empty()) break;
            match = *request->Result();
        }
        if (co_await TryToJoin(Get<MultiplayerManager>(), match, attempt)) co_return Log::Info("Client Connected");
    }
    StartRoutine(LoadMenuProcess());
}

void App::LoadMenu(std::function<void()> onLoaded) {
    AssetSystem::AssetManager::SetAllowBackgroundDownloads(true);
    GetAppStateManager()->GoToState(AppState::Main);
    Instance()->StartRoutine(Instance()->LoadMenuProcess(std::move(onLoaded)));
}

// The callback runs only after a successful scene change; if another load is running or the change
// fails, it is dropped.
Routine App::LoadMenuProcess(std::function<void()> onLoaded) {
    if (_isLoading) co_return;
    {
        // The inner block clears the flag before the callback runs, so that the callback can
        // itself start a load, and clears it on the early return too.
        _isLoading = true;
        const ScopeExit done{[this] { _isLoading = false; }};
        GameMonitor::SetIsGameplay(false);
        if (!co_await ChangeScene({.scene = _menuScene})) co_return;

        Analytics::MenuLoaded();
        GetAppStateManager()->GoToState(AppState::Home);
        _appUI->Loading().SetActive(false);
        _appUI->UnloadSplash();
    }
    if (onLoaded) onLoaded();
    // This comes before the connection check, whose handler stops all routines, this one included.
    GetComponent<LocalNotifications>()->RegisterNotifications();
    // The connection may have been lost during a match.
    if (!IsMetagameConnected()) OnMetagameDisconnectedEvent("Disconnected", true);
}

void App::SkipAllTutorial() {
    Require(_userPrivateProfile).Tutorial().SkipAllTutorial();
    LoadMenu();
    Get<MatchManager>()->Reset();
}

// The flag comes first so that a disconnection is ignored from here on, and stopping the routines
// ends a login under way. With no match and no previous profile passed on, nothing is rejoined or
// carried over.
void App::StartOfflineFlow() {
    _offlinePlay = true;
    AssetSystem::AssetManager::UseLocalRepository();
    StopAllRoutines();
    UpdateConnectionProgress(1, true);
    Calibration::InjectPackaged();
    InitializeUserPrivateProfile(UniqueId::Generate(), *_metagameClient->GetOfflinePublicProfile());
    StartClientFlow(nullptr, nullptr);
}
