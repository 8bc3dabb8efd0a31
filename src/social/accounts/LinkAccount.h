#pragma once
#include "base/Enum.h"
#include "base/Event.h"
#include "core/Singleton.h"
#include "core/UniqueId.h"
#include "core/tasks/Task.h"
#include "engine/routines/Routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Binding the game account to an account of an outside sign-in service, so that it can be found again from that
// service on another device or after a reinstall.

namespace Account {

enum class LinkState { LoginNeeded = 0, Linked = 1, Empty = 2, Authenticating = 3, Linking = 4 };
enum class LinkFail { InvalidInfos = 0, GameAlreadyLinked = 1, SocialAlreadyLinked = 2 };

/// The game server's codes on the account routes; a failed request's message is the code alone.
namespace AccountErrorCode {
inline constexpr const char* MISSING_FIELDS = "ZRV-449";
inline constexpr const char* SOCIAL_INVALID_TOKEN = "ZRV-444";
inline constexpr const char* SOCIAL_NO_ACCOUNT_ASSOCIATED = "ZRV-445";
inline constexpr const char* ACCOUNT_ALREADY_SYNCED = "ZRV-446";
inline constexpr const char* SOCIAL_ACCOUNT_ALREADY_ASSOCIATED = "ZRV-447";
} // namespace AccountErrorCode

/// A game account as the link blocks show it.
struct Profile {
    /// Empty when unknown.
    UniqueId AccessToken;
    UniqueId PublicId;
    std::string Name;
    /// Counted from 0.
    int Level = 0;
    int Rank = 0;
};

/// The last service account that the game server tied to a game account, kept on the device.
struct ValidSocialUser {
    DESCRIBED(ValidSocialUser)
    UniqueId publicId;
    std::string socialId;
};

/// How the linking flows reach the player model.
class ProfileOperation {
public:
    virtual ~ProfileOperation() = default;
    /// That player's public data, without a token.
    virtual Framework::TaskPtrOf<Profile> RetrivePlayerProfile(UniqueId publicId) = 0;
    /// The signed-in player, token included.
    virtual void RetriveLocalPlayerProfile(std::optional<Profile>& profile) = 0;
    virtual void OnAccountSynced() = 0;
    virtual void ChangeCurrentPlayer(UniqueId acessToken) = 0;
};

/// An outside service's view of its signed-in user, and its achievements.
class ISocialPlatform {
public:
    virtual ~ISocialPlatform() = default;
    /// Such as "FacebookPlatform"; it names the device preferences of the service.
    virtual std::string TypeName() const = 0;
    virtual std::string UserId() const = 0;
    virtual std::string UserName() const = 0;
    virtual bool IsAuthenticated() const = 0;
    /// Signs in without asking, if the service still holds a login; calls back once.
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) = 0;
    virtual void ShowAchievementsUI() = 0;
};

/// What the services do beyond their user: tokens, the interactive login and signing out.
namespace SocialExtension {
/// Calls back once: the token, empty when there is none (as for a service that has no tokens), or "canceled" when
/// the player declined.
void RequestToken(ISocialPlatform* platform, const std::function<void(const std::string&)>& done);
/// Calls back once; at once with false for a service that has no login of its own.
void ShowNativeLogin(ISocialPlatform* platform, std::function<void(bool success)> done);
void Deauthenticate(ISocialPlatform* platform);
} // namespace SocialExtension

/// The whole linking flow; each service's adapter supplies its platform, two flags and its two requests.
class LinkAccountCore {
public:
    Event<LinkState> OnStateChangeEvent;
    Event<LinkFail> OnLinkFailEvent;

    virtual ~LinkAccountCore() = default;

    const std::optional<Profile>& LinkedUser() const { return _linkedUser; }
    LinkState State() const { return _linkState; }
    void SetProfileOperation(ProfileOperation* operation) { _profileOperation = operation; }
    void AuthenticateSocial();
    void ShowNativeLogin();
    void LinkUser();
    void LoadLinkedUser();
    void Logout();
    void ShowAchievementsUI();
    void ReportAchievementProgress(const std::string& id, double percent);

    virtual ISocialPlatform* Platform() = 0;
    virtual bool HasNativeLogin() const = 0;
    virtual bool AutoLink() const = 0;

protected:
    static constexpr float AutomaticDelay = 2;

    virtual Framework::TaskPtrOf<std::shared_ptr<struct AccountLinkData>> GetAccount(const std::string& socialId,
                                                                                     const std::string& acessToken) = 0;
    virtual Framework::TaskPtr LinkAccount(const std::string& socialId, const std::string& acessToken) = 0;
    virtual Engine::Component& Host() = 0;

    /// For the adapter's creation hook.
    void Created();

private:
    Routine AuthenticateSocialAuto();
    void Authenticate();
    void AutenticationResponse(bool success);
    void GetTokenAndUser();
    /// The service user's id, or none without a sign-in.
    std::optional<std::string> StartRequest();
    Routine GetAccountTask();
    Routine LinkAccountTask();
    Routine LoadProfile(UniqueId id, UniqueId publicId);
    Routine AutoLoad();
    void SetState(LinkState state);
    void SaveValidatedAccount(UniqueId publicId, const std::string& socialId);
    void ResetValidAccount();
    std::optional<ValidSocialUser> GetCachedValidatedAccount(const std::string& socialId) const;
    std::string LastAuthResultSaveKey() const;
    std::string ValidUserKey() const;
    void StoreLastResult(int result) const;
    bool LocalUserAuthenticated();

    ProfileOperation* _profileOperation = nullptr;
    std::optional<Profile> _linkedUser, _currentUser;
    LinkState _linkState = LinkState::LoginNeeded;
    std::optional<std::string> _platformToken;
    RoutineHandle _automatic;
};

/// One adapter per service, made on first use on an object of its own that outlives scenes.
template <class T> class AccountManager : public Framework::AutoCreateManager<T> {
public:
    static Ref<T> AccountInstance() { return Framework::AutoCreateManager<T>::Instance(); }
};

template <class T> class LinkAccountBase : public AccountManager<T>, public LinkAccountCore {
public:
    void OnCreated() override {
        AccountManager<T>::OnCreated();
        Created();
    }

protected:
    Engine::Component& Host() override { return *this; }
};

} // namespace Account

ENUM_NAMES(Account::LinkState, LoginNeeded, Linked, Empty, Authenticating, Linking)
ENUM_NAMES(Account::LinkFail, InvalidInfos, GameAlreadyLinked, SocialAlreadyLinked)
