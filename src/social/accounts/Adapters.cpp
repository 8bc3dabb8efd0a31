/*
 * Puts the social network and the games service behind one sign-in interface, and passes ids and
 * tokens from account linking to the game server's client. ServicePlatform answers from the
 * account its service holds, so names and tokens are empty strings while nobody is signed in.
 * FacebookPlatform adds a chain of callbacks on top: initialise, log in, load the profile, then
 * report the outcome through Callback. The functions in SocialExtension choose by the platform's
 * real type and answer at once for a type they do not know.
 */
#include "social/accounts/Adapters.h"

#include "app/App.h"
#include "base/Fields.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "engine/render/Picture.h"
#include "platform/http/WebRequest.h"
#include "platform/plugins/SignInStandIns.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/api/Responses.h"
#include "social/accounts/FacebookBehaviourHelper.h"

#include <algorithm>

DESCRIBE(FacebookLinkAccount, ADDED_BY_CODE)
DESCRIBE(GooglePlayLinkAccount, ADDED_BY_CODE)
DESCRIBE(GameCenterLinkAccount, ADDED_BY_CODE)
DESCRIBE(GCSignature, ADDED_BY_CODE)

namespace Account {

std::string ServicePlatform::UserId() const {
    // Asked anew on each call and not kept, so a change of account shows in the next answer.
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

// Tells only that there is an account. Its token may still be empty, which is why LoadUserInfo
// tests both.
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

void RequestToken(ISocialPlatform* platform, const std::function<void(const std::string&)>& done) {
    // Only the two services below have tokens; any other would leave the login waiting for an answer for ever.
    if (!platform) {
        Log::Warning("No token can be asked without a sign-in service");
        return done({});
    }
    // Only noted: the request goes on, and a signed-out platform yields an empty token below.
    if (!platform->IsAuthenticated()) Log::Info("not authenticated");
    if (auto* social = dynamic_cast<FacebookPlatform*>(platform)) return done(social->Token());
    if (auto* games = dynamic_cast<GamesServicePlatform*>(platform)) {
        const std::string token = games->Token();
        Log::Info("request email");
        const std::string email = games->Email();
        Log::Info("email {}", email);
        // For the games service a missing email stands for a cancelled login, and the caller gets
        // the word "canceled" in place of a token. Signed out, the social network thus answers
        // with an empty string but the games service with "canceled", so callers have to test for
        // both.
        return done(email.empty() ? "canceled" : token);
    }
    Log::Warning("No token can be asked of {}", platform->TypeName());
    done({});
}

void ShowNativeLogin(ISocialPlatform* platform, std::function<void(bool)> done) {
    if (auto* social = dynamic_cast<FacebookPlatform*>(platform)) return social->LogIn(std::move(done));
    if (auto* games = dynamic_cast<GamesServicePlatform*>(platform)) {
        // Signs out first, so that the login does not start from the account held so far. The
        // social network's login above has no such step.
        games->LogOut();
        return games->LogIn(std::move(done));
    }
    // As for tokens: a login that nothing would answer fails at once.
    Log::Warning("No login can be shown for {}", platform ? platform->TypeName() : "no sign-in service");
    done(false);
}

void Deauthenticate(ISocialPlatform* platform) {
    // A null platform casts to null, so it is passed over just as one of another type is.
    if (auto* service = dynamic_cast<ServicePlatform*>(platform)) service->LogOut();
}

} // namespace SocialExtension
} // namespace Account

namespace {

constexpr int BlankPictureSize = 32;

// Being noreturn, it lets functions with a result, such as underage, end without a return
// statement.
[[noreturn]] void NotSupported(const char* operation) {
    throw Error(ErrorKind::NotSupported, std::string("The social network has no ") + operation);
}

/// Ids go into the service's query and into picture addresses: only letters and digits are let through.
bool IsPlainId(const std::string& id) {
    const auto text = Text::Decode(id);
    // The limit of 128 keeps out letters of other alphabets, which the letter test alone may
    // accept: "a1" passes, while "a,1" and "é1" do not. The empty id needs its own test, as all_of
    // is true for no characters.
    return !id.empty() && std::ranges::all_of(text, [](char32_t c) { return c < 128 && Text::IsLetterOrDigit(c); });
}

/// The "data" list of a service answer, or none when it reports an error.
std::optional<std::vector<Json>> DataOf(const std::string& error, const std::string& answer) {
    if (!error.empty()) return std::nullopt;
    const std::optional<Json> read = Json::TryParse(answer);
    if (!read || !read->IsObject() || read->Contains("error")) return std::nullopt;
    std::vector<Json> data;
    // An answer without a "data" list gives an empty list, not none. Callers rely on the
    // difference: none is a failure, empty means nothing was found.
    if (const Json* list = read->Find("data"); list && list->IsArray())
        for (const Json& item : list->Items())
            if (item.IsObject()) data.push_back(item);
    return data;
}

// A value that is missing or not text gives an empty string, so an id sent as the number 5 reads
// as "".
std::string TextOf(const Json& item, std::string_view key) {
    const Json* value = item.Find(key);
    return value && value->IsText() ? value->AsText() : "";
}

} // namespace

FacebookPlatform::FacebookPlatform() : ServicePlatform(Platform::StandIn::Get<Platform::SocialNetworkSignIn>()) {}

// The unchecked cast holds because the constructor passes in exactly this type; the two have to
// change together.
Platform::SocialNetworkSignIn& FacebookPlatform::Sdk() const {
    return static_cast<Platform::SocialNetworkSignIn&>(Service());
}

// The common exit of the sign-in chain: a failure at any stage and the final success both end
// here. The error text reaches only the second kind of callback.
void FacebookPlatform::Callback(bool success, const std::string& error) {
    if (_callback) _callback(success);
    if (_callbackErr) {
        Log::Info("FacebookPlatformError: {}", error);
        _callbackErr(success, error);
    }
}

void FacebookPlatform::Authenticate(Done done) {
    _callback = std::move(done);
    // Initialising for Authenticate opens no login: if no account was kept, the outcome is "Init
    // error".
    if (!Sdk().IsInitialized()) return Init(false);
    Service().Authenticate([this](bool signedIn) {
        if (!signedIn) return Callback(false, "Failed to authenticate");
        Log::Info("already logged in");
        LoadUserInfo();
    });
}

void FacebookPlatform::Authenticate(DoneWithError done) {
    _callbackErr = std::move(done);
    if (!Sdk().IsInitialized()) return Init(false);
    Service().Authenticate([this](bool signedIn) {
        if (!signedIn) return Callback(false, "Can't login");
        Log::Info("already logged in");
        LoadUserInfo();
    });
}

void FacebookPlatform::Init(bool login) {
    // Set before Initialize, because OnInitComplete reads it and may run at any time from then on.
    _logInAfterInit = login;
    Sdk().Initialize([this] { OnInitComplete(); }, &FacebookPlatform::OnHideEngine);
}

void FacebookPlatform::OnInitComplete() {
    // A login kept from an earlier run counts at once.
    if (IsAuthenticated()) return LoadUserInfo();
    // Reached only without a kept account, so a login asked for before initialisation is skipped
    // when there already is one.
    if (_logInAfterInit) return LogIn();
    Callback(false, "Init error");
}

void FacebookPlatform::LogIn(Done done) {
    _callback = std::move(done);
    // Before initialisation the login takes a detour: Init(true) sets the flag, and OnInitComplete
    // then comes back to LogIn().
    Sdk().IsInitialized() ? LogIn() : Init(true);
}

void FacebookPlatform::LogIn(DoneWithError done) {
    _callbackErr = std::move(done);
    Sdk().IsInitialized() ? LogIn() : Init(true);
}

void FacebookPlatform::LogIn() {
    Log::Info("login {}", Permissions);
    Service().LogIn([this](const Platform::SignInStandIn::LogInResult& result) { OnLogin(result); });
}

void FacebookPlatform::OnLogin(const Platform::SignInStandIn::LogInResult& result) {
    // The error is tested first, so a result that is both failed and cancelled counts as an error.
    if (!result.error.empty()) return Callback(false, "OnLogin error");
    if (result.cancelled) return Callback(false, "OnLogin Cancelled");
    Log::Info("OnLogin success ");
    LoadUserInfo();
}

void FacebookPlatform::LoadUserInfo() {
    Log::Info("login complete {}", IsAuthenticated() ? "True" : "False");
    // Tested again although a login has just succeeded, since without a token the profile is not
    // asked for.
    if (!IsAuthenticated() || Token().empty()) return Callback(false, "No token");
    Service().Graph("me?fields=id,name", [this](const std::string& error, const std::string& answer) {
        if (!error.empty()) return Callback(false, "Failed to get profile");
        const std::optional<Json> read = Json::TryParse(answer);
        // A request can succeed and still carry an error object in its answer, so the answer is
        // checked as well.
        if (!read || !read->IsObject() || read->Contains("error")) return Callback(false, "Error getting profile");
        // The id stays the signed-in account's, whatever the answer says.
        _localUser.id = UserId();
        // A missing name becomes an empty one, and the sign-in still succeeds.
        _localUser.userName = TextOf(*read, "name");
        Callback(true, "");
    });
}

void FacebookPlatform::LogOut() {
    Log::Info("logout");
    // Name and friends are held here and not by the service, so signing out there would not clear
    // them.
    _localUser = {};
    ServicePlatform::LogOut();
}

// Like the other achievement, score and leaderboard calls that follow, this throws instead of
// reporting failure, so the callback is not run.
void FacebookPlatform::ReportProgress(const std::string&, double, Done) {
    NotSupported("achievements");
}

void FacebookPlatform::ShowAchievementsUI() {
    NotSupported("achievements");
}

void FacebookPlatform::ReportScore(int64_t, const std::string&, const Done&) {
    NotSupported("scores");
}

void FacebookPlatform::LoadScores(const std::string&, const Done&) {
    NotSupported("scores");
}

void FacebookPlatform::LoadScores(FBLeaderBoard&, const Done&) {
    NotSupported("scores");
}

void FacebookPlatform::ShowLeaderboardUI() {
    NotSupported("leaderboards");
}

void FacebookPlatform::LoadAchievementDescriptions(const Done&) {
    NotSupported("achievements");
}

void FacebookPlatform::LoadAchievements(const Done&) {
    NotSupported("achievements");
}

void FacebookPlatform::CreateAchievement() {
    NotSupported("achievements");
}

bool FacebookPlatform::FBLocalUser::underage() const {
    NotSupported("age of its users");
}

std::string FacebookPlatform::FBScore::formattedValue() const {
    NotSupported("score formats");
}

void FacebookPlatform::FBLeaderBoard::SetTimeScope(TimeScope) {
    NotSupported("leaderboards by period");
}

void FacebookPlatform::FBLeaderBoard::SetUserScope(UserScope scope) {
    // Friends are the only scope there is, so choosing them is accepted and needs nothing stored.
    if (scope != UserScope::FriendsOnly) NotSupported("leaderboards beyond friends");
}

void FacebookPlatform::FBLeaderBoard::SetScores(std::vector<FBScore> scores, FBScore localUserScore) {
    _scores = std::move(scores);
    _localUserScore = std::move(localUserScore);
}

void FacebookPlatform::FBLeaderBoard::LoadScores(const Done& done) {
    // The platform's overload throws, so done is never called from here.
    _platform.LoadScores(*this, done);
}

void FacebookPlatform::LoadUsers(const std::vector<std::string>& userIds,
                                 std::function<void(std::optional<std::vector<FBUserProfile>>)> done) {
    std::vector<std::string> asked;
    // Ids that are not plain are left out without an error, so the result can hold fewer users
    // than were asked for.
    std::ranges::copy_if(userIds, std::back_inserter(asked), IsPlainId);
    // With no id left the list in the query would be empty, so the answer is given without a
    // request.
    if (asked.empty()) return done(std::vector<FBUserProfile>());
    const std::string query = "method/fql?q=SELECT uid, name FROM user WHERE uid IN (" + Text::Join(asked, ",") + ")";
    // Spaces become plus signs to fit the address: the ids 12 and 34 end the query with
    // "WHERE+uid+IN+(12,34)".
    Service().Graph(Text::Replace(query, " ", "+"),
                    [this, done = std::move(done)](const std::string& error, const std::string& answer) {
                        const std::optional<std::vector<Json>> data = DataOf(error, answer);
                        if (!data) return done(std::nullopt);
                        // Has to be answered here: without profiles no download would start, and
                        // done would never be called.
                        if (data->empty()) return done(std::vector<FBUserProfile>());
                        struct Pending {
                            std::vector<std::shared_ptr<FBUserProfile>> profiles;
                            size_t outstanding = 0;
                        };
                        const auto pending = std::make_shared<Pending>();
                        for (const Json& item : *data) {
                            const std::string id = TextOf(item, "uid");
                            pending->profiles.push_back(std::make_shared<FBUserProfile>(
                                FBUserProfile{id, TextOf(item, "name"), id != _localUser.id}));
                        }
                        // The full count is set before the first download starts, because a
                        // profile without a plain id is answered inside the call. With three
                        // profiles such a first answer takes the count from 3 to 2; counting up
                        // inside the loop would take it from 1 to 0 and finish too early.
                        pending->outstanding = pending->profiles.size();
                        for (const auto& profile : pending->profiles)
                            DownloadProfilePicture(profile, [pending, done](bool) {
                                // Failed downloads count as well, since each leaves a blank
                                // picture in its profile. The last answer, in whatever order they
                                // come, hands over the whole list.
                                if (--pending->outstanding > 0) return;
                                std::vector<FBUserProfile> users;
                                for (const auto& each : pending->profiles) users.push_back(*each);
                                done(std::move(users));
                            });
                    });
}

void FacebookPlatform::LoadFriends(Done done) {
    Service().Graph("me/friends", [this, done = std::move(done)](const std::string& error, const std::string& answer) {
        const std::optional<std::vector<Json>> data = DataOf(error, answer);
        // On failure the friends loaded earlier stay as they were.
        if (!data) return done(false);
        std::vector<FBUserProfile> friends;
        for (const Json& item : *data) {
            const std::string id = TextOf(item, "id");
            // The last value is false only for the local user's own id. No pictures are fetched
            // for friends.
            friends.push_back({id, TextOf(item, "name"), id != _localUser.id});
        }
        _localUser.friends = std::move(friends);
        done(true);
    });
}

void FacebookPlatform::DownloadProfilePicture(const std::shared_ptr<FBUserProfile>& profile, Done done) {
    // The profile has a picture by the time done runs, whatever happened. Without a plain id it is
    // a blank one and done runs before this method returns, which callers have to allow for.
    if (!IsPlainId(profile->id)) {
        profile->image = std::make_shared<Engine::Picture>(BlankPictureSize, BlankPictureSize);
        return done(false);
    }
    // For the id 42 the path is "/42/picture?type=square".
    const std::string url =
        Platform::SocialNetworkSignIn::pictureHost + Format("/{0}/picture", profile->id) + "?type=square";
    FacebookBehaviourHelper::Download(url, [profile, done = std::move(done)](const Platform::WebRequest& finished) {
        std::optional<Engine::Picture> picture;
        if (finished.ErrorText().empty() && !finished.IsHttpError())
            picture = Engine::Picture::Decode(
                std::span(reinterpret_cast<const std::uint8_t*>(finished.Body().data()), finished.Body().size()));
        // A body that does not decode as a picture is a failure too: the profile gets the blank
        // one and done receives false.
        const bool downloaded = picture.has_value();
        profile->image = std::make_shared<Engine::Picture>(
            downloaded ? std::move(*picture) : Engine::Picture(BlankPictureSize, BlankPictureSize));
        done(downloaded);
    });
}

GamesServicePlatform::GamesServicePlatform()
    : ServicePlatform(Platform::StandIn::Get<Platform::GamesServiceSignIn>()) {}

void GamesServicePlatform::ReportProgress(const std::string& achievementId, double percent,
                                          std::function<void(bool)> done) {
    // The service is given no callback, so success is reported straight away. The callback is run
    // without a test and must not be empty.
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
    // The account is looked up by email, and the social id serves only the log line. Signed out,
    // the email is empty and the request is still sent.
    return App::MetagameClient()->GetUserWithGooglePlayId(GetEmail(), acessToken);
}

Framework::TaskPtr GooglePlayLinkAccount::LinkAccount(const std::string&, const std::string& acessToken) {
    // The id is ignored here as well, so linking and looking up go by the same key.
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
    // Only one callback is held: a new request replaces the one before.
    _response = std::move(callback);
    // Answers inside the call and with an empty token, so a caller has to be ready for the answer
    // before it asks.
    OnReceiveToken("");
}

void GCSignature::OnReceiveToken(const std::string& token) {
    // A token that comes before any request finds no callback and is dropped.
    if (_response) _response(token);
}
