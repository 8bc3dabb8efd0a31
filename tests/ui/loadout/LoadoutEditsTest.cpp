/*
 * Runs the loadout window against a test backend to check where a server-made fill ends up. The
 * fixture points the platform at the backend's folder, prepares a player there, stores that
 * player's token and then loads the main scene. From then on the test drives the window and reads
 * the result from the private profile.
 */
#include "app/App.h"
#include "base/JsonMapping.h"
#include "core/AppStateManager.h"
#include "core/storage/KeychainAccess.h"
#include "data/ContentKey.h"
#include "data/user/PrivateProfile.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "platform/backend/BackendFolder.h"
#include "support/EngineTest.h"
#include "support/TestBackend.h"
#include "ui/loadout/LoadoutInventory.h"

using enum User::LoadoutSlots;

namespace {

class LoadoutEdits : public testing::Test {
protected:
    LoadoutEdits() { Platform::BackendFolder::Join(backend.PublicFolder()); }
    ~LoadoutEdits() override {
        // The world quits while the backend folder is still joined. The backend member itself is
        // destroyed after this body, so it outlives the running game.
        Engine::World::Quit();
        Platform::BackendFolder::Join({});
    }

    /// A veteran with a second, empty loadout and a spare hero, weapons and power-ups to fill it.
    void StartWithTwoLoadouts() {
        // The token of this first login is kept so that the later login and the game itself act as
        // the same player.
        const UniqueId token = backend.LogIn()->token;
        backend.Admin("skip-tutorial all");
        for (const char* grant : {"hard 100", "hero/earthquake 1", "weapon/smg 1", "weapon/revolver 1",
                                  "consumable/knife 1", "consumable/speed-boost 1"})
            backend.Admin(std::string("grant all ") + grant);
        // The operator's changes close the connections of the player, so this one comes after them.
        const auto player = backend.LogIn(token);
        player->CallInSync("metagame.packHandler.buypack",
                           Json::Object({{"packId", ToJson(ContentKey::IdOf("pack/loadout-second"))}}));
        // The token has to be stored before the main scene loads, so that the game starts with it.
        KeychainAccess::SaveKeychainString(token.ToString());
        Engine::Scenes::LoadNow("Main");
        ASSERT_TRUE(
            StepUntilReal([] { return App::GetAppStateManager() && App::GetAppStateManager()->IsOnMenuState(); }));
        ASSERT_EQ(App::PrivateUser()->GetLoadouts().size(), 2u);
        App::GetAppStateManager()->GoToState(Constants::AppState::LoadoutInventory);
        StepFrames();
        window = Engine::Scenes::FindComponent<LoadoutInventory>();
        ASSERT_TRUE(window);
    }

    // Lists the item ids of one loadout in a fixed slot order, with the hero at index 0. An empty
    // slot gives a default id, so an empty loadout yields five of them and two results can be
    // compared directly.
    static std::vector<UniqueId> Contents(int loadout) {
        std::vector<UniqueId> ids;
        for (const auto slot : {Character, PrimaryWeapon, SecondaryWeapon, PowerUp1, PowerUp2}) {
            const auto item = App::PrivateUser()->GetLoadouts().at(static_cast<size_t>(loadout))->GetItemOnSlot(slot);
            ids.push_back(item ? item->GetUniqueId() : UniqueId());
        }
        return ids;
    }

    TestBackend backend;
    Ref<LoadoutInventory> window;
};

} // namespace

TEST_F(LoadoutEdits, TheGameServersFillGoesToTheLoadoutAskedAboutWhicheverIsShownWhenItComes) {
    StartWithTwoLoadouts();
    const std::vector<UniqueId> first = Contents(0);
    window->Setup(nullptr, 1, Character, false);
    window->AutoEquipLoadout();
    // No frame is stepped between the request for loadout 1 and this switch to loadout 0, so the
    // window already shows the other loadout when the wait below begins.
    window->Setup(nullptr, 0, Character, false);
    ASSERT_TRUE(StepUntilReal([] { return Contents(1)[0] != UniqueId(); }));
    EXPECT_EQ(Contents(0), first);
    EXPECT_EQ(Contents(1)[0], ContentKey::IdOf("hero/earthquake"));
}
