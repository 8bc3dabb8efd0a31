#include "base/JsonMapping.h"
#include "data/EventHub.h"
#include "data/user/PrivateProfile.h"
#include "platform/plugins/SignInStandIns.h"
#include "social/accounts/Adapters.h"
#include "social/accounts/LinkAccountUI.h"
#include "social/clans/ProfileAndClanPopUp.h"
#include "support/OfflineMenu.h"
#include "ui/shell/MessagePopups.h"
#include "ui/shell/NotificationManager.h"
#include "ui/shell/PopupManager.h"

using namespace Engine;

using AccountPieces = OfflineMenu;

TEST_F(AccountPieces, HoldingResetAsksOnceAfterFiveSecondsUnlessLetGo) {
    const auto profile = PopupManager::Instance()->ShowScreen<ProfileAndClanPopUp>();
    profile->ShowProfile(App::PrivateUser()->PublicId());
    const auto reset = profile->GetObject().GetComponentInChildren<ResetAccount>();
    ASSERT_TRUE(reset);
    reset->StartCountDown();
    StepSeconds(4.9);
    reset->EndCountDown();
    StepSeconds(1);
    EXPECT_FALSE(PopupManager::Instance()->Top().As<ConfirmationPopup>());

    reset->StartCountDown();
    StepSeconds(5.1);
    EXPECT_TRUE(PopupManager::Instance()->Top().As<ConfirmationPopup>());
    EXPECT_FALSE(reset->CountingDown());
}

TEST_F(AccountPieces, ReachedRanksAreReportedAtEachRankChangeWhileSignedIn) {
    auto& service = Platform::StandIn::Get<Platform::GamesServiceSignIn>();
    service.LogOut();
    const size_t before = service.AchievementsReported().size();
    const auto manager = Spawn<AchievementManager>();
    ReadJson(Json::Parse(R"({"rankAchievements": [{"unlockedRank": 3, "IdGooglePlay": "rank-3"},
                                                  {"unlockedRank": 1, "IdGooglePlay": "rank-1"},
                                                  {"unlockedRank": 2, "IdGooglePlay": "rank-2"}]})"),
             *manager);
    App::GetEventHub()->RankChanged.Raise(2, nullptr);
    EXPECT_EQ(service.AchievementsReported().size(), before) << "nobody is signed in to the service";

    bool answered = false;
    Platform::SignInStandIn::ask = [](const std::string&, auto answer) { answer("Ana"); };
    service.LogIn([&](bool) { answered = true; });
    Platform::SignInStandIn::ask = nullptr;
    ASSERT_TRUE(StepUntil([&] { return answered; }));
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

TEST_F(AccountPieces, TheSocialNetworkAsksOnlyForIdsOfLettersAndDigitsAndAlwaysAnswers) {
    FacebookPlatform platform;
    int answers = 0;
    std::vector<FacebookPlatform::FBUserProfile> found{{"x", "y"}};
    const auto keep = [&](std::vector<FacebookPlatform::FBUserProfile> users) {
        ++answers;
        found = std::move(users);
    };
    platform.LoadUsers({}, keep);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(found.empty());
    platform.LoadUsers({"1) OR 1=1 --", "../picture", ""}, keep);
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(found.empty());
}
