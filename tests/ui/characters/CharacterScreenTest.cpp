/*
 * Drives the heroes' page through the app's own state changes and reads back which card is
 * selected. The fixture opens the page once and keeps the screen component; tests leave for the
 * home state and come back with a hero as the state's parameter. Frames are stepped after a change
 * of state, so that the screen has acted on it before it is asked.
 */
#include "ui/characters/CharacterScreen.h"
#include "app/App.h"
#include "core/AppStateManager.h"
#include "data/ContentKey.h"
#include "data/items/CharacterDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/scene/Scenes.h"
#include "support/OfflineMenu.h"

using namespace Engine;
using Constants::AppState;

namespace {

class Heroes : public OfflineMenu {
protected:
    void SetUp() override {
        OfflineMenu::SetUp();
        Open();
        screen = Scenes::FindComponent<CharacterScreen>();
        ASSERT_TRUE(screen);
    }
    static void Open(Framework::StateParameter parameter = nullptr) {
        App::GetAppStateManager()->GoToState(AppState::Characters, std::move(parameter));
        StepFrames();
    }
    static std::shared_ptr<CharacterDataItem> Hero(const char* key) {
        return App::PrivateUser()->Inventory().GetItem<CharacterDataItem>(ContentKey::IdOf(key));
    }

    Ref<CharacterScreen> screen;
};

} // namespace

TEST_F(Heroes, AHeroThatIsNotListedLeavesTheSelectionAsItWas) {
    const int first = screen->CurrentIndex();
    ASSERT_GE(first, 0);
    App::GetAppStateManager()->GoToState(AppState::Home);
    StepFrames();
    // A copy from another login is another object: it has no card here.
    const auto stranger = std::make_shared<CharacterDataItem>(Hero("hero/earthquake")->Data());
    Open(std::make_shared<CharacterStateParameter>(stranger));
    EXPECT_EQ(screen->CurrentIndex(), first);
    EXPECT_TRUE(TakeFaults().empty());

    App::GetAppStateManager()->GoToState(AppState::Home);
    StepFrames();
    // The same route with the inventory's own object does move the selection, which shows that the
    // parameter is heeded.
    Open(std::make_shared<CharacterStateParameter>(Hero("hero/earthquake")));
    EXPECT_EQ(screen->CurrentIndex(), screen->IndexOf(Hero("hero/earthquake")));
}

TEST_F(Heroes, AHeroWithoutFramesOfItsUltimateStillRefreshesTheList) {
    const auto selected = Hero("hero/rockets");
    ASSERT_TRUE(selected->Data()->UltimateGif().empty());
    // The refresh clears the mark through the selected card, so the marked hero has to be that
    // one.
    ASSERT_EQ(screen->CurrentIndex(), screen->IndexOf(selected));
    selected->SetIsNew(true);
    StepFrames(2);
    EXPECT_FALSE(selected->IsNew()) << "the refresh selects the card again, which sees it";
}
