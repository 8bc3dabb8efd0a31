#include "social/accounts/Adapters.h"

#include "app/App.h"
#include "base/Fields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "platform/plugins/SignInStandIns.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/api/Responses.h"

DESCRIBE(FacebookLinkAccount, ADDED_BY_CODE)
DESCRIBE(GooglePlayLinkAccount, ADDED_BY_CODE)
DESCRIBE(GameCenterLinkAccount, ADDED_BY_CODE)
DESCRIBE(GCSignature, ADDED_BY_CODE)

namespace Account {

std::string ServicePlatform::UserId() const {
    const auto* user = _service.User();
    return user ? user->id : "";
}

std::string ServicePlatform::UserName() const {
    const auto* user = _service.User();
    return user ? user->name : "";
}

std::string ServicePlatform::Email() const {
    const auto* user = _service.User();
    return user ? user->email : "";
}

std::string ServicePlatform::Token() const {
    const auto* user = _service.User();
    return user ? user->token : "";
}

bool ServicePlatform::IsAuthenticated() const {
    return _service.User() != nullptr;
}

void ServicePlatform::Authenticate(std::function<void(bool)> done) {
    _service.Authenticate(std::move(done));
}

void ServicePlatform::LogIn(std::function<void(bool)> done) {
    _service.LogIn(std::move(done));
}

void ServicePlatform::LogOut() {
    _service.LogOut();
}

namespace SocialExtension {

void RequestToken(ISocialPlatform* platform, std::function<void(const std::string&)> done) {
    if (!platform) return;
    if (!platform->IsAuthenticated()) Log::Info("not authenticated");
    if (auto* social = dynamic_cast<FacebookPlatform*>(platform)) return done(social->Token());
    if (auto* games = dynamic_cast<GamesServicePlatform*>(platform)) {
        const std::string token = games->Token();
        Log::Info("request email");
        const std::string email = games->Email();
        Log::Info("email {}", email);
        return done(email.empty() ? "canceled" : token);
    }
}

void ShowNativeLogin(ISocialPlatform* platform, std::function<void(bool)> done) {
    if (auto* social = dynamic_cast<FacebookPlatform*>(platform)) return social->LogIn(std::move(done));
    if (auto* games = dynamic_cast<GamesServicePlatform*>(platform)) {
        games->LogOut();
        games->LogIn(std::move(done));
    }
}

void Deauthenticate(ISocialPlatform* platform) {
    if (auto* service = dynamic_cast<ServicePlatform*>(platform)) service->LogOut();
}

} // namespace SocialExtension
} // namespace Account

FacebookPlatform::FacebookPlatform() : ServicePlatform(Platform::StandIn::Get<Platform::SocialNetworkSignIn>()) {}

void FacebookPlatform::Callback(bool success, const std::string& error) {
    if (!success) Log::Info("FacebookPlatformError: {}", error);
    if (_callback) _callback(success);
}

void FacebookPlatform::Authenticate(std::function<void(bool)> done) {
    _callback = std::move(done);
    Service().Authenticate([this](bool signedIn) {
        if (!signedIn) return Callback(false, "Failed to authenticate");
        Log::Info("already logged in");
        LoadUserInfo();
    });
}

void FacebookPlatform::LogIn(std::function<void(bool)> done) {
    _callback = std::move(done);
    Log::Info("login {}", Permissions);
    Service().LogIn([this](bool signedIn) {
        if (!signedIn) return Callback(false, "OnLogin Cancelled");
        Log::Info("OnLogin success ");
        LoadUserInfo();
    });
}

void FacebookPlatform::LoadUserInfo() {
    Log::Info("login complete {}", IsAuthenticated() ? "True" : "False");
    if (!IsAuthenticated() || Token().empty()) return Callback(false, "No token");
    Service().Graph("me?fields=id,name", [this](const std::string& error, const std::string& answer) {
        if (!error.empty()) return Callback(false, "Failed to get profile");
        const std::optional<Json> read = Json::TryParse(answer);
        if (!read || !read->IsObject() || !(*read)["error"].IsNull()) return Callback(false, "Error getting profile");
        // The id stays the signed-in account's, whatever the answer says.
        _userName = (*read)["name"].IsText() ? (*read)["name"].AsText() : "";
        Callback(true, "");
    });
}

void FacebookPlatform::LogOut() {
    Log::Info("logout");
    _userName.clear();
    ServicePlatform::LogOut();
}

void FacebookPlatform::LoadUsers(const std::vector<std::string>& userIds,
                                 std::function<void(std::vector<FBUserProfile>)> done) {
    // The ids go into the service's query and into picture addresses: anything but letters and digits is dropped.
    std::vector<FBUserProfile> found;
    for (const std::string& id : userIds) {
        const auto text = Text::Decode(id);
        if (id.empty() || !std::ranges::all_of(text, [](char32_t c) { return c < 128 && Text::IsLetterOrDigit(c); }))
            continue;
        for (const auto& account : Service().AccountsKnown())
            if (account.id == id) found.push_back({account.id, account.name, account.id != UserId()});
    }
    done(std::move(found));
}

GamesServicePlatform::GamesServicePlatform()
    : ServicePlatform(Platform::StandIn::Get<Platform::GamesServiceSignIn>()) {}

void GamesServicePlatform::ReportProgress(const std::string& achievementId, double percent,
                                          std::function<void(bool)> done) {
    Service().ReportAchievement(achievementId, percent);
    done(true);
}

void GamesServicePlatform::ShowAchievementsUI() {
    Log::Info("The games service's achievements are kept in its journal on this device");
}

Framework::TaskPtrOf<std::shared_ptr<Account::AccountLinkData>>
FacebookLinkAccount::GetAccount(const std::string& socialId, const std::string& acessToken) {
    return App::MetagameClient()->GetUserWithFacebookId(socialId, acessToken);
}

Framework::TaskPtr FacebookLinkAccount::LinkAccount(const std::string& socialId, const std::string& acessToken) {
    return App::MetagameClient()->LinkFacebookAccount(socialId, acessToken);
}

std::string GooglePlayLinkAccount::GetEmail() const {
    return _platform.IsAuthenticated() ? _platform.Email() : "";
}

Framework::TaskPtrOf<std::shared_ptr<Account::AccountLinkData>>
GooglePlayLinkAccount::GetAccount(const std::string& socialId, const std::string& acessToken) {
    Log::Info("GetAccount: {}, {}, {}", socialId, Text::Utf16Length(acessToken), GetEmail());
    return App::MetagameClient()->GetUserWithGooglePlayId(GetEmail(), acessToken);
}

Framework::TaskPtr GooglePlayLinkAccount::LinkAccount(const std::string&, const std::string& acessToken) {
    return App::MetagameClient()->LinkGooglePlayAccount(GetEmail(), acessToken);
}

Framework::TaskPtrOf<std::shared_ptr<Account::AccountLinkData>>
GameCenterLinkAccount::GetAccount(const std::string& socialId, const std::string& acessToken) {
    return App::MetagameClient()->GetUserWithGameCenterId(socialId, acessToken);
}

Framework::TaskPtr GameCenterLinkAccount::LinkAccount(const std::string& socialId, const std::string& acessToken) {
    return App::MetagameClient()->LinkGameCenterAccount(socialId, acessToken);
}

void GCSignature::RequestToken(std::function<void(const std::string&)> callback) {
    Instance()->RequestTokenInternal(std::move(callback));
}

void GCSignature::RequestTokenInternal(std::function<void(const std::string&)> callback) {
    _response = std::move(callback);
    OnReceiveToken("");
}

void GCSignature::OnReceiveToken(const std::string& token) {
    if (_response) _response(token);
}
