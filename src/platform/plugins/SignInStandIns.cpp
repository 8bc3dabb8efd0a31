#include "platform/plugins/SignInStandIns.h"

#include "base/Fields.h"
#include "base/JsonMapping.h"
#include "base/Text.h"
#include "engine/scene/FrameLoop.h"
#include "platform/crypto/Digest.h"

namespace Platform {

DESCRIBE(SignInStandIn::Account, FIELDS(id, name, email, token))
DESCRIBE(SignInStandIn::State, FIELDS(accounts, signedIn))

PLUGIN_STAND_IN(SocialNetworkSignIn);
PLUGIN_STAND_IN(GamesServiceSignIn);

namespace {

constexpr size_t IdBytes = 8, TokenBytes = 24;
/// The start of a query for users by their ids, as the social network's SDK sends it, blanks as "+".
constexpr std::string_view UserQuery = "method/fql?q=SELECT+uid,+name+FROM+user+WHERE+uid+IN+(";

/// The answer comes in a later frame, as a service's would; a silent service never answers.
void Later(StandIn::Mode mode, std::function<void()> answer) {
    if (mode != StandIn::Mode::Silent) Engine::FrameLoop::Post(std::move(answer));
}

} // namespace

SignInStandIn::SignInStandIn(std::string name) : StandIn(std::move(name)) {
    LoadStateInto(_state);
}

void SignInStandIn::Save() const {
    SaveState(ToJson(_state));
}

const SignInStandIn::Account* SignInStandIn::User() const {
    if (!_state.signedIn) return nullptr;
    for (const Account& account : _state.accounts)
        if (account.id == *_state.signedIn) return &account;
    return nullptr;
}

const SignInStandIn::Account& SignInStandIn::AccountNamed(const std::string& name) {
    for (const Account& account : _state.accounts)
        if (account.name == name) return account;
    const std::string id = Text::ToHex(Crypto::RandomBytes(IdBytes));
    std::string local;
    for (const char32_t c : Text::Decode(Text::ToLower(name)))
        if (c < 128 && Text::IsLetterOrDigit(c)) local += static_cast<char>(c);
    return _state.accounts.emplace_back(Account{id, name, (local.empty() ? id : local) + "@test.invalid",
                                                Text::ToHex(Crypto::RandomBytes(TokenBytes))});
}

void SignInStandIn::Authenticate(std::function<void(bool)> done) {
    const bool success = GetMode() == Mode::Succeed && User() != nullptr;
    Later(GetMode(), [done = std::move(done), success] { done(success); });
}

void SignInStandIn::LogIn(std::function<void(const LogInResult&)> done) {
    if (!ask || GetMode() == Mode::Fail)
        return Later(GetMode(), [done = std::move(done)] { done({.error = "sign-in failed"}); });
    if (GetMode() == Mode::Silent) return;
    ask(Name(), [this, done = std::move(done)](const std::string& name) {
        if (name.empty()) return done({.cancelled = true});
        _state.signedIn = AccountNamed(name).id;
        Save();
        Journal(Json::Object({{"event", "signIn"}, {"account", *_state.signedIn}}));
        done({});
    });
}

void SignInStandIn::LogIn(std::function<void(bool)> done) {
    LogIn([done = std::move(done)](const LogInResult& result) { done(result.error.empty() && !result.cancelled); });
}

void SignInStandIn::LogOut() {
    _state.signedIn.reset();
    Save();
    Journal(Json::Object({{"event", "signOut"}}));
}

void SignInStandIn::Graph(const std::string& path, std::function<void(const std::string&, const std::string&)> done) {
    const Account* user = User();
    Json answer = Json::Object({{"error", "unknown request"}});
    if (!user) {
        answer = Json::Object({{"error", "not signed in"}});
    } else if (path == "me?fields=id,name") {
        answer = Json::Object({{"id", user->id}, {"name", user->name}});
    } else if (path == "me/friends") {
        Json friends = Json::Array();
        for (const Account& account : _state.accounts)
            if (account.id != user->id) friends.Add(Json::Object({{"id", account.id}, {"name", account.name}}));
        answer = Json::Object({{"data", std::move(friends)}});
    } else if (path.starts_with(UserQuery) && path.ends_with(')')) {
        const std::string ids = path.substr(UserQuery.size(), path.size() - UserQuery.size() - 1);
        Json users = Json::Array();
        for (const std::string& id : Text::Split(ids, ','))
            for (const Account& account : _state.accounts)
                if (account.id == id) users.Add(Json::Object({{"uid", account.id}, {"name", account.name}}));
        answer = Json::Object({{"data", std::move(users)}});
    }
    Later(GetMode(), [done = std::move(done), text = answer.ToString()] { done("", text); });
}

void SocialNetworkSignIn::Initialize(std::function<void()> done, const std::function<void(bool)>&) {
    Later(Mode::Succeed, [this, done = std::move(done)] {
        _initialized = true;
        done();
    });
}

void SignInStandIn::ReportAchievement(const std::string& id, double percent) {
    _reported.push_back(id);
    Journal(Json::Object({{"event", "achievement"}, {"id", id}, {"percent", percent}}));
}

void SignInStandIn::LogPurchase(double dollars, const Json& parameters) const {
    Journal(Json::Object({{"event", "purchase"}, {"dollars", dollars}, {"parameters", parameters}}));
}

} // namespace Platform
