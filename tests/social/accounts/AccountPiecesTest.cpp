#include "base/JsonMapping.h"
#include "core/PageServer.h"
#include "data/EventHub.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Preferences.h"
#include "engine/render/Picture.h"
#include "platform/plugins/SignInStandIns.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/NotificationManager.h"
#include "presentation/shell/PopupManager.h"
#include "social/accounts/Adapters.h"
#include "social/accounts/FacebookBehaviourHelper.h"
#include "social/accounts/LinkAccountUI.h"
#include "support/OfflineMenu.h"

#include <gmock/gmock.h>

using namespace Engine;

using AccountPieces = OfflineMenu;

TEST_F(AccountPieces, HoldingResetAsksOnceAfterFiveSecondsUnlessLetGo) {
    // The account page of the settings, on its own.
    const auto reset = Scenes::FindComponents<ResetAccount>(Inactive::Include).at(0);
    ASSERT_TRUE(reset);
    const Ref<SceneObject> page = reset->GetObject().Parent();
    // The search above also finds inactive objects, so the page may be asleep. It is moved under
    // the popup manager and switched on before the countdown starts.
    page->SetParent(PopupManager::Instance()->GetObject());
    page->SetActive(true);
    reset->StartCountDown();
    StepSeconds(4.9);
    reset->EndCountDown();
    StepSeconds(1);
    EXPECT_FALSE(PopupManager::Instance()->Top().As<ConfirmationPopup>());

    reset->StartCountDown();
    StepSeconds(5.1);
    EXPECT_TRUE(PopupManager::Instance()->Top().As<ConfirmationPopup>());
    // EndCountDown was not called this time: the countdown has to stop by itself once it has
    // asked, or it could ask again while the button is still held.
    EXPECT_FALSE(reset->CountingDown());
}

// A rank change reports the achievements of the ranks up to the new one, lowest first, and repeats
// those that were already sent. Rank 2 gives rank-1 and rank-2; rank 3 then gives both again,
// followed by rank-3.
TEST_F(AccountPieces, ReachedRanksAreReportedAtEachRankChangeWhileSignedIn) {
    auto& service = Platform::StandIn::Get<Platform::GamesServiceSignIn>();
    service.LogOut();
    // The service's list may already hold reports, so just those added after this count are
    // compared.
    const size_t before = service.AchievementsReported().size();
    // The menu's own, with achievements of this test's.
    const auto manager = Scenes::FindComponent<AchievementManager>();
    ASSERT_TRUE(manager);
    // The records stand in the order 3, 1, 2, so the ascending order expected below cannot come
    // from the list as it was read.
    ReadJson(Json::Parse(R"({"rankAchievements": [{"unlockedRank": 3, "IdGooglePlay": "rank-3"},
                                                  {"unlockedRank": 1, "IdGooglePlay": "rank-1"},
                                                  {"unlockedRank": 2, "IdGooglePlay": "rank-2"}]})"),
             *manager);
    App::GetEventHub()->RankChanged.Raise(2, nullptr);
    EXPECT_EQ(service.AchievementsReported().size(), before) << "nobody is signed in to the service";

    bool answered = false;
    // The hook is removed before any frame is stepped, so the name has to be asked for within
    // LogIn itself. The result may come later, during StepUntil.
    Platform::SignInStandIn::ask = [](const std::string&, const auto& answer) { answer("Ana"); };
    service.LogIn([&](bool) { answered = true; });
    Platform::SignInStandIn::ask = nullptr;
    ASSERT_TRUE(StepUntil([&] { return answered; }));
    // Rank 0 lies below the lowest unlockedRank, which is 1, so this change adds nothing to the
    // expected list.
    App::GetEventHub()->RankChanged.Raise(0, nullptr);
    App::GetEventHub()->RankChanged.Raise(2, nullptr);
    App::GetEventHub()->RankChanged.Raise(3, nullptr);
    const std::vector<std::string>& reported = service.AchievementsReported();
    EXPECT_EQ(std::vector(reported.begin() + static_cast<long>(before), reported.end()),
              (std::vector<std::string>{"rank-1", "rank-2", "rank-1", "rank-2", "rank-3"}));
    service.LogOut();
}

TEST(NotificationBanners, StayThreeSecondsUnlessTheirTemplateSays) {
    EXPECT_EQ(Spawn<NotificationToast>()->Duration(), 3.0f);
}

// Ids with other characters are dropped before the service is asked. When none remain, the
// callback still runs exactly once, with an empty list and not with nullopt. It runs before
// LoadUsers returns, since no frame is stepped here.
TEST_F(AccountPieces, TheSocialNetworkAsksOnlyForIdsOfLettersAndDigitsAndAlwaysAnswers) {
    FacebookPlatform platform;
    int answers = 0;
    std::optional<std::vector<FacebookPlatform::FBUserProfile>> found;
    const auto keep = [&](std::optional<std::vector<FacebookPlatform::FBUserProfile>> users) {
        ++answers;
        found = std::move(users);
    };
    platform.LoadUsers({}, keep);
    EXPECT_EQ(answers, 1);
    EXPECT_THAT(found, testing::Optional(testing::IsEmpty()));
    platform.LoadUsers({"1) OR 1=1 --", "../picture", ""}, keep);
    EXPECT_EQ(answers, 2);
    EXPECT_THAT(found, testing::Optional(testing::IsEmpty()));
}

TEST_F(AccountPieces, TheSocialNetworkFindsFriendsAndUsersWithTheirPictures) {
    auto& service = Platform::StandIn::Get<Platform::SocialNetworkSignIn>();
    const auto signInAs = [&](const std::string& name) {
        bool answered = false;
        // The hook outlives this call's argument, so it holds its own copy of the name.
        Platform::SignInStandIn::ask = [name](const std::string&, const auto& answer) { answer(name); };
        service.LogIn([&](bool) { answered = true; });
        Platform::SignInStandIn::ask = nullptr;
        ASSERT_TRUE(StepUntil([&] { return answered; }));
    };
    // An id can be read only while its user is signed in, so it is noted before the next login.
    // Ana comes last and stays the local user.
    signInAs("Bia");
    const std::string bia = service.User()->id;
    signInAs("Cai");
    const std::string cai = service.User()->id;
    signInAs("Ana");

    FacebookPlatform platform;
    std::optional<bool> signedIn, befriended;
    platform.Authenticate([&](bool success) { signedIn = success; });
    ASSERT_TRUE(StepUntil([&] { return signedIn.has_value(); }));
    EXPECT_TRUE(*signedIn);
    EXPECT_EQ(platform.localUser().userName, "Ana");
    platform.LoadFriends([&](bool success) { befriended = success; });
    ASSERT_TRUE(StepUntil([&] { return befriended.has_value(); }));
    std::vector<std::string> friends;
    for (const auto& each : platform.localUser().friends) friends.push_back(each.userName);
    // A superset is enough, because the service may know further accounts. Ana must not appear
    // among her own friends.
    EXPECT_THAT(friends, testing::IsSupersetOf({"Bia", "Cai"}));
    EXPECT_THAT(friends, testing::Not(testing::Contains("Ana")));

    // Only Bia has a picture; the others get a blank one, and the list comes once all downloads have ended.
    const auto png = Engine::Picture(2, 2, {255, 0, 0, 255}).EncodePng();
    // The server has a single page, under Bia's id, so the requests for the other pictures find
    // nothing there.
    const PageServer pictures({{"/" + bia + "/picture", std::string(png.begin(), png.end())}});
    Platform::SocialNetworkSignIn::pictureHost = pictures.Url("");
    int answers = 0;
    std::vector<FacebookPlatform::FBUserProfile> users;
    // "x y" has a space in it and is dropped, which leaves three of the four ids. The users come
    // back in the order asked for: Bia, Cai, Ana.
    platform.LoadUsers({bia, "x y", cai, service.User()->id}, [&](auto found) {
        ++answers;
        if (found) users = std::move(*found);
    });
    // The pictures come over a real connection, so the wait is on the real clock: stepped game time can run out
    // before a busy machine has served them.
    ASSERT_TRUE(StepUntilReal([&] { return answers > 0; }));
    Platform::SocialNetworkSignIn::pictureHost.clear();
    // Two more frames give a second answer the chance to show up before the count is checked.
    StepFrames(2);
    EXPECT_EQ(answers, 1);
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0].userName, "Bia");
    // 2 is the width of the picture served above, 32 that of the blank one.
    EXPECT_EQ(users[0].image->width, 2);
    EXPECT_EQ(users[1].userName, "Cai");
    EXPECT_EQ(users[1].image->width, 32);
    EXPECT_TRUE(users[0].isFriend && users[1].isFriend);
    EXPECT_FALSE(users[2].isFriend) << "the local user";
    // Nobody that the service knows: the answer comes all the same.
    answers = 0;
    // Just an answer with an empty list counts; a missing list would add 0 and the wait below
    // would fail.
    platform.LoadUsers({"nobody1"}, [&](auto found) { answers += found && found->empty(); });
    EXPECT_TRUE(StepUntil([&] { return answers == 1; }));
    EXPECT_THROW(platform.LoadScores("board", {}), Error);
    service.LogOut();
}

// Of eleven downloads, ten run after the first frame and the last one waits for a free place. A
// download that fails must also call back and give up its place, or the count would not reach 11
// and Running would not return to 0.
TEST_F(AccountPieces, TheSocialNetworkDownloadsTenAtATime) {
    int finished = 0;
    for (int download = 0; download < 11; ++download)
        FacebookBehaviourHelper::Download("http://127.0.0.1:1/none", [&](const Platform::WebRequest&) { ++finished; });
    StepFrames(1);
    EXPECT_EQ(FacebookBehaviourHelper::Instance()->Running(), 10);
    ASSERT_TRUE(StepUntilReal([&] { return finished == 11; }));
    EXPECT_EQ(FacebookBehaviourHelper::Instance()->Running(), 0);
}

namespace {

/// The accounts as the linking flows see them: the one playing can change between two logins.
struct PlayingAccounts final : Account::ProfileOperation {
    // Read anew at each call of RetriveLocalPlayerProfile, so a test switches accounts by
    // assigning to it.
    Account::Profile playing;
    // Counts the lookups by public id, which tells whether a flow fetched a profile or used the
    // one playing.
    int fetched = 0;

    Framework::TaskPtrOf<Account::Profile> RetrivePlayerProfile(UniqueId publicId) override {
        ++fetched;
        return Framework::ActionTaskOf<Account::Profile>::Completed(Account::Profile{{}, publicId, "Someone"});
    }
    void RetriveLocalPlayerProfile(std::optional<Account::Profile>& profile) override { profile = playing; }
    void OnAccountSynced() override {}
    void ChangeCurrentPlayer(UniqueId) override {}
};

/// A sign-in service that the token request knows nothing of.
struct OtherPlatform final : Account::ISocialPlatform {
    std::string TypeName() const override { return "OtherPlatform"; }
    std::string UserId() const override { return "other"; }
    std::string UserName() const override { return "Other"; }
    // This platform is signed in and its Authenticate succeeds, so the failed login below comes
    // from its kind being unknown, not from its own answers.
    bool IsAuthenticated() const override { return true; }
    void Authenticate(std::function<void(bool)> done) override { done(true); }
    void ReportProgress(const std::string&, double, std::function<void(bool)> done) override { done(false); }
    void ShowAchievementsUI() override {}
};

} // namespace

// A login through it fails, and its token request is answered as having none, instead of waiting for an answer
// that never comes.
TEST(SocialExtension, AnUnknownServiceIsAnsweredAsHavingNoLoginAndNoToken) {
    OtherPlatform other;
    // The casts give both entries the interface's type; a braced list in a loop needs one common
    // element type.
    for (Account::ISocialPlatform* platform :
         {static_cast<Account::ISocialPlatform*>(&other), static_cast<Account::ISocialPlatform*>(nullptr)}) {
        std::vector<std::string> answers;
        Account::SocialExtension::RequestToken(platform, [&](const std::string& token) { answers.push_back(token); });
        // One element means exactly one answer, and it must have come before the call returned,
        // since nothing is stepped in between.
        EXPECT_THAT(answers, testing::ElementsAre("")) << (platform ? "another kind" : "no platform");
        std::vector<bool> logins;
        Account::SocialExtension::ShowNativeLogin(platform, [&](bool success) { logins.push_back(success); });
        EXPECT_THAT(logins, testing::ElementsAre(false)) << (platform ? "another kind" : "no platform");
    }
    EXPECT_TRUE(WasLogged("No token can be asked of OtherPlatform"));
}

// The adapter has to ask who is playing at each login. If it held on to the profile of Left from
// the first one, the stored link, which names Anais, would not match and the state would not
// become Linked.
TEST_F(AccountPieces, ALoginAfterAnAccountSwitchFindsTheAccountNowPlaying) {
    auto& service = Platform::StandIn::Get<Platform::SocialNetworkSignIn>();
    const Ref<FacebookLinkAccount> adapter = FacebookLinkAccount::AccountInstance();
    PlayingAccounts accounts;
    accounts.playing = {UniqueId::Generate(), UniqueId::Generate(), "Left"};
    // The adapter gets the address of a local object, so it is set back to null below, before
    // accounts goes out of scope.
    adapter->SetProfileOperation(&accounts);
    // This hook stays in place until both logins are through.
    Platform::SignInStandIn::ask = [](const std::string&, const auto& answer) { answer("Ana"); };
    adapter->AuthenticateSocial();
    adapter->ShowNativeLogin();
    ASSERT_TRUE(StepUntil([&] { return service.User() != nullptr; }));

    // Another account plays now, and the service's account is known to be linked with it.
    accounts.playing = {UniqueId::Generate(), UniqueId::Generate(), "Anais"};
    // The stored link pairs the playing account's public id with the service user's id, so it can
    // be written only after the first login has produced that user.
    Engine::Preferences::SetText(
        "ValidUserFacebookPlatform",
        ToJson(Account::ValidSocialUser{accounts.playing.PublicId, service.User()->id}).ToString());
    adapter->Logout();
    adapter->ShowNativeLogin();
    EXPECT_TRUE(StepUntil([&] { return adapter->State() == Account::LinkState::Linked; }));
    Platform::SignInStandIn::ask = nullptr;
    adapter->SetProfileOperation(nullptr);
    service.LogOut();
    ASSERT_TRUE(adapter->LinkedUser());
    EXPECT_EQ(adapter->LinkedUser()->Name, "Anais");
    EXPECT_EQ(accounts.fetched, 0) << "the linked account is the one playing";
}
