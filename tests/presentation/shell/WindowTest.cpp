/*
 * Checks how a window follows the app's state: it shows its content in the states it lists,
 * animates in and out, and raises an event as each animation finishes. A small window with one
 * finite and one looping tween writes these events to a trace, whose order and completeness the
 * tests compare.
 */
#include "base/JsonMapping.h"
#include "data/EventHub.h"
#include "engine/ui/Tweener.h"
#include "presentation/shell/WindowBase.h"
#include "support/OfflineMenu.h"

using namespace Engine;
using Constants::AppState;

namespace {

struct ArmouryWindow final : WindowBase {
    ENGINE_COMPONENT(ArmouryWindow)

    void Init() override {
        _showOnStates = {AppState::Weapons, AppState::WeaponUpgrades};
        _content = SceneObject::Create("Content", GetObject());
        ReadJson(Json::Parse(R"({"group": 1})"), *_content->AddComponent<TweenAlpha>());
        // A looping tween never finishes, so an intro that waited for it would never report its
        // end.
        ReadJson(Json::Parse(R"({"group": 1, "repeat": "Loop"})"), *_content->AddComponent<TweenRotation>());
        FinishedIntroAnimation.Add([this] { trace += "intro "; });
        FinishedOutroAnimation.Add([this] { trace += "outro "; });
        // The base runs last, when the states, the content and its tweens are in place.
        WindowBase::Init();
    }
    void RefreshState() override { trace += "refresh "; }
    using WindowBase::IsContentShown;

    std::string trace;
};
DESCRIBE(ArmouryWindow)

using Windows = OfflineMenu;

} // namespace

TEST_F(Windows, FollowTheStatesThatTheyList) {
    const Ref<ArmouryWindow> window = Spawn<ArmouryWindow>();
    AppStateManager& states = *App::GetAppStateManager();
    // The test below leaves this call out, and its trace has no refresh.
    App::GetEventHub()->RegisterEvents();
    EXPECT_FALSE(window->IsContentShown());

    states.GoToState(AppState::Weapons);
    StepSeconds(0.5);
    // Both states are on the window's list, so moving between them and back starts no animation.
    states.GoToState(AppState::WeaponUpgrades);
    states.GoToPreviousState();
    EXPECT_FALSE(window->IsAnimating());

    // From Weapons this leads back to Home; the content stays visible until the outro has played.
    states.GoToPreviousState();
    EXPECT_TRUE(window->IsContentShown());
    StepSeconds(0.5);
    EXPECT_FALSE(window->IsContentShown() || window->Enabled());
    EXPECT_EQ(window->trace, "refresh intro outro ");
}

TEST_F(Windows, AnAnimationThatIsCutShortRaisesNothing) {
    const Ref<ArmouryWindow> window = Spawn<ArmouryWindow>();
    for (const AppState state : {AppState::Weapons, AppState::Home, AppState::Weapons}) {
        App::GetAppStateManager()->GoToState(state);
        // Two frames are too few for an intro or an outro to end, so each change cuts off the
        // animation before it and only the last intro finishes.
        StepFrames(2);
    }
    StepSeconds(0.5);
    EXPECT_TRUE(window->IsContentShown());
    EXPECT_EQ(window->trace, "intro ");
}

TEST_F(Windows, GoingBackNeverLeavesTheMenu) {
    AppStateManager& states = *App::GetAppStateManager();
    // Home comes right after the battle, yet there is nothing to go back to.
    for (const AppState state : {AppState::PreBattle, AppState::Battle, AppState::Home}) states.GoToState(state);
    EXPECT_FALSE(states.CanGoToPreviousState());
}
