#include "data/ContentKey.h"
#include "support/DrivenGame.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

namespace {

/// From the home screen, through the first loadout's hero on the screen before a battle.
void OpenLoadouts(DrivenGame& game) {
    CloseOffers(game);
    game.Click("Battle");
    game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    game.Click("/PreBattle/LoadoutCard[0]/Character");
    game.WaitForValue("AppStateManager.CurrentState", "LoadoutInventory");
    CloseOffers(game);
}

/// The item ids on the slots of one loadout card, empty where a slot is empty.
std::vector<std::string> Slots(DrivenGame& game) {
    std::vector<std::string> ids;
    for (const char* slot : {"Character", "Primary", "Secondary", "PowerUp1", "PowerUp2"}) {
        const std::string entry = std::string("/LoadoutCard/") + slot + "/Entry";
        ids.push_back(game.Count(entry) ? game.Read<std::string>(entry + ":CharacterListItem.ItemId") : "");
    }
    return ids;
}

} // namespace

TEST(Journey, Loadouts) {
    TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder(), .lookOver = true});
    ReachHome(game, backend,
              {"hard 500", "hero/earthquake 1", "weapon/smg 1", "weapon/revolver 1", "consumable/knife 1",
               "consumable/speed-boost 1", "weapon/pump-shotgun 1"});
    OpenLoadouts(game);
    game.WaitFor("/LoadoutCard/Character/Entry");
    const std::vector<std::string> first = Slots(game);
    game.Screenshot("loadout");

    // Buy the second loadout behind the "+" toggle.
    game.Click("/Toggles > +");
    game.Click("/LoadoutCard/Offer/Buy");
    game.Click("Yes");
    game.WaitFor("/Toggles > 2");
    EXPECT_EQ(game.Read<int>("LoadoutInventory.EditedLoadout"), 1);
    game.Screenshot("bought");
    EXPECT_EQ(Slots(game), std::vector<std::string>(5, ""));

    // The game server fills it with what no other loadout holds.
    game.Click("Auto fill");
    game.WaitFor("/LoadoutCard/Primary/Entry");
    const std::vector<std::string> filled = Slots(game);
    for (size_t slot = 0; slot < filled.size(); ++slot)
        if (!filled[slot].empty()) EXPECT_NE(filled[slot], first[slot]) << "slot " << slot;
    game.Screenshot("filled");

    // Take the first loadout's primary weapon into this one.
    game.Click("/LoadoutCard/Primary");
    game.WaitForValue("LoadoutInventory.SelectedSlot", "PrimaryWeapon");
    const std::string taken = "/Weapons/Owned/ItemCard[CharacterListItem.ItemId=" + first[1] + "]";
    game.ScrollTo("/Items", taken);
    game.Click(taken);
    game.Screenshot("picked");
    game.Click("/Picked > Equip");
    game.WaitFor("Swap item");
    game.Play(0.3); // past the popup's fade
    game.Screenshot("swap");
    game.Click("Yes");
    game.WaitUntil("the weapon moves", [&] { return Slots(game)[1] == first[1]; });
    game.WaitUntilGone("Swap item");
    game.Screenshot("swapped");
    const std::vector<std::string> second = Slots(game);

    // Its info leads to the armoury, where the model turns under a finger.
    game.Click(taken);
    game.Click("/Picked > Info");
    game.WaitForValue("AppStateManager.CurrentState", "Weapons");
    game.WaitForValue("InventoryScreen.InstantiatedItemId", first[1]);
    CloseOffers(game);
    const float before = game.Read<float>("DraggableRotator.Angle");
    game.Drag("/Armoury/Content/Preview", {-300, 0}, 0.4);
    game.Screenshot("armoury");
    const float turned = std::remainder(game.Read<float>("DraggableRotator.Angle") - before, 360.0f);
    EXPECT_GT(turned, 20) << "dragged to the left, the preview turns the other way";

    // A weapon that no loadout holds offers to be equipped, and the loadout window opens on it.
    const std::string smg = ContentKey::IdOf("weapon/smg").ToString();
    const bool smgIsFree = filled[1] != smg;
    const std::string free = smgIsFree ? smg : ContentKey::IdOf("weapon/pump-shotgun").ToString();
    game.Click(smgIsFree ? "/Tabs > AUTOMATIC" : "/Tabs > SHOTGUN");
    game.Click("/List/Card[CharacterListItem.ItemId=" + free + "]");
    game.WaitForValue("InventoryScreen.InstantiatedItemId", free);
    game.Click("/Side/Info/Equip");
    game.WaitForValue("AppStateManager.CurrentState", "LoadoutInventory");
    EXPECT_EQ(game.Read<std::string>("LoadoutInventory.SelectedSlot"), "PrimaryWeapon");
    game.WaitForValue("/Picked/Card:CharacterListItem.ItemId", free, 2);
    game.Screenshot("equip-offered");

    game.Click("/Toggles > 1");
    game.WaitForValue("LoadoutInventory.EditedLoadout", 0);
    EXPECT_EQ(Slots(game)[1], filled[1]) << "the first loadout takes the weapon that was on the slot";
    const std::vector<std::string> firstNow = Slots(game);

    // A new login reads the same from the game server.
    game.Restart();
    game.WaitForValue("AppStateManager.CurrentState", "Home");
    OpenLoadouts(game);
    game.WaitForValue("LoadoutInventory.EditedLoadout", 0);
    EXPECT_EQ(Slots(game), firstNow);
    game.Click("/Toggles > 2");
    game.WaitForValue("LoadoutInventory.EditedLoadout", 1);
    EXPECT_EQ(Slots(game), second);
    game.Resize(2340, 1080);
    game.Play(0.5);
    game.Screenshot("wide");

    // Back before a battle, two loadouts and the offer of a third are more than fit: the hint that more lie to the
    // right is gone once the offer is in view, and leaves its price clear.
    game.Resize(1920, 1080);
    game.Click("/TopBar/Content/Buttons/Back");
    game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    game.Play(0.5);
    game.Screenshot("pre-battle");
    game.Drag("/PreBattle/Loadouts", {-400, 0}, 0.4);
    game.Play(1);
    EXPECT_GT(game.Read<float>("/PreBattle/Loadouts:ScrollView.NormalizedPosition"), 0.99f);
    EXPECT_EQ(game.Read<float>("/PreBattle/Content/Fade:AlphaGroup.Alpha"), 0);
    game.Screenshot("pre-battle-offer");
}
