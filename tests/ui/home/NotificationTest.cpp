/*
 * Times the menu's banners and toasts in simulated seconds. Tests offer notices to the one
 * NotificationManager, step frames, press the banner's button and measure with TimeToIdle how long
 * a channel stays busy. Banners and toasts are separate channels that run side by side, so time
 * spent waiting for one also passes for the other.
 */
#include "engine/ui/Label.h"
#include "presentation/shell/NotificationManager.h"
#include "support/OfflineMenu.h"

namespace {

using ActionInfo = NotificationManager::ActionInfo;
using ToastInfo = NotificationManager::ToastInfo;

class MenuNotices : public OfflineMenu {
protected:
    void SetUp() override {
        OfflineMenu::SetUp();
        ASSERT_TRUE(Manager());
    }
    static Ref<NotificationManager> Manager() { return NotificationManager::Instance(); }
    static Ref<NotificationAction> Banner() {
        // The banner's object is inactive while nothing shows, so the search has to include
        // inactive ones.
        return Engine::Scenes::FindComponents<NotificationAction>(Engine::Inactive::Include).at(0);
    }
    /// Seconds until the channel stays idle: a queued offer starts on the frame after the last one ends.
    static double TimeToIdle(bool (NotificationManager::*busy)() const = &NotificationManager::IsShowingBanner) {
        double waited = 0;
        // One idle frame may be just the gap between two queued offers, so three in a row are
        // needed. The 30 seconds end the wait for a channel that never falls idle.
        for (int idleFrames = 0; idleFrames < 3 && waited < 30; waited += TestFrameSeconds) {
            idleFrames = ((*Manager()).*busy)() ? 0 : idleFrames + 1;
            StepFrames();
        }
        // Takes off the three idle frames that were waited for as proof.
        return waited - 3 * TestFrameSeconds;
    }
};

TEST_F(MenuNotices, APressWhileTheBannerSlidesRunsTheActionAndClosesOnce) {
    // The slide-in takes 0.3 seconds: 0.1 is in the middle of it, 0.6 is after it.
    for (const double pressAfter : {0.1, 0.6}) {
        SCOPED_TRACE(pressAfter);
        int runs = 0;
        Manager()->ShowNotification(std::make_shared<ActionInfo>("Squad", "Join Ana", "Join", [&] { ++runs; }));
        StepSeconds(pressAfter);
        Banner()->ButtonClicked();
        Banner()->ButtonClicked();
        // It slides out at once, and once.
        EXPECT_LT(TimeToIdle(), 1.0);
        EXPECT_EQ(runs, 1);
    }
}

TEST_F(MenuNotices, APressWhileItSlidesOutIsIgnored) {
    int runs = 0;
    Manager()->ShowNotification(std::make_shared<ActionInfo>("Squad", "Join Ana", "Join", [&] { ++runs; }));
    StepSeconds(0.5);
    Banner()->ButtonClicked();
    // A third of the way into the slide-out of 0.3 seconds.
    StepSeconds(0.1);
    Banner()->ButtonClicked();
    EXPECT_LT(TimeToIdle(), 1.0);
    EXPECT_EQ(runs, 1);
}

TEST_F(MenuNotices, BannersWaitTheirTurnAndToastsOfferedWhileOneShowsAreDropped) {
    for (int banner = 0; banner < 2; ++banner)
        Manager()->ShowNotification(std::make_shared<ActionInfo>("Squad", "Join", "Join", nullptr));
    Manager()->ShowToast(std::make_shared<ToastInfo>("First"));
    Manager()->ShowToast(std::make_shared<ToastInfo>("Second"));
    StepFrames(2);
    Manager()->ShowToast(std::make_shared<ToastInfo>("Dropped"));

    // Toasts of 0.25 + 2.5 + 0.25 seconds: the two offered together, and not the third.
    const double toasts = TimeToIdle(&NotificationManager::IsShowingToast);
    EXPECT_NEAR(toasts, 6, 0.5);
    // Banners of 0.3 + 5 + 0.3 seconds, one after the other.
    EXPECT_NEAR(toasts + TimeToIdle(), 11.2, 0.5);
}

// A squad's banner, say, once the player has joined that squad.
TEST_F(MenuNotices, ABannerOvertakenWhileItWaitsIsSkippedAndOneOvertakenWhileItShowsGoes) {
    bool joined = false;
    Manager()->ShowNotification(std::make_shared<ActionInfo>("Quest", "First", "Go", nullptr));
    auto squad = std::make_shared<ActionInfo>("Squad", "Join Ana", "Join", nullptr);
    squad->StillWanted = [&] { return !joined; };
    Manager()->ShowNotification(squad);
    StepFrames(2);
    joined = true;
    // Only the first banner's 0.3 + 5 + 0.3 seconds.
    EXPECT_NEAR(TimeToIdle(), 5.6, 0.5);
    // The title still holds the first banner's text, so the squad's was never filled in.
    EXPECT_EQ(Banner()->GetObject().Find("Title")->GetComponent<Engine::Label>()->Text(), "Quest");

    joined = false;
    Manager()->ShowNotification(squad);
    // Well past the slide-in, with over four seconds left to show: falling idle within one second
    // means that it was cut short.
    StepSeconds(1);
    ASSERT_TRUE(Manager()->IsShowingBanner());
    joined = true;
    EXPECT_LT(TimeToIdle(), 1.0);
}

} // namespace
