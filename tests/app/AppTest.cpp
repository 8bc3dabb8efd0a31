/*
 * Steps the offline application through arena loads, store events and reminders, using the
 * OfflineMenu fixture. Loads and overlays only advance while a test steps frames, so each test
 * triggers something, steps, and then looks at the application's state. The reminder tests instead
 * set a chest's unlock time and read the resulting list at once.
 */
#include "app/shell/AppUI.h"
#include "app/shell/LocalNotifications.h"
#include "base/JsonMapping.h"
#include "core/storage/KeychainAccess.h"
#include "data/GameCatalog.h"
#include "data/MapSceneData.h"
#include "data/items/ChestDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/ui/Label.h"
#include "match/manager/MatchManager.h"
#include "store/IapProcessing.h"
#include "store/Store.h"
#include "support/OfflineMenu.h"

using namespace Engine;
using testing::ElementsAre;

namespace {

using AppShell = OfflineMenu;

// Only the collider scene varies, so a name that does not exist gives a map whose load fails
// partway.
Ref<MapSceneData> MapWithColliders(const std::string& colliderScene) {
    const auto map = CreateAsset<MapSceneData>();
    ReadJson(Json::Object({{"mapScene", "EmptyScene"}, {"colliderScene", colliderScene}, {"hudScene", "EmptyScene"}}),
             *map);
    return map;
}

/// Those whose ids start with `prefix`, as "id@minutes from now".
std::vector<std::string> Reminders(std::string_view prefix) {
    std::vector<std::string> found;
    // The prefix must match from the first letter, so "OpenBox" leaves out "ForgotOpenBox0".
    // Rounding to whole minutes hides the moments between setting a time and reading it: 59.99
    // becomes 60.
    for (const auto& reminder : App::Get<LocalNotifications>()->RemindersFor(*App::PrivateUser(), nullptr))
        if (reminder.AnalyticsId.starts_with(prefix))
            found.push_back(
                fmt::format("{}@{:.0f}", reminder.AnalyticsId, (reminder.FireUtcDate - App::UtcNow()).TotalMinutes()));
    return found;
}

} // namespace

TEST_F(AppShell, OfflinePlayLeavesTheStoredLoginAlone) {
    KeychainAccess::SaveKeychainString("the real token");
    App::Instance()->StartOfflineFlow();
    EXPECT_EQ(KeychainAccess::GetKeychainString(), "the real token");
}

TEST_F(AppShell, LoadsOneArenaAtATimeAndThenTheMenuAgain) {
    const auto load = App::LoadArena(MapWithColliders("EmptyScene"), GameMode::Conquest);
    // Asked while the first load is still running, this one is turned down at once and must not
    // disturb the first.
    EXPECT_FALSE(App::LoadArena(MapWithColliders("EmptyScene"), GameMode::Conquest)->Result());
    ASSERT_TRUE(StepUntil([&] { return load->IsFinished(); }));
    EXPECT_TRUE(load->Result() && App::GetAppStateManager()->IsOnBattleState() && !App::IsLoading());
    EXPECT_EQ(Scenes::All().size(), 4u); // with the persistent one

    App::LoadMenu();
    EXPECT_TRUE(WaitForHome());
    EXPECT_FALSE(App::Instance()->ShowLoadingIndicator());
}

TEST_F(AppShell, AnArenaThatCannotBeLoadedLeadsBackToTheMenu) {
    const auto load = App::LoadArena(MapWithColliders("Nowhere"), GameMode::Conquest);
    EXPECT_TRUE(WaitForHome());
    EXPECT_FALSE(load->Result() || App::Instance()->ShowLoadingIndicator());
}

TEST_F(AppShell, AStoppedLoadDoesNotBlockTheNext) {
    App::LoadMenu();
    StepFrames(3);
    // Cuts the load off after three frames, before it can finish by itself. Whatever it had marked
    // as under way must not hold up the second LoadMenu.
    App::Instance()->StopAllRoutines();
    App::LoadMenu();
    EXPECT_TRUE(WaitForHome());
}

TEST_F(AppShell, AMatchAgainstBotsKeepsThePlayersIncompleteLoadouts) {
    User::Loadouts& loadouts = App::PrivateUser()->GetLoadouts();
    loadouts.push_back(User::Loadout::CreateEmpty());
    // A copy, while `loadouts` still refers to the live list, so dropping the empty loadout for
    // the match would show as a difference.
    const User::Loadouts before = loadouts;
    const Ref<MatchManager> matches = App::Get<MatchManager>();
    App::PlaySingleplayerMatch(matches->GetMap(0), GameMode::Conquest, matches->CustomMatchsConfigs().at(0));
    EXPECT_EQ(loadouts, before);
}

TEST_F(AppShell, TheOverlayOfARestorationCloses) {
    const Ref<IapProcessing> overlay = App::Instance()->Overlay()->ProcessingIndicator();
    // An update that no WillUpdateItems announced must not bring up the overlay.
    App::GetStore()->ItemsUpdated.Raise("");
    EXPECT_FALSE(overlay->IsActiveAndEnabled());

    App::GetStore()->WillUpdateItems.Raise();
    StepSeconds(2);
    EXPECT_EQ(overlay->GetComponentInChildren<Label>()->Text(), "PROCESSING");
    App::GetStore()->ItemsUpdated.Raise("");
    EXPECT_EQ(overlay->GetComponentInChildren<Label>()->Text(), "DONE");
    // DONE stays readable for a moment, and the overlay has closed by 1.1 seconds.
    StepSeconds(1.1);
    EXPECT_FALSE(overlay->IsActiveAndEnabled());
}

TEST_F(AppShell, RemindsOfSlotChestsByWhatTheyWaitFor) {
    User::ChestInventory& chests = App::PrivateUser()->GetChestInventory();
    // Empties the slots first, so that the counts below come from the two chests added here.
    for (int slot = 0; slot < User::ChestInventory::MaxChestSlots(); ++slot) chests.RemoveChestFromSlot(slot);
    const auto chest = chests.AddNextChestFromCycle();
    chests.AddNextChestFromCycle();
    EXPECT_EQ(Reminders("UnlockChestReminder").size(), 4u);

    chest->lockedUntil = App::UtcNow().AddHours(1);
    // The first falls when the chest opens, in 60 minutes, and the others follow a day apart: 60 +
    // 1440 = 1500, then 2940 and 4380.
    EXPECT_THAT(Reminders("OpenBox"), ElementsAre("OpenBox0@60", "OpenBox1@1500", "OpenBox2@2940", "OpenBox3@4380"));
    chest->lockedUntil = App::UtcNow().AddHours(-1);
    EXPECT_EQ(Reminders("ForgotOpenBox").at(0), "ForgotOpenBox0@5");
    // Only the first chest's time was changed, yet no unlock reminder is left.
    EXPECT_THAT(Reminders("UnlockChestReminder"), ElementsAre());
}

TEST_F(AppShell, RemindsOfEachFreeChestAsItArrives) {
    const auto chest = App::PrivateUser()->GetChestInventory().GetFreeChest();
    chest->lockedUntil = App::UtcNow().AddMinutes(10);
    const std::vector<std::string> reminders = Reminders("Free");
    ASSERT_EQ(std::ssize(reminders), chest->MaxAccumulated());
    EXPECT_EQ(reminders.at(0), "FreeChestAvailable@10");
    // UnlockTime is in seconds. With 14400, for example, the second chest would be announced at 10
    // + 240 = 250 minutes.
    EXPECT_EQ(reminders.at(1), fmt::format("FreeChestAvailable1@{}", 10 + chest->UnlockTime() / 60));
}
