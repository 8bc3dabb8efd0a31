#pragma once
#include "social/accounts/LinkAccount.h"

#include "platform/plugins/SignInStandIns.h"

namespace Engine {
struct Picture;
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

/// The social network, used for signing in only. Its scores, leaderboards and achievements are not supported.
class FacebookPlatform final : public Account::ServicePlatform {
public:
    using Done = std::function<void(bool success)>;
    using DoneWithError = std::function<void(bool success, const std::string& error)>;

    struct FBUserProfile {
        std::string id, userName;
        bool isFriend = false;
        /// The user's picture once downloaded; a blank one when that failed.
        std::shared_ptr<const Engine::Picture> image;
    };
    struct FBLocalUser : FBUserProfile {
        std::vector<FBUserProfile> friends;
        /// Throws `NotSupported`: the service does not tell.
        bool underage() const;
    };
    struct FBScore {
        std::string userId;
        int rank = 0;
        int64_t value = 0;
        std::string leaderboardID;
        /// Throws `NotSupported`.
        std::string formattedValue() const;
    };
    /// A board of the player's friends over all time; it holds only the scores it is given.
    class FBLeaderBoard {
    public:
        enum class UserScope { Global, FriendsOnly };
        enum class TimeScope { Today, Week, AllTime };
        struct Range {
            int from = 0, count = 0;
        };

        explicit FBLeaderBoard(FacebookPlatform& platform) : _platform(platform) {}
        std::string id;
        Range range;
        bool loading() const { return _loading; }
        void SetLoading(bool loading) { _loading = loading; }
        UserScope userScope() const { return UserScope::FriendsOnly; }
        /// Throws `NotSupported` for anything but friends.
        void SetUserScope(UserScope scope);
        TimeScope timeScope() const { return TimeScope::AllTime; }
        /// Throws `NotSupported`.
        void SetTimeScope(TimeScope scope);
        void SetUserFilter(std::vector<std::string> userIds) { _filterUserIds = std::move(userIds); }
        const std::vector<std::string>& GetFilterUserIds() const { return _filterUserIds; }
        void SetScores(std::vector<FBScore> scores, FBScore localUserScore);
        const std::vector<FBScore>& scores() const { return _scores; }
        const FBScore& localUserScore() const { return _localUserScore; }
        int maxRange() const { return static_cast<int>(_scores.size()); }
        /// Throws, as the social network keeps no scores.
        void LoadScores(const Done& done);

    private:
        FacebookPlatform& _platform;
        std::vector<std::string> _filterUserIds;
        bool _loading = false;
        std::vector<FBScore> _scores;
        FBScore _localUserScore;
    };

    FacebookPlatform();

    std::string TypeName() const override { return "FacebookPlatform"; }
    const FBLocalUser& localUser() const { return _localUser; }
    std::string UserName() const override { return _localUser.userName; }
    /// Signs in with a login the service kept, then reads the user's name; first initialises the SDK.
    void Authenticate(Done done) override;
    void Authenticate(DoneWithError done);
    /// The interactive login, then the user's name.
    void LogIn(Done done) override;
    void LogIn(DoneWithError done);
    void LogOut() override;
    void ReportProgress(const std::string&, double, Done) override;
    void ShowAchievementsUI() override;
    void ReportScore(int64_t score, const std::string& board, const Done& done);
    void LoadScores(const std::string& leaderboardID, const Done& done);
    void LoadScores(FBLeaderBoard& board, const Done& done);
    FBLeaderBoard CreateLeaderboard() { return FBLeaderBoard(*this); }
    void ShowLeaderboardUI();
    void LoadAchievementDescriptions(const Done& done);
    void LoadAchievements(const Done& done);
    void CreateAchievement();
    /// The service tells when the game is hidden or shown again; the game does nothing about it.
    static void OnHideEngine(bool isGameShown) { (void)isGameShown; }

    /// The users of those ids that the service knows, each with their picture once it has been downloaded, or none
    /// when the service fails. Only ids of letters and digits are asked for; the callback comes once, at once with
    /// an empty list when there is no one to ask for.
    void LoadUsers(const std::vector<std::string>& userIds,
                   std::function<void(std::optional<std::vector<FBUserProfile>>)> done);
    /// Replaces the local user's friends.
    void LoadFriends(Done done);
    /// Sets the profile's picture, a blank one when the download fails; `done` says whether it came.
    void DownloadProfilePicture(const std::shared_ptr<FBUserProfile>& profile, Done done);

private:
    void Init(bool login);
    void OnInitComplete();
    void LogIn();
    void OnLogin(const Platform::SignInStandIn::LogInResult& result);
    void LoadUserInfo();
    void Callback(bool success, const std::string& error);
    Platform::SocialNetworkSignIn& Sdk() const;

    static constexpr const char* Permissions = "public_profile";
    FBLocalUser _localUser;
    Done _callback;
    DoneWithError _callbackErr;
    bool _logInAfterInit = false;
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
