/*
 * Builds loadout and item cards from their widgets in an offline menu and reads back what their
 * scene objects show. The tests change the signed-in profile first and then make a card, since
 * Setup is what ties a card to a loadout index. One group covers owned, incomplete and purchasable
 * loadouts, and the other checks that localized names fit their labels.
 */
#include "base/Text.h"
#include "core/localization/LocalizationManager.h"
#include "data/GameCatalog.h"
#include "data/LeagueData.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Label.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "support/OfflineMenu.h"
#include "ui/loadout/LoadoutMenuItem.h"

using namespace Engine;
using enum User::LoadoutSlots;

class LoadoutCard : public OfflineMenu {
protected:
    static Ref<LoadoutMenuItem> MakeCard(int index) {
        const auto card =
            Instantiate(Resources::Load<SceneObject>("widgets/loadout-card"))->GetComponent<LoadoutMenuItem>();
        card->Setup(index, Character, false);
        return card;
    }
    // Asks for activity in the hierarchy, so an object under a hidden parent counts as not shown.
    // The path must exist, because the result of Find is dereferenced directly.
    static bool Shows(Ref<LoadoutMenuItem> card, std::string_view path) {
        return card->GetObject().Find(path)->ActiveInHierarchy();
    }
    static User::Loadouts& Owned() { return App::PrivateUser()->GetLoadouts(); }
};

TEST_F(LoadoutCard, WarnsOfAMissingPrimaryWeapon) {
    // The untouched first loadout is the baseline: without it, a warning that is always on would
    // pass the checks below.
    EXPECT_FALSE(Shows(MakeCard(0), "Loadout/Synergy/Incomplete"));
    Owned().front()->SetItemOnSlot(nullptr, PrimaryWeapon);
    const auto card = MakeCard(0);
    EXPECT_TRUE(Shows(card, "Loadout/Synergy/Incomplete"));
    EXPECT_TRUE(Shows(card, "Loadout/Primary/Empty"));
    EXPECT_FALSE(Shows(card, "Loadout/WeaponTitle"));
}

TEST_F(LoadoutCard, BuysTheNextLoadout) {
    // With a single loadout left, index 1 is the next one to buy.
    Owned().resize(1);
    App::PrivateUser()->SetTotalCurrency(0, 10000);
    const auto card = MakeCard(1);
    // Starts at -1, which is no loadout's index, so the wait below ends when the event reports
    // loadout 1.
    int bought = -1;
    card->EventLoadoutPurchased.Add([&](int index) { bought = index; });
    card->BuyNewLoadout();
    if (const auto question = PopupManager::Instance()->Top().As<ConfirmationPopup>()) question->Confirm();
    EXPECT_TRUE(StepUntil([&] { return bought == 1; }));
    EXPECT_EQ(Owned().size(), 2u);
}

TEST_F(LoadoutCard, WithoutAPackShowsNoPriceAndSellsNothing) {
    // Beyond the packs of the catalogue, and the first loadout, which is never sold.
    Owned().clear();
    // The list is emptied first so that index 0 is not owned either and its card has no loadout to
    // show.
    for (const int index : {99, 0}) {
        const auto card = MakeCard(index);
        EXPECT_EQ(card->GetObject().Find("Offer/Buy/Price")->GetComponent<Label>()->Text(), "") << index;
        card->BuyNewLoadout();
        EXPECT_FALSE(PopupManager::Instance()->HasPopup()) << index;
    }
}

TEST_F(LoadoutCard, ALockedItemCardNamesEveryLeagueInFull) {
    const Ref<SceneObject> card = Instantiate(Resources::Load<SceneObject>("widgets/item-card"));
    const Ref<Label> league = card->Find("Locked/League")->GetComponent<Label>();
    StepFrames();
    const auto& leagues = GameCatalog::Get().Leagues();
    // An empty league list would let the loop pass without checking a single title.
    ASSERT_FALSE(leagues.empty());
    for (const Ref<LeagueData>& each : leagues) {
        league->SetText(Text::ToUpper(each->Title()));
        EXPECT_FALSE(league->IsCutShort()) << league->Text();
    }
    // The counter-check: a title that cannot fit must be reported as cut short, or the results
    // above would prove nothing.
    league->SetText("A LEAGUE FAR TOO LONG FOR ANY CARD");
    EXPECT_TRUE(league->IsCutShort());
}

// A loadout heads its weapon column with the primary weapon's name, and an item's card names it under its picture:
// the longest names, in either language, fit.
TEST_F(LoadoutCard, EveryWeaponIsNamedInFullInEveryLanguage) {
    const std::vector<Ref<Label>> titles = {
        MakeCard(0)->GetObject().Find("Loadout/WeaponTitle/Text")->GetComponent<Label>(),
        Instantiate(Resources::Load<SceneObject>("widgets/item-card"))->Find("Name/Text")->GetComponent<Label>()};
    StepFrames();
    for (const char* language : {"en", "pt"}) {
        Vexlo::Modules::LocalizationManager::SetPreferredLanguage(language);
        for (const auto& weapon : App::PrivateUser()->Inventory().GetAllWeapons())
            for (const Ref<Label>& title : titles) {
                // The title is read again for each language after the switch, and in capitals,
                // which usually take more room than small letters.
                title->SetText(Text::ToUpper(weapon->Data()->Title()));
                EXPECT_FALSE(title->IsCutShort())
                    << language << ": " << title->Text() << " on " << title->GetObject().Path();
            }
    }
    // The language is set through a static call, not on this fixture, so it is put back for
    // whatever runs next. The loop uses EXPECT, which does not leave the test, so a title that is
    // too long still lets this line run.
    Vexlo::Modules::LocalizationManager::SetPreferredLanguage("en");
}
