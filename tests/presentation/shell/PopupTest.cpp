/*
 * Drives the popup stack of an offline menu through its manager, as game code and the back key do.
 * Popups are fetched by type and one instance may lie in the stack more than once, so the tests
 * look at the count and the top as well as at the popup itself.
 */
#include "base/Fields.h"
#include "presentation/shell/MenuBackKey.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "support/OfflineMenu.h"

namespace {

class Popups : public OfflineMenu {
protected:
    static PopupManager& Manager() { return *PopupManager::Instance(); }
    // Gives a popup time to finish opening or closing before the test goes on.
    static void Settle() { StepSeconds(0.5); }
};

} // namespace

TEST_F(Popups, OneThatLiesLowerIsPushedAgainAndOneOnTopIsNot) {
    const auto info = Manager().ShowScreen<InfoPopup>();
    EXPECT_EQ(Manager().ShowScreen<InfoPopup>(), info);
    EXPECT_NE(Manager().ShowScreen<InfoPopupBig>(), info);
    // The big popup covers the first one now, so the same instance goes on the stack a second
    // time: info, big, info.
    Manager().ShowScreen<InfoPopup>();
    EXPECT_EQ(Manager().Count(), 3);

    Manager().BackUntil<InfoPopupBig>();
    EXPECT_EQ(Manager().Count(), 2);
    // No ErrorPopup is in the stack, so the search for one closes everything.
    Manager().BackUntil<ErrorPopup>();
    Settle();
    EXPECT_FALSE(Manager().HasPopup() || info->IsActive());
}

TEST_F(Popups, AConfirmationEndsInExactlyOneCallback) {
    for (const bool animate : {true, false}) {
        std::string trace;
        const auto ask = [&] {
            // Set before the popup is shown, so that opening and closing both run in this mode.
            Manager().GetScreen<ConfirmationPopup>()->animate = animate;
            const auto popup = Manager().ShowScreen<ConfirmationPopup>();
            popup->Setup("Title", "Sure?", true, [&] { trace += "yes "; }, [&] { trace += "no "; });
            Settle();
            return popup;
        };
        ask()->Confirm();
        Settle();
        ask()->Deny();
        Settle();
        EXPECT_EQ(trace, "yes no ");
    }
}

TEST_F(Popups, ADismissCallbackMayShowThePopupAgain) {
    const auto popup = Manager().ShowScreen<InfoPopup>();
    // The callback runs while its own popup is closing, so the end of that closing must not hide
    // what was just shown again.
    popup->Setup("First", "", "", [] { Manager().ShowScreen<InfoPopup>()->Setup("Second", ""); });
    Settle();
    popup->Back();
    Settle();
    EXPECT_TRUE(popup->IsActive() && Manager().Top() == popup);
}

TEST_F(Popups, TheBackKeyClosesTheTopOneOrOffersToQuit) {
    MenuBackKey& key = *Engine::Scenes::FindComponent<MenuBackKey>();
    // With the stack empty the key opens the question; the second press closes it like any other
    // popup on top.
    key.Escape();
    EXPECT_TRUE(Manager().Top().As<ConfirmationPopup>());
    key.Escape();
    EXPECT_FALSE(Manager().HasPopup());

    Manager().ShowScreen(*TypeInfo::Find("DownloadAssetScreen")); // it blocks the key
    key.Escape();
    EXPECT_EQ(Manager().Count(), 1);
}
