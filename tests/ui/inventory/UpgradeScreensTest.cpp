/*
 * Covers the armoury's upgrade path: the comparison of statistics, refusals, buying a level with
 * cards and coins, the level-up screen and the locks in the weapon list. The ArmouryPanels tests
 * open the weapons state of an offline menu and work on its live panels and the player's profile,
 * so balances, amounts and levels are set first. Plain tests call the static formatting helpers
 * directly or build a small widget from content written in the test.
 */
#include "app/App.h"
#include "core/AppStateManager.h"
#include "data/ContentKey.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Label.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "support/OfflineMenu.h"
#include "ui/inventory/CollectibleLevelUpScreen.h"
#include "ui/inventory/EquipInfoPanel.h"
#include "ui/inventory/StatsPanel.h"
#include "ui/inventory/UpgradeFlow.h"
#include "ui/inventory/WeaponList.h"
#include "ui/inventory/WeaponPartsPanel.h"
#include "ui/inventory/WeaponUpgradeScreen.h"

using namespace Engine;

namespace {

class ArmouryPanels : public OfflineMenu {
protected:
    void SetUp() override {
        OfflineMenu::SetUp();
        App::GetAppStateManager()->GoToState(Constants::AppState::Weapons);
        // The state's screen is not there at once, so frames are stepped until its panel can be
        // found.
        ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Scenes::FindComponent<StatsPanel>()); }));
    }

    template <class Item> static std::shared_ptr<Item> Get(const char* key) {
        return App::PrivateUser()->Inventory().GetItem<Item>(ContentKey::IdOf(key));
    }
    // Looks the label up anew at each call; row is the name of a statistic's object, such as
    // "Damage".
    static Label& DeltaOf(const char* row) {
        return *Scenes::FindComponent<StatsPanel>()
                    ->GetObject()
                    .Find(std::string(row) + "/Change/Text")
                    ->GetComponent<Label>();
    }
};

} // namespace

TEST(UpgradeStatsItem, WritesAPlusOnlyBeforeAGain) {
    // The sign is chosen after rounding: 0.0004 becomes a plain "0" without a plus, and 33.28f -
    // 32, which is not exactly 1.28 as a float, still reads "+1.28".
    const std::pair<float, const char*> cases[] = {
        {1.3f, "+1.3"}, {-0.2f, "-0.2"}, {0, "0"}, {33.28f - 32, "+1.28"}, {0.0004f, "0"}};
    for (const auto& [delta, text] : cases) EXPECT_EQ(UpgradeStatsItem::DeltaText(delta), text) << delta;
}

TEST_F(ArmouryPanels, ARefusedUpgradeWithCoinsEnoughIsAnErrorNotAnOfferOfCoins) {
    const auto carbine = Get<WeaponDataItem>("weapon/carbine");
    const auto& level = *carbine->GetNextUpgrade();
    // Exactly the price, so coins cannot be the reason for the refusal.
    App::PrivateUser()->SetTotalCurrency(level.buyInfo.SoftCurrency().Value(), 0);
    UpgradeFlow::ShowRefusal(level);
    EXPECT_TRUE(PopupManager::Instance()->Top().As<ErrorPopup>());
    // Closes the error, so that the next look at the top popup does not find this one.
    PopupManager::Instance()->Back();

    App::PrivateUser()->SetTotalCurrency(level.buyInfo.SoftCurrency().Value() - 1, 0);
    UpgradeFlow::ShowRefusal(level);
    EXPECT_FALSE(PopupManager::Instance()->Top().As<ErrorPopup>()) << "one coin short is the shop's business";
}

TEST_F(ArmouryPanels, WithNoEquippedWeaponOfItsCategoryAWeaponIsShownWithoutComparison) {
    const Ref<StatsPanel> stats = Scenes::FindComponent<StatsPanel>();
    const Ref<EquipInfoPanel> info = Scenes::FindComponent<EquipInfoPanel>();
    const auto shotgun = Get<WeaponDataItem>("weapon/pump-shotgun");
    stats->Setup(shotgun);
    info->Setup(shotgun);
    stats->EnableCompare();
    info->EnableCompare();
    EXPECT_TRUE(stats->GetObject().Find("Damage/Value")->ActiveSelf()) << "the plain view, with its values";
    EXPECT_TRUE(TakeFaults().empty());

    // A power-up has no partner either.
    info->Setup(Get<ConsumableDataItem>("consumable/grenade"));
    info->EnableCompare();
    EXPECT_TRUE(TakeFaults().empty());
}

TEST_F(ArmouryPanels, TheChangeTakesBackItsOwnColourAfterAComparison) {
    const Ref<StatsPanel> stats = Scenes::FindComponent<StatsPanel>();
    // Read before any comparison has coloured the label.
    const Color authored = DeltaOf("Damage").GetColor();
    const auto rival = Get<WeaponDataItem>("weapon/smg");
    // Against itself the weapon would show no change, and so no colour to take back.
    ASSERT_NE(App::PrivateUser()->Inventory().EquippedWeapons().front(), rival);
    stats->Setup(rival);
    stats->EnableCompare();
    EXPECT_NE(DeltaOf("Damage").GetColor(), authored) << "better or worse than the equipped carbine";
    stats->DisableCompare();
    EXPECT_EQ(DeltaOf("Damage").GetColor(), authored);
}

TEST_F(ArmouryPanels, ASecondPressWhileAPartsOrderIsOnItsWayBuysNothing) {
    const auto carbine = Get<WeaponDataItem>("weapon/carbine");
    const int level = carbine->GetCurrentLevel();
    const auto next = carbine->GetNextUpgrade();
    const int cards = next->buyInfo.ItemCurrency().Value();
    // Cards and coins for three levels, so that it is the pending order and not a shortage that
    // stops the second press.
    carbine->SetAmount(3 * cards);
    App::PrivateUser()->SetTotalCurrency(3 * next->buyInfo.SoftCurrency().Value(), 0);

    const Ref<WeaponPartsPanel> panel = Spawn<WeaponPartsPanel>();
    panel->BuyLevel(next);
    panel->BuyLevel(next);
    ASSERT_TRUE(StepUntil([&] { return !panel->Buying(); }));
    EXPECT_EQ(carbine->GetCurrentLevel(), level + 1);
    // Three levels' cards less one level's; a second purchase would leave just one level's.
    EXPECT_EQ(carbine->Amount(), 2 * cards) << "the cards of one level, once";
}

// Under the statistics nothing on the model glows; the parts' tab lights the picked one.
TEST_F(ArmouryPanels, ThePickedPartGlowsOnlyWhileThePartsAreOnShow) {
    // A glowing model part has a second material of its own, whose "_Offset" is below 1; at 1 it
    // is dark.
    const auto glows = [] {
        bool any = false;
        for (const Ref<Renderer> renderer : Scenes::FindComponents<Renderer>())
            if (const auto materials = renderer->OwnMaterials(); materials.size() >= 2 && materials[1])
                any = any || materials[1]->GetFloat("_Offset") < 1;
        return any;
    };
    const Ref<WeaponPartsPanel> panel = Scenes::FindComponents<WeaponPartsPanel>(Inactive::Include).at(0);
    // The parts' panel starts out active and hides itself within the first frames, so the test
    // waits for that before it looks for a glow.
    ASSERT_TRUE(StepUntil([&] { return !panel->GetObject().ActiveSelf(); }));
    EXPECT_FALSE(glows());
    panel->GetObject().SetActive(true);
    StepFrames();
    EXPECT_TRUE(glows());
    panel->GetObject().SetActive(false);
    StepFrames();
    EXPECT_FALSE(glows());
}

TEST(WeaponPartsPanel, TheHighlightFollowsTheRowsPlace) {
    // Rows past the last part, here 5 and 7, give 1, the offset that the glow test above counts as
    // dark.
    const std::pair<int, float> cases[] = {{0, 0}, {1, 0.55f}, {4, 0.138f}, {5, 1}, {7, 1}};
    for (const auto& [row, offset] : cases) EXPECT_FLOAT_EQ(WeaponPartsPanel::GlowOffset(row), offset) << row;
}

TEST(CollectibleLevelUpScreen, ListsTheFieldsThatChangedInTheirOrder) {
    WeaponParams before, after;
    before.damage = 30;
    after.damage = 31.5f;
    // Equal but not zero: a field is listed because it changed, not because it holds a value.
    before.clipSize = after.clipSize = 30;
    after.reloadTime = -0.1f;
    // Compares the two structures field by field through their type's description, so the result
    // follows the order of the fields and not the size of the changes.
    const auto changed = CollectibleLevelUpScreen::Changes(TypeOf<WeaponParams>(), &before, &after);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].name, "damage");
    EXPECT_FLOAT_EQ(changed[0].after - changed[0].before, 1.5f);
    EXPECT_EQ(changed[1].name, "reloadTime");
}

TEST(CollectibleLevelUpScreen, RoundsAGainToHundredthsHalfToEven) {
    // 0.125 and 0.375 are exact in binary and so are true ties: 12.5 hundredths go to the even 12
    // and 37.5 to the even 38. Rounding half up would give 0.13 for the first.
    const std::pair<float, float> cases[] = {{0.125f, 0.12f}, {0.375f, 0.38f}, {5, 5}};
    for (const auto& [gain, shown] : cases)
        EXPECT_FLOAT_EQ(CollectibleStatsElement::RoundedIncrement(gain), shown) << gain;
}

TEST_F(ArmouryPanels, ALevelUpCountsItsChangesAndATapSkipsToTheEnd) {
    const Ref<SceneObject> shown = Instantiate(Resources::Load<SceneObject>("menu/inventory/level-up"));
    const Ref<CollectibleLevelUpScreen> screen = shown->GetComponent<CollectibleLevelUpScreen>();
    ConsumableParams before, after;
    before.damage = 100;
    after.damage = 104;
    // Damage and health differ and the other fields do not, which makes the two rows expected
    // below.
    after.hp = 2;
    screen->Present(Get<ConsumableDataItem>("consumable/grenade"), before, after);
    StepFrames();
    EXPECT_EQ(shown->Find("Values")->Children().size(), 2u);
    // Skipping does not finish within the call, so the test waits for the tap hint, which shows at
    // the end.
    screen->SkipAnimation();
    ASSERT_TRUE(StepUntil([&] { return shown->Find("Tap")->ActiveSelf(); }, 5));
    // Each row names its statistic as players read it, and ends at the new value with its gain beside it, in colour.
    const auto row = shown->Find("Values")->Children().front();
    EXPECT_EQ(row->Find("Title")->GetComponent<Label>()->PlainText(), "HEALTH");
    EXPECT_EQ(row->Find("Value")->GetComponent<Label>()->PlainText(), "2");
    const Ref<SceneObject> gain = row->Find("Gain");
    ASSERT_TRUE(gain);
    EXPECT_TRUE(gain->ActiveSelf());
    EXPECT_EQ(gain->GetComponent<Label>()->PlainText(), "+2.0");
    EXPECT_TRUE(TakeFaults().empty());
}

// The one-line form writes its gain's colour as the rich-text colours are written everywhere: channels truncated.
TEST(CollectibleStatsElement, TheOneLineFormColoursItsGainWithTruncatedChannels) {
    UseContent({{"stat.yaml", R"(
name: Stat
CollectibleStatsElement: {title: ./Title, value: ./Value, incrementColor: [0.5, 1, 0.25]}
children:
  - {name: Title, Label: {}}
  - {name: Value, Label: {}}
)"}});
    const Ref<SceneObject> shown = Instantiate(Resources::Load<SceneObject>("stat"));
    const Ref<CollectibleStatsElement> row = shown->GetComponent<CollectibleStatsElement>();
    // The colour's channels are 0.5 * 255 = 127.5, cut to 7F, 1 * 255 as FF, and 0.25 * 255 =
    // 63.75, cut to 3F; rounding would give 80 and 40. A gain of 0.004 rounds to nothing and a
    // loss is no gain, so both leave the bare value.
    const struct {
        float gain;
        const char* text;
    } cases[] = {{0.125f, "10 <color=#7FFF3F>+0.12</color>"}, {0.004f, "10"}, {-1, "10"}};
    for (const auto& [gain, text] : cases) {
        row->Set("Damage", 10, gain);
        EXPECT_EQ(shown->Find("Value")->GetComponent<Label>()->Text(), text) << gain;
    }
}

TEST_F(ArmouryPanels, ALevelUpGoesWithTheStateThatTheBackButtonLeaves) {
    const Ref<SceneObject> shown = Instantiate(Resources::Load<SceneObject>("menu/inventory/level-up"));
    const Ref<CollectibleLevelUpScreen> screen = shown->GetComponent<CollectibleLevelUpScreen>();
    ConsumableParams before, after;
    after.hp = 2;
    screen->Present(Get<ConsumableDataItem>("consumable/grenade"), before, after);
    StepFrames();
    ASSERT_TRUE(shown->ActiveSelf());
    // Changes the state directly, without a tap on the level-up: the screen has to hide itself
    // when the state under it goes.
    App::GetAppStateManager()->GoToState(Constants::AppState::Characters);
    ASSERT_TRUE(StepUntil([&] { return !shown->ActiveSelf(); }, 2));
    EXPECT_TRUE(TakeFaults().empty());
}

TEST_F(ArmouryPanels, AWeaponOfAHigherTierIsLockedUntilTheLevelThatUnlocksIt) {
    const Ref<SceneObject> cell = Instantiate(Resources::Load<SceneObject>("widgets/weapon-list-item"));
    const Ref<WeaponListItem> item = cell->GetComponent<WeaponListItem>();
    std::shared_ptr<WeaponDataItem> later;
    // Searches the inventory for a weapon that is neither owned nor of the lowest tier, so the
    // test does not depend on a certain weapon.
    for (const auto& weapon : App::PrivateUser()->Inventory().GetAllWeapons())
        if (!weapon->Owned() && weapon->InitialTier() > 0) later = weapon;
    ASSERT_TRUE(later);
    item->Setup(later, WeaponListItem::CellType::Weapon);
    // Without this the lock would have nothing to wait for and the checks below would prove
    // nothing.
    ASSERT_GT(item->RequiredLevel(), App::PrivateUser()->Level());
    EXPECT_TRUE(item->Locked());
    EXPECT_TRUE(cell->Find("Weapon/Locked")->ActiveSelf());
    EXPECT_FALSE(cell->Find("Weapon/NotFound")->ActiveSelf());

    App::PrivateUser()->SetLevel(item->RequiredLevel());
    // Set up again for the new level. The weapon is still not owned, so the cell goes from locked
    // to not found.
    item->Setup(later, WeaponListItem::CellType::Weapon);
    EXPECT_FALSE(item->Locked());
    EXPECT_TRUE(cell->Find("Weapon/NotFound")->ActiveSelf());
}

// The heroes' page updates its rows before it first shows them, and a comparison may come first.
TEST(WeaponStat, AGainKeepsItsAuthoredColourThoughTheRowWasUpdatedBeforeItShowed) {
    UseContent({{"stat.yaml", R"(
name: Stat
WeaponStat: {content: ., upArrow: ./Up, downArrow: ./Down, downCompareArrow: ./CompareDown, currentLabel: ./Value,
             deltaLabel: ./Change, attributeSlider: ./Now, attributeDeltaSlider: ./Next, deltaGlow: ./Glow}
children:
  - {name: Up, active: false}
  - {name: Down, active: false}
  - {name: CompareDown, active: false}
  - {name: Value, Label: {}}
  - {name: Change, active: false, Label: {color: green}}
  - {name: Now, Slider: {}}
  - {name: Next, Slider: {}}
  - {name: Glow, active: false, Image: {}}
)"}});
    const Ref<SceneObject> page = SceneObject::Create("Page");
    // Under an inactive page the row is created and updated without having been shown.
    page->SetActive(false);
    const Ref<SceneObject> row = Instantiate(Resources::Load<SceneObject>("stat"), Placement{.parent = page});
    const Ref<Label> change = row->Find("Change")->GetComponent<Label>();
    const Color authored = change->GetColor();
    const Ref<WeaponStat> stat = row->GetComponent<WeaponStat>();
    stat->UpdateSliders(0, 10, 5, 6, 7, true); // worse than the equipped weapon
    // The comparison has recoloured the label while the page is hidden. A row that noted its
    // authored colour only on being shown could note this one instead.
    ASSERT_NE(change->GetColor(), authored);
    stat->UpdateSliders(0, 10, 5, 6, 0, false);
    EXPECT_EQ(change->GetColor(), authored);
    // Now the row shows for the first time, and the colour has to survive that and one more
    // update.
    page->SetActive(true);
    stat->UpdateSliders(0, 10, 5, 6, 0, false);
    EXPECT_EQ(change->GetColor(), authored);
}
