#pragma once
#include "social/accounts/LinkAccount.h"

namespace Platform {
class SignInStandIn;
}

namespace Account {

/// A sign-in service's signed-in user, over the device's service.
class ServicePlatform : public ISocialPlatform {
public:
    explicit ServicePlatform(Platform::SignInStandIn& service) : _service(service) {}

    std::string UserId() const override;
    std::string UserName() const override;
    std::string Email() const;
    /// What the service hands the game to prove the sign-in; empty without one.
    std::string Token() const;
    bool IsAuthenticated() const override;
    void Authenticate(std::function<void(bool success)> done) override;
    virtual void LogIn(std::function<void(bool success)> done);
    virtual void LogOut();
    Platform::SignInStandIn& Service() const { return _service; }

private:
    Platform::SignInStandIn& _service;
};

} // namespace Account

/// The social network, used for signing in only.
class FacebookPlatform final : public Account::ServicePlatform {
public:
    FacebookPlatform();

    std::string TypeName() const override { return "FacebookPlatform"; }
    std::string UserName() const override { return _userName; }
    /// Signs in with a login the service kept, then reads the user's name.
    void Authenticate(std::function<void(bool success)> done) override;
    /// The interactive login, then the user's name.
    void LogIn(std::function<void(bool success)> done) override;
    void LogOut() override;
    /// The social network keeps no achievements.
    void ReportProgress(const std::string&, double, std::function<void(bool)> done) override { done(false); }
    void ShowAchievementsUI() override {}

    struct FBUserProfile {
        std::string id, userName;
        bool isFriend = false;
    };
    /// The players of those ids, by the service's records. Only ids of letters and digits are asked for; the callback
    /// comes once, with an empty list when there is no one to ask for.
    void LoadUsers(const std::vector<std::string>& userIds, std::function<void(std::vector<FBUserProfile>)> done);

private:
    void LoadUserInfo();
    void Callback(bool success, const std::string& error);

    static constexpr const char* Permissions = "public_profile";
    std::string _userName;
    std::function<void(bool)> _callback;
};

/// The platform's games service: it is linked automatically, and keeps the achievements.
class GamesServicePlatform final : public Account::ServicePlatform {
public:
    GamesServicePlatform();

    std::string TypeName() const override { return "GamesServicePlatform"; }
    void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) override;
    void ShowAchievementsUI() override;
};

class FacebookLinkAccount final : public Account::LinkAccountBase<FacebookLinkAccount> {
    ENGINE_COMPONENT(FacebookLinkAccount)

public:
    Account::ISocialPlatform* Platform() override { return &_platform; }
    bool HasNativeLogin() const override { return true; }
    bool AutoLink() const override { return false; }

protected:
    Framework::TaskPtrOf<std::shared_ptr<Account::AccountLinkData>> GetAccount(const std::string& socialId,
                                                                               const std::string& acessToken) override;
    Framework::TaskPtr LinkAccount(const std::string& socialId, const std::string& acessToken) override;

private:
    FacebookPlatform _platform;
};

class GooglePlayLinkAccount final : public Account::LinkAccountBase<GooglePlayLinkAccount> {
    ENGINE_COMPONENT(GooglePlayLinkAccount)

public:
    Account::ISocialPlatform* Platform() override { return &_platform; }
    bool HasNativeLogin() const override { return true; }
    bool AutoLink() const override { return true; }
    /// Empty while nobody is signed in.
    std::string GetEmail() const;

protected:
    Framework::TaskPtrOf<std::shared_ptr<Account::AccountLinkData>> GetAccount(const std::string& socialId,
                                                                               const std::string& acessToken) override;
    Framework::TaskPtr LinkAccount(const std::string& socialId, const std::string& acessToken) override;

private:
    GamesServicePlatform _platform;
};

/// The other platform's game centre, which this device does not have.
class GameCenterLinkAccount final : public Account::LinkAccountBase<GameCenterLinkAccount> {
    ENGINE_COMPONENT(GameCenterLinkAccount)

public:
    Account::ISocialPlatform* Platform() override { return nullptr; }
    bool HasNativeLogin() const override { return false; }
    bool AutoLink() const override { return true; }

protected:
    Framework::TaskPtrOf<std::shared_ptr<Account::AccountLinkData>> GetAccount(const std::string& socialId,
                                                                               const std::string& acessToken) override;
    Framework::TaskPtr LinkAccount(const std::string& socialId, const std::string& acessToken) override;
};

/// The game centre's identity signature; there is none on this device, so it answers at once with nothing.
class GCSignature final : public Framework::AutoCreateManager<GCSignature> {
    ENGINE_COMPONENT(GCSignature)

public:
    static void Initialize() { Instance(); }
    static void RequestToken(std::function<void(const std::string&)> callback);
    void OnReceiveToken(const std::string& token);

private:
    void RequestTokenInternal(std::function<void(const std::string&)> callback);

    std::function<void(const std::string&)> _response;
};
