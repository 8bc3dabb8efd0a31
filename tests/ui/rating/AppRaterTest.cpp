/*
 * Checks link selection by system name, then runs the rating prompt inside a menu, where the
 * answer given in the popup decides what the next request returns.
 */
#include "ui/rating/AppRater.h"
#include "engine/assets/Preferences.h"
#include "presentation/shell/PopupManager.h"
#include "support/OfflineMenu.h"

namespace {

TEST(AppRaterConfig, TheLinkOfTheSystemBeatsTheOneForAny) {
    AppRater::Config config;
    config.Url.Add("*", "any");
    config.Url.Add("Linux", "penguin");
    // "Linux 6.1" is not a key itself, so the lookup has to find "Linux" within the longer name;
    // "*" serves when no named key matches.
    EXPECT_EQ(config.GetOSUrl("Linux 6.1"), "penguin");
    EXPECT_EQ(config.GetOSUrl("Other 1.0"), "any");
    config.Url = {};
    EXPECT_EQ(config.GetOSUrl("Linux 6.1"), "");
}

using AppRaterPrompt = OfflineMenu;

TEST_F(AppRaterPrompt, AsksOnceAndRemembersAnAcceptedAnswer) {
    ASSERT_TRUE(AppRater::Instance());
    EXPECT_TRUE(AppRater::AskForRating());
    StepSeconds(0.5);
    const Ref<RatingPopup> popup = PopupManager::Instance()->GetScreen<RatingPopup>();
    ASSERT_TRUE(popup && popup->IsActive());
    EXPECT_TRUE(AppRater::AskedForRating()) << "marked before any answer";
    popup->SetResultTrue();
    StepSeconds(0.5);
    EXPECT_TRUE(AppRater::HasRated());
    EXPECT_FALSE(AppRater::AskForRating());

    // A reset installation may be asked again; closing it any other way is a no.
    Engine::Preferences::DeleteAll();
    EXPECT_TRUE(AppRater::AskForRating());
    StepSeconds(0.5);
    // Back() closes the popup without SetResultTrue(), so HasRated() stays false although the
    // question was shown.
    PopupManager::Instance()->Back();
    StepSeconds(0.5);
    EXPECT_FALSE(AppRater::HasRated());
}

} // namespace
