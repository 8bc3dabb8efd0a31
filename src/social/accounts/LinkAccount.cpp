/*
 * Drives a game account's link to an outside service as a state machine, shared by the adapters.
 * Sign-in, automatic or interactive, ends in `AutenticationResponse`, which takes the cached pair
 * of ids if it fits the service user and otherwise gets a token and asks the game server. The
 * answer leads to `Linked`, to `Empty` when no game account is tied to that user, or back to
 * `LoginNeeded`. `LinkUser` goes on from `Empty`. The requests use the token kept by
 * `GetTokenAndUser`, so that has to come before them.
 */
#include "social/accounts/LinkAccount.h"

#include "base/Fields.h"
#include "base/JsonMapping.h"
#include "base/Log.h"
#include "core/tasks/RoutineTask.h"
#include "engine/assets/Preferences.h"
#include "server/api/Responses.h"

namespace Account {

DESCRIBE(ValidSocialUser, FIELDS(publicId, socialId))

namespace {

// Must match the word that `RequestToken` passes when the player declines.
constexpr const char* Canceled = "canceled";

std::string TrueFalse(bool value) {
    return value ? "True" : "False";
}

} // namespace

void LinkAccountCore::Created() {
    _linkState = LinkState::LoginNeeded;
    _automatic = Host().StartRoutine(AuthenticateSocialAuto());
}

Routine LinkAccountCore::AuthenticateSocialAuto() {
    co_await Seconds{AutomaticDelay};
    // Not `AuthenticateSocial`, which would stop the very routine this runs in.
    Authenticate();
}

std::string LinkAccountCore::LastAuthResultSaveKey() const {
    ISocialPlatform* platform = const_cast<LinkAccountCore*>(this)->Platform();
    // One key per service, such as "LastSocialAuthResultFacebookPlatform"; without a platform the
    // prefix alone is the key.
    return "LastSocialAuthResult" + (platform ? platform->TypeName() : std::string());
}

std::string LinkAccountCore::ValidUserKey() const {
    ISocialPlatform* platform = const_cast<LinkAccountCore*>(this)->Platform();
    return "ValidUser" + (platform ? platform->TypeName() : std::string());
}

void LinkAccountCore::StoreLastResult(int result) const {
    Engine::Preferences::SetInt(LastAuthResultSaveKey(), result);
    Engine::Preferences::Save();
}

bool LinkAccountCore::LocalUserAuthenticated() {
    return Platform() && Platform()->IsAuthenticated();
}

void LinkAccountCore::SetState(LinkState state) {
    // Setting the same state again raises no event, so listeners hear only real changes.
    if (state == _linkState) return;
    _linkState = state;
    OnStateChangeEvent.Raise(state);
}

void LinkAccountCore::AuthenticateSocial() {
    // Drops the delayed attempt if it is still waiting, so that it does not start a second sign-in
    // after this one.
    _automatic.Stop();
    Authenticate();
}

void LinkAccountCore::Authenticate() {
    if (_profileOperation) _profileOperation->RetriveLocalPlayerProfile(_currentUser);
    // The default of 1 lets a first start try. After a stored 0 (a failure, a refusal or a logout)
    // a service with its own login is left alone, its state unchanged, until `ShowNativeLogin`
    // succeeds and stores 1.
    if (HasNativeLogin() && Engine::Preferences::GetInt(LastAuthResultSaveKey(), 1) != 1) return;
    ISocialPlatform* platform = Platform();
    if (!platform) return SetState(LinkState::LoginNeeded);
    SetState(LinkState::Authenticating);
    platform->Authenticate([this](bool success) { AutenticationResponse(success); });
}

void LinkAccountCore::AutenticationResponse(bool success) {
    Log::Info("OnAutenticated {} {}", Platform() ? Platform()->TypeName() : "", TrueFalse(success));
    StoreLastResult(success ? 1 : 0);
    if (!success) return SetState(LinkState::LoginNeeded);
    const std::optional<ValidSocialUser> cached = GetCachedValidatedAccount(Platform()->UserId());
    if (!cached) return GetTokenAndUser();
    Log::Info("cached user {}", cached->publicId.ToString());
    // The cache holds no access token, so an empty one goes along. That is enough when the cached
    // account is the one playing; for another, `LoadLinkedUser` has to get a token first.
    Host().StartRoutine(LoadProfile(UniqueId::Empty, cached->publicId));
}

void LinkAccountCore::GetTokenAndUser() {
    SocialExtension::RequestToken(Platform(), [this](const std::string& token) {
        Log::Info("has token: {}", TrueFalse(!token.empty() && token != Canceled));
        if (token == Canceled) {
            // A refusal is remembered and holds back later silent sign-ins; an empty token, below,
            // leaves the stored result as it was.
            StoreLastResult(0);
            SetState(LinkState::LoginNeeded);
        } else if (!token.empty()) {
            // Kept as a member because `LinkUser` may be called much later and sends the same
            // token.
            _platformToken = token;
            Host().StartRoutine(GetAccountTask());
        } else {
            SetState(LinkState::LoginNeeded);
        }
    });
}

std::optional<std::string> LinkAccountCore::StartRequest() {
    if (!LocalUserAuthenticated()) {
        SetState(LinkState::LoginNeeded);
        Log::Info("not logged in");
        return std::nullopt;
    }
    // Each time anew: after an account switch or reset another account is playing, and a link is kept under it.
    if (_profileOperation) _profileOperation->RetriveLocalPlayerProfile(_currentUser);
    return Platform()->UserId();
}

Routine LinkAccountCore::GetAccountTask() {
    Log::Info("GetAccountTask");
    const std::optional<std::string> socialId = StartRequest();
    if (!socialId) co_return;
    const auto request = GetAccount(*socialId, _platformToken.value_or(""));
    co_await request;
    if (request->IsFaulted()) {
        const std::string code = request->ErrorMessage();
        if (code == AccountErrorCode::SOCIAL_NO_ACCOUNT_ASSOCIATED) {
            Log::Info("no user account");
            // Comes before the automatic link, as `LinkUser` does nothing in any other state.
            SetState(LinkState::Empty);
            if (AutoLink()) {
                Log::Info("trying to link one");
                LinkUser();
            }
        } else {
            Log::Info("fail {}", code);
            SetState(LinkState::LoginNeeded);
        }
        co_return;
    }
    const AccountLinkData& answer = *request->Result();
    // Equal tokens mean the server found the account now playing, so its profile is at hand and
    // need not be fetched.
    if (_currentUser && answer.accessToken == _currentUser->AccessToken) {
        Log::Info("current player linked");
        SaveValidatedAccount(_currentUser->PublicId, *socialId);
        _linkedUser = _currentUser;
        co_return SetState(LinkState::Linked);
    }
    Log::Info("SUCCESS account loaded!!");
    SaveValidatedAccount(answer.publicId, *socialId);
    const auto loading =
        Framework::RoutineTaskOf<void>::Start(Host(), LoadProfile(answer.accessToken, answer.publicId));
    co_await loading;
}

void LinkAccountCore::LinkUser() {
    // Also keeps a second call out while a link is under way, since the state is then `Linking`.
    if (_linkState != LinkState::Empty) return;
    SetState(LinkState::Linking);
    Framework::RoutineTaskOf<void>::Start(Host(), LinkAccountTask());
}

Routine LinkAccountCore::LinkAccountTask() {
    Log::Info("LinkAccountTask");
    const std::optional<std::string> socialId = StartRequest();
    if (!socialId) co_return;
    const auto request = LinkAccount(*socialId, _platformToken.value_or(""));
    co_await request;
    if (request->IsFaulted()) {
        const std::string code = request->ErrorMessage();
        LinkFail cause = LinkFail::InvalidInfos;
        // Back to `Empty` before the failure is raised, so a listener may call `LinkUser` again at
        // once.
        SetState(LinkState::Empty);
        if (code == AccountErrorCode::SOCIAL_ACCOUNT_ALREADY_ASSOCIATED) {
            Log::Info("account already synced with another game account");
            cause = LinkFail::SocialAlreadyLinked;
        } else if (code == AccountErrorCode::ACCOUNT_ALREADY_SYNCED) {
            Log::Info("game account synced with other facebook user");
            cause = LinkFail::GameAlreadyLinked;
        } else {
            Log::Info("fail");
        }
        co_return OnLinkFailEvent.Raise(cause);
    }
    Log::Info("SUCCESS account linked!!");
    SaveValidatedAccount(_currentUser ? _currentUser->PublicId : UniqueId::Empty, *socialId);
    _linkedUser = _currentUser;
    if (_profileOperation) _profileOperation->OnAccountSynced();
    SetState(LinkState::Linked);
}

// `id` is the access token to store in the loaded profile, empty when the account came from the
// cache; `publicId` says whose profile to load.
Routine LinkAccountCore::LoadProfile(UniqueId id, UniqueId publicId) {
    Log::Info("_linkedAccountId {}", publicId.ToString());
    if (_currentUser && publicId == _currentUser->PublicId) {
        _linkedUser = _currentUser;
        co_return SetState(LinkState::Linked);
    }
    if (!_profileOperation) co_return SetState(LinkState::LoginNeeded);
    const auto request = _profileOperation->RetrivePlayerProfile(publicId);
    co_await request;
    if (!request->Valid()) {
        request->Exception();
        // Forgets the cached pair, so the next sign-in asks the server instead of failing on the
        // same id again.
        ResetValidAccount();
        _linkedUser.reset();
        co_return SetState(LinkState::LoginNeeded);
    }
    _linkedUser = request->Result();
    // The fetched profile is public data without a token, so the one from the server's answer is
    // put in here.
    _linkedUser->AccessToken = id;
    SetState(LinkState::Linked);
}

void LinkAccountCore::LoadLinkedUser() {
    if (!_linkedUser) return;
    if (_linkedUser->AccessToken.IsEmpty()) {
        Log::Info("need login again");
        // Must precede `AutoLoad`: with the old `Linked` state still set, its wait would be over
        // at once and it would call back here, still without a token.
        SetState(LinkState::Authenticating);
        Host().StartRoutine(AutoLoad());
        return GetTokenAndUser();
    }
    SetState(LinkState::Linked);
    if (_profileOperation) _profileOperation->ChangeCurrentPlayer(_linkedUser->AccessToken);
}

Routine LinkAccountCore::AutoLoad() {
    Log::Info("wait AutoLoad");
    // `LoginNeeded` counts as still waiting, so a later successful login also completes the
    // switch. `Empty` or `Linking` ends the wait without one.
    co_await Until{[this] { return _linkState != LinkState::Authenticating && _linkState != LinkState::LoginNeeded; }};
    Log::Info("AutoLoad result {}", EnumName(_linkState));
    if (_linkState == LinkState::Linked && _currentUser && !_currentUser->AccessToken.IsEmpty()) {
        Log::Info("AutoLoad done");
        LoadLinkedUser();
    }
}

void LinkAccountCore::ShowNativeLogin() {
    if (!HasNativeLogin()) return;
    Log::Info("ShowNativeLogin");
    // A login after an account switch or reset must compare and cache against the account now playing.
    if (_profileOperation) _profileOperation->RetriveLocalPlayerProfile(_currentUser);
    SetState(LinkState::Authenticating);
    SocialExtension::ShowNativeLogin(Platform(), [this](bool success) { AutenticationResponse(success); });
}

void LinkAccountCore::Logout() {
    if (!LocalUserAuthenticated()) return;
    SetState(LinkState::LoginNeeded);
    SocialExtension::Deauthenticate(Platform());
    // Keeps the next start from signing in silently where the service has its own login. The
    // cached pair stays, so the same user logging in again skips the server's account lookup.
    StoreLastResult(0);
}

void LinkAccountCore::ShowAchievementsUI() {
    if (LocalUserAuthenticated()) return Platform()->ShowAchievementsUI();
    // Only tries to sign in; the achievements are not opened afterwards, so the player has to ask
    // again.
    Authenticate();
}

void LinkAccountCore::ReportAchievementProgress(const std::string& id, double percent) {
    // Progress reported while signed out is dropped, not queued.
    if (LocalUserAuthenticated()) Platform()->ReportProgress(id, percent, [](bool) {});
}

void LinkAccountCore::SaveValidatedAccount(UniqueId publicId, const std::string& socialId) {
    Engine::Preferences::SetText(ValidUserKey(), ToJson(ValidSocialUser{publicId, socialId}).ToString());
    Engine::Preferences::Save();
}

void LinkAccountCore::ResetValidAccount() {
    if (Engine::Preferences::Has(ValidUserKey())) Engine::Preferences::Delete(ValidUserKey());
    Engine::Preferences::Save();
}

std::optional<ValidSocialUser> LinkAccountCore::GetCachedValidatedAccount(const std::string& socialId) const {
    try {
        auto cached = FromJson<ValidSocialUser>(Json::Parse(Engine::Preferences::GetText(ValidUserKey(), "{}")));
        // The entry counts only for the service user it was saved with; after a switch to another
        // user the server is asked.
        if (cached.socialId == socialId) return cached;
    } catch (const Error&) {
        // A damaged entry counts as none: the server is asked again.
    }
    return std::nullopt;
}

} // namespace Account
