#pragma once
#include "base/Described.h"
#include "platform/plugins/StandIn.h"

#include <functional>
#include <optional>
#include <vector>

namespace Platform {

/// An outside sign-in service, kept on this machine: its accounts, and which one is signed in, outlive the run.
/// Signing in interactively asks the player through `ask`, which the game shows as a plainly labelled test dialog;
/// no outside service is contacted.
class SignInStandIn : public StandIn {
public:
    struct Account {
        DESCRIBED(Account)
        std::string id, name, email;
        /// What the service hands the game to prove the sign-in.
        std::string token;
    };
    struct State {
        DESCRIBED(State)
        std::vector<Account> accounts;
        /// The id of the signed-in account.
        std::optional<std::string> signedIn;
    };

    /// How an interactive sign-in ended: with an error text, declined, or neither.
    struct LogInResult {
        std::string error;
        bool cancelled = false;
    };
    /// Gets the name to sign in with, or an empty one when the player declines.
    using Ask = std::function<void(const std::string& service, std::function<void(const std::string& name)> answer)>;

    explicit SignInStandIn(std::string name);

    /// The signed-in account, if any.
    const Account* User() const;
    const std::vector<Account>& AccountsKnown() const { return _state.accounts; }
    /// Without asking: succeeds while the service holds a sign-in. Calls back once, unless told to stay silent.
    void Authenticate(std::function<void(bool)> done);
    /// Asks the player. Without `ask` it fails.
    void LogIn(std::function<void(const LogInResult&)> done);
    void LogIn(std::function<void(bool)> done);
    void LogOut();
    void ReportAchievement(const std::string& id, double percent);
    /// Notes a purchase in the service's journal, as its analytics would count it.
    void LogPurchase(double dollars, const Json& parameters) const;
    /// The service's own answer, as JSON text, to a request about its signed-in user: "me?fields=id,name" gives both,
    /// "me/friends" the other accounts that it knows, and a user query by ids those of them that it knows.
    /// Calls back once, with an error text or the answer.
    void Graph(const std::string& path, std::function<void(const std::string& error, const std::string& answer)> done);
    /// Of this run, in the order reported.
    const std::vector<std::string>& AchievementsReported() const { return _reported; }

    static inline Ask ask;

private:
    const Account& AccountNamed(const std::string& name);
    void Save() const;

    State _state;
    std::vector<std::string> _reported;
};

/// The social network's sign-in. Its SDK starts each run uninitialised.
class SocialNetworkSignIn final : public SignInStandIn {
public:
    static constexpr const char* ClassName = "signin.SocialNetwork";
    SocialNetworkSignIn() : SignInStandIn("social-network") {}

    bool IsInitialized() const { return _initialized; }
    /// Calls `done` in a later frame. The game is never hidden from it, so `onHide` is never called.
    void Initialize(std::function<void()> done, const std::function<void(bool isGameShown)>& onHide);

    /// Where the service's profile pictures are served, as "http://host:port". None unless set, so that every
    /// picture download fails.
    static inline std::string pictureHost;

private:
    bool _initialized = false;
};

/// The platform's games service: its accounts have an e-mail address, and it keeps achievements.
class GamesServiceSignIn final : public SignInStandIn {
public:
    static constexpr const char* ClassName = "signin.GamesService";
    GamesServiceSignIn() : SignInStandIn("games-service") {}
};

} // namespace Platform
