/*
 * Builds store rows, popups and screens in the offline menu and checks what they show and what
 * they do to the player's balance, inventory and analytics. The helpers fetch packs by key,
 * instantiate row prefabs, wrap packs in offers and answer the question popup. A test usually sets
 * the player's state first, calls Setup, Open or Click, steps frames where the result comes later,
 * and then reads child objects by path. The player, the catalogue, the preferences and the
 * analytics state are reached through global accessors, so a test that depends on a value sets it
 * first.
 */
#include "app/App.h"
#include "base/ScopeExit.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "data/ContentKey.h"
#include "data/GameCatalog.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/OfferItem.h"
#include "data/user/AdsInfo.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Preferences.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "platform/PluginCalls.h"
#include "platform/plugins/AnalyticsStandIns.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsState.h"
#include "services/analytics/InventoryEvents.h"
#include "store/CurrencyPopup.h"
#include "store/FreeGemsHomeButton.h"
#include "store/OfferManager.h"
#include "store/SubscriptionPopUp.h"
#include "store/offers/OfferRows.h"
#include "store/ui/PackListItem.h"
#include "store/ui/PartListItem.h"
#include "store/ui/StoreItemButton.h"
#include "store/ui/WeaponSkinsScreen.h"
#include "support/OfflineMenu.h"
#include "ui/loadout/WeaponSkinListItem.h"

using namespace Engine;
using PackCategory = StorePackData::PackCategory;

namespace {

Ref<StorePackData> Pack(const char* key) {
    return GameCatalog::Get().PacksDictionary().ValueOr(ContentKey::IdOf(key));
}

// Asks for activity in the whole hierarchy, so a child that is itself active still counts as
// hidden under an inactive parent. The path must exist, since the found object is used without a
// check.
bool Shows(const Component& row, std::string_view path) {
    return row.GetObject().Find(path)->ActiveInHierarchy();
}

// The name is relative to menu/store/, and the prefab's root object must carry the Row component,
// since it is looked up there and not in the children.
template <class Row> Ref<Row> MakeRow(const char* name) {
    return Instantiate(Resources::Load<SceneObject>(std::string("menu/store/") + name))->GetComponent<Row>();
}

// The offer takes the pack's own price, but a fresh id and its own copy of the reward, so two
// offers made from one pack stay distinct.
std::shared_ptr<OfferItem> MakeOffer(OfferItem::OfferType type, const char* pack) {
    const Ref<StorePackData> data = Pack(pack);
    return std::make_shared<OfferItem>(type, UniqueId::Generate(), data, data->BuyInfo(),
                                       std::make_shared<Reward>(data->Info().reward));
}

// Does nothing when the top popup is not a question. A question that never opened therefore shows
// up only in the expectations that follow the call.
void ConfirmTopPopup() {
    if (const auto question = PopupManager::Instance()->Top().As<ConfirmationPopup>()) question->Confirm();
}

} // namespace

class StoreScreens : public OfflineMenu {};

TEST_F(StoreScreens, ProposesTheSmallestPackThatCoversTheShortfall) {
    // A null minimum means that no minimum pack is expected, only a best one.
    struct Case {
        PackCategory category;
        int missing;
        const char *minimum, *best;
    };
    // With 450 gems missing the bag is the minimum and the case the best; with 80 the pouch is
    // enough and the bag becomes the best. For 7000 there is no minimum, yet the vault is still
    // proposed.
    for (const auto& [category, missing, minimum, best] : {
             Case{PackCategory::Hard, 450, "pack/gems-bag", "pack/gems-case"},
             Case{PackCategory::Hard, 80, "pack/gems-pouch", "pack/gems-bag"},
             Case{PackCategory::Hard, 7000, nullptr, "pack/gems-vault"},
             Case{PackCategory::Soft, 100, "pack/coins-purse", "pack/coins-hoard"},
         }) {
        const CurrencyPopup::Proposal proposal = CurrencyPopup::Propose(category, missing);
        EXPECT_EQ(proposal.minimum, minimum ? Pack(minimum) : nullptr) << missing;
        EXPECT_EQ(proposal.best, Pack(best)) << missing;
    }
}

TEST_F(StoreScreens, WithoutPacksForMoneyTheCurrencyPopupHidesItsRows) {
    const Ref<CurrencyPopup> popup = PopupManager::Instance()->ShowScreen<CurrencyPopup>();
    popup->Setup(PackCategory::Hard, 450);
    // Seeing the row first proves that the second Setup hides it, and that it was not simply
    // hidden from the start.
    EXPECT_TRUE(Shows(*popup, "Window/Body/Packs/Minimum"));
    popup->Setup(PackCategory::Chest, 450); // no chest is sold for money
    for (const char* row : {"Minimum", "Best", "Bad"})
        EXPECT_FALSE(Shows(*popup, std::string("Window/Body/Packs/") + row)) << row;
}

TEST_F(StoreScreens, AChestPackThatCannotBeBoughtAfterAllLeavesNoPurchaseContext) {
    // Coins come first and gems second, so the player can afford the crate when the row is clicked
    // and the question opens.
    App::PrivateUser()->SetTotalCurrency(0, 1000);
    const auto row = MakeRow<PackListItem>("pack-row");
    row->Setup(Pack("pack/chest-mythic"), false);
    row->Click();
    App::PrivateUser()->SetTotalCurrency(0, 10); // spent elsewhere while the question was open
    ConfirmTopPopup();
    StepFrames(2);
    // Empty kinds mean that the failed purchase left nothing behind that a later currency event
    // would report as its cause.
    EXPECT_EQ(Analytics::GetState().currencyVariation.kind, "");
    EXPECT_EQ(Analytics::GetState().currencyItemVariation.kind, "");
    EXPECT_EQ(App::PrivateUser()->HardCurrency(), 10);
}

TEST_F(StoreScreens, AChestPackShowsItsCrateAndARowReusedForGemsShowsTheIconAgain) {
    const auto row = MakeRow<PackListItem>("pack-row");
    const Ref<SceneObject> slot = row->GetObject().Find("Crate");
    row->Setup(Pack("pack/chest-elite"), false);
    EXPECT_EQ(slot->ChildCount(), 1);
    EXPECT_FALSE(Shows(*row, "Picture"));
    // The same row object is set up again, so Setup has to undo the crate of the previous pack as
    // well as show the new picture.
    row->Setup(Pack("pack/gems-bag"), false);
    StepFrames();
    EXPECT_EQ(slot->ChildCount(), 0);
    EXPECT_TRUE(Shows(*row, "Picture"));
}

TEST_F(StoreScreens, AnOfferOfAChestShowsItsCrateInsideThePicturesBox) {
    const auto row = MakeRow<PackOneTimeOfferItem>("one-time-offer-row");
    // The starter pack must be one that displays as a chest with gems, because the path read below
    // belongs to that layout only.
    const auto offer = MakeOffer(OfferItem::OfferType::OneTime, "pack/offer-starter");
    row->Setup(offer);
    ASSERT_EQ(offer->GetOfferDisplayType(), OfferItem::OfferDisplayType::ChestAndHard);
    const Ref<SceneObject> picture = row->GetObject().Find("ChestAndHard/Picture");
    ASSERT_EQ(picture->ChildCount(), 1) << "the crate, not the chest's icon";
    StepFrames();
    const Rect box = LayoutRect::Of(*picture).ScreenBounds();
    const Rect crate = LayoutRect::Of(*picture->Child(0)).ScreenBounds();
    // The crate has to lie within the box on both axes; touching the edge is allowed.
    EXPECT_GE(crate.x, box.x);
    EXPECT_LE(crate.Max().x, box.Max().x);
    EXPECT_GE(crate.y, box.y);
    EXPECT_LE(crate.Max().y, box.Max().y);
    // Setting up the same offer twice must not stack a second crate on the first.
    row->Setup(offer);
    StepFrames();
    EXPECT_EQ(picture->ChildCount(), 1) << "showing it again replaces the crate";
}

TEST_F(StoreScreens, AnOfferOfCoinsShowsSoldOutOnceBought) {
    const auto row = MakeRow<PackOneTimeOfferItem>("one-time-offer-row");
    // The daily gift: free.
    const Ref<StorePackData> gift = Pack("pack/offer-gift");
    // Works on a copy of the price, so marking it free leaves the catalogue's pack as it was for
    // other tests.
    Purchasing::BuyableInfo free = gift->BuyInfo();
    free.isFree = true;
    const auto offer = std::make_shared<OfferItem>(OfferItem::OfferType::OneTime, UniqueId::Generate(), gift, free,
                                                   std::make_shared<Reward>(gift->Info().reward));
    row->Setup(offer);
    ASSERT_EQ(offer->GetOfferDisplayType(), OfferItem::OfferDisplayType::Soft);
    EXPECT_FALSE(Shows(*row, "SoldOut"));
    row->Click();
    ConfirmTopPopup();
    // The claim completes some frames after the click, so the row is only checked once the offer
    // says it is claimed.
    EXPECT_TRUE(StepUntil([&] { return offer->claimed; }));
    EXPECT_TRUE(Shows(*row, "SoldOut"));
    // The gift was free: it was claimed, not sold.
    EXPECT_EQ(row->GetObject().Find("SoldOut/Text")->GetComponent<Label>()->Text(), "Claimed");
    // The background of a free offer has to go too, or the row would look free and claimed at
    // once.
    EXPECT_FALSE(Shows(*row, "FreeBack"));
}

TEST_F(StoreScreens, TheMainOfferHidesTheProgressOfAnItemThatCannotGrow) {
    const auto row = MakeRow<PackSpecialOfferItem>("main-offer");
    const auto smg = App::PrivateUser()->Inventory().GetItem<WeaponDataItem>(ContentKey::IdOf("weapon/smg"));
    // Owned and still able to grow, the weapon shows its progress; this is the contrast for the
    // second half.
    smg->SetOwned(true);
    row->Setup(MakeOffer(OfferItem::OfferType::Primary, "pack/offer-smg"));
    EXPECT_TRUE(Shows(*row, "Progress"));

    smg->Update({{WeaponDataItem::Part::master, 1000}}); // past the last level
    ASSERT_FALSE(smg->CanUpgrade());
    // The row is set up again with a new offer of the same pack, so the weapon's level is the only
    // thing that differs from the first check.
    row->Setup(MakeOffer(OfferItem::OfferType::Primary, "pack/offer-smg"));
    EXPECT_FALSE(Shows(*row, "Progress"));
}

TEST_F(StoreScreens, TheSkinsScreenShowsEachWeaponsOwnModel) {
    const auto& inventory = App::PrivateUser()->Inventory();
    const Ref<WeaponSkinsScreen> screen = Scenes::FindComponent<WeaponSkinsScreen>();
    // These references are kept past each visit because a reference tests false once its object is
    // destroyed, which the end of the test relies on.
    std::vector<Ref<SceneObject>> previews;
    for (const char* weapon : {"weapon/carbine", "weapon/pistol"}) {
        WeaponSkinsScreen::Open(inventory.GetItem<WeaponDataItem>(ContentKey::IdOf(weapon)));
        ASSERT_TRUE(
            StepUntil([] { return App::GetAppStateManager()->CurrentState() == Constants::AppState::WeaponSkins; }));
        StepFrames(2);
        const auto shown = screen->GetObject().Find("SkinStage/Turntable/Pivot")->Children();
        ASSERT_EQ(shown.size(), 1u) << weapon;
        previews.push_back(shown.front());
        // Each visit starts from Home, so that waiting for the WeaponSkins state really waits for
        // the new opening and is not satisfied by the previous one.
        App::GetAppStateManager()->GoToState(Constants::AppState::Home);
        ASSERT_TRUE(WaitForHome());
    }
    // Both standard looks have the empty id; the carbine's model must not stay for the pistol.
    EXPECT_FALSE(previews[0]);
    // The last model survives the return to Home, so it was opening the pistol, not leaving the
    // screen, that destroyed the carbine's model.
    EXPECT_TRUE(previews[1]);
}

TEST_F(StoreScreens, ASkinThatNoPackSellsHasNoBuyButton) {
    const auto carbine = App::PrivateUser()->Inventory().GetItem<WeaponDataItem>(ContentKey::IdOf("weapon/carbine"));
    const Ref<WeaponSkinsScreen> screen = Scenes::FindComponent<WeaponSkinsScreen>();
    const auto buy = screen->GetObject().Find("Content/Stage/Actions/Buy");
    WeaponSkinsScreen::Open(carbine);
    ASSERT_TRUE(
        StepUntil([] { return App::GetAppStateManager()->CurrentState() == Constants::AppState::WeaponSkins; }));
    // Looks the second row up afresh on each use instead of keeping a reference, so the test does
    // not depend on the list keeping its row objects between selections.
    const auto tigerRow = [&] { return screen->GetObject().Find("Content/Looks/Viewport/Content")->Children().at(1); };
    tigerRow()->GetComponent<WeaponSkinListItem>()->ItemSelected();
    EXPECT_TRUE(buy->ActiveSelf());

    // Take the skin out of its pack, as a catalogue that forgot it would.
    const Ref<StorePackData> pack = Pack("pack/skin-carbine-tiger");
    const PackInfo original = pack->Info();
    // Puts the pack back however the test ends, since the catalogue is shared and later tests
    // would otherwise see a pack without its skin.
    const ScopeExit restore{[&] { pack->ReceiveData(original); }};
    PackInfo withoutSkin = original;
    withoutSkin.reward.skins.clear();
    pack->ReceiveData(withoutSkin);
    // The button is decided when a look is selected, so the same look is selected again after the
    // pack has changed.
    tigerRow()->GetComponent<WeaponSkinListItem>()->ItemSelected();
    EXPECT_FALSE(buy->ActiveSelf());
}

TEST_F(StoreScreens, APartRowLooksUpgradableOnlyWithCardsEnoughAndNotDuringTheTutorialUnlessItIsTheMuzzle) {
    const auto carbine = App::PrivateUser()->Inventory().GetItem<WeaponDataItem>(ContentKey::IdOf("weapon/carbine"));
    const auto row = MakeRow<PartListItem>("component-row");
    const auto cards = [&] { return row->GetObject().Find("Cards/Text")->GetComponent<Label>()->Text(); };
    // Stands for an ordinary part: one that is neither the muzzle, which the tutorial treats
    // differently, nor the master level.
    WeaponPartIdentifier other = WeaponPartIdentifier::unknown;
    for (const auto& [part, level] : carbine->CurrentLevels())
        if (part != WeaponPartIdentifier::muzzle && part != WeaponPartIdentifier::master) other = part;
    ASSERT_NE(other, WeaponPartIdentifier::unknown);
    for (const auto part : {other, WeaponPartIdentifier::muzzle}) {
        ASSERT_TRUE(carbine->CanUpgrade(part));
        const int needed = carbine->GetNextUpgrade(part)->buyInfo.ItemCurrency().Value();
        // One card short is the closest case that must still look blocked; the exact number
        // needed, set further down, must already look upgradable.
        carbine->SetAmount(needed - 1);
        row->Setup(carbine, part);
        EXPECT_EQ(cards(), ToText(needed - 1) + "/" + ToText(needed));
        EXPECT_FALSE(Shows(*row, "Arrow"));
        carbine->SetAmount(needed);
        row->Setup(carbine, part);
        EXPECT_TRUE(Shows(*row, "Arrow") && Shows(*row, "FrameUpgradable"));
    }
    // Puts the weapon upgrade step of the tutorial at state 0, which makes it the running step for
    // the two checks below.
    App::PrivateUser()->Tutorial().tutorialStepper.SetTutorialStepperStates(
        {{Constants::TutorialSteps::MenuUpgradeWeapon, 0}});
    row->Setup(carbine, other);
    EXPECT_FALSE(Shows(*row, "Arrow"));
    // The amount of cards and the tutorial state are unchanged from the check before; only the
    // part differs, and the muzzle keeps its arrow.
    row->Setup(carbine, WeaponPartIdentifier::muzzle);
    EXPECT_TRUE(Shows(*row, "Arrow"));
}

TEST(StoreItemButton, SetsOffTheLastThreeDigitsOnly) {
    // 1234567 becomes "1234 567" with a single gap, not one for every three digits, and 80 gets
    // none.
    for (const auto& [amount, text] : std::initializer_list<std::pair<int, const char*>>{
             {80, "80"}, {1500, "1 500"}, {12500, "12 500"}, {1234567, "1234 567"}})
        EXPECT_EQ(StoreItemButton::AmountText(amount), text);
}

TEST_F(StoreScreens, VipEndsHalfADayAfterTheLatestSubscriptionAndNeverEarlier) {
    const auto profile = App::PrivateUser();
    // The time is read once, so the dates below can be compared for exact equality.
    const DateTime now = App::UtcNow();
    profile->SetVipEndingDate(now.AddDays(10));
    const Ref<SubscriptionManager> manager = Scenes::FindComponent<SubscriptionManager>();
    // Five days from now is earlier than the ten already stored, so the update must change
    // nothing. The next one, at twenty days, wins and ends at twenty days and twelve hours.
    manager->IapSubscriptionUpdateEvent(now.AddDays(5));
    EXPECT_EQ(profile->VipEndingDate(), now.AddDays(10));
    manager->IapSubscriptionUpdateEvent(now.AddDays(20));
    EXPECT_EQ(profile->VipEndingDate(), now.AddDays(20).AddHours(12));
}

TEST_F(StoreScreens, TheVipPopupCountsItsShowingsAndOffersAFormerMemberTheWeek) {
    // The count is kept in the preferences, so it is removed to make this the first showing
    // whatever ran before.
    Preferences::Delete(SubscriptionPopUp::ShownTimesKey);
    SubscriptionPopUp::Open(SubscriptionPopUp::FromQueueChest);
    // The default of -5 can't be mistaken for a real count: reading 0 proves that the first
    // opening wrote the key.
    EXPECT_EQ(Preferences::GetInt(SubscriptionPopUp::ShownTimesKey, -5), 0);
    const Ref<SubscriptionPopUp> popup = PopupManager::Instance()->GetScreen<SubscriptionPopUp>();
    const auto headline = [&] {
        return popup->GetObject().Find("Window/Body/Headline")->GetComponent<Label>()->Text();
    };
    EXPECT_EQ(headline(), "Try VIP for a week");

    PopupManager::Instance()->Back();
    // An end date in the past, rather than none, is what makes the player a former member.
    App::PrivateUser()->SetVipEndingDate(App::UtcNow().AddDays(-1));
    SubscriptionPopUp::Open(SubscriptionPopUp::FromDailyChest);
    EXPECT_EQ(Preferences::GetInt(SubscriptionPopUp::ShownTimesKey, -5), 1);
    EXPECT_EQ(headline(), "A week of VIP");
    popup->ClickedSubscriptionPeriod(0); // the first period is for newcomers only
    EXPECT_EQ(headline(), "A week of VIP");
}

TEST_F(StoreScreens, CurrencyEventsSayWhatCausedThem) {
    // Searches the recorded calls from the newest back and matches the event's name at the start
    // of the argument list. An empty string means that no such event was logged.
    const auto lastEvent = [](const std::string& name) {
        const auto calls = CallsTo<Platform::AnalyticsStandIn>("LogEvent");
        for (auto call = calls.rbegin(); call != calls.rend(); ++call)
            if (call->starts_with("[\"" + name + "\"")) return *call;
        return std::string();
    };
    // Nothing has set a purchase context yet, so the event carries only the screen as its source.
    Analytics::SoftCurrencyVar(-50, 100);
    EXPECT_EQ(lastEvent("SoftCurrencyVar"),
              R"(["SoftCurrencyVar",{"BalanceAfter":"100","Delta":"-50","Source":"Home"},false])");
    // The context set here goes into the currency events that follow until it is cleared, so the
    // change of gems has to be logged between the two calls.
    Analytics::SetupCurrencyVar("StorePack", "pack/coins-stack");
    Analytics::HardCurrencyVar(-50, 0);
    Analytics::ClearCurrencyVar();
    EXPECT_NE(lastEvent("HardCurrencyVar").find(R"("Kind":"StorePack","ItemBought":"pack/coins-stack")"),
              std::string::npos);
    // Counts the events of every name, so an event logged under an unexpected name would be
    // noticed as well.
    const size_t cardEvents = CallsTo<Platform::AnalyticsStandIn>("LogEvent").size();
    Analytics::CardsCurrencyVar(UniqueId::Generate(), 3); // no such item
    EXPECT_EQ(CallsTo<Platform::AnalyticsStandIn>("LogEvent").size(), cardEvents);
}

TEST_F(StoreScreens, OneTimeTriggersFireOnlyWhenTheirThresholdIsCrossed) {
    using Trigger = StoreInfo::TriggerInfo;
    using Type = StoreInfo::TriggerType;
    const auto weapon = ContentKey::IdOf("weapon/revolver");
    // One trigger for each kind of progress, so each matcher below has one that concerns it and
    // two that it must pass over.
    const std::vector<StoreInfo::OneTimeTriggerInfo> triggers = {
        {.packId = UniqueId::Generate(),
         .timeout = 60,
         .triggerStart = Trigger{.type = Type::TotalBattleCount, .totalBattleCount = 10}},
        {.packId = UniqueId::Generate(),
         .timeout = 60,
         .triggerStart = Trigger{.type = Type::NewLeagueReached, .league = 3}},
        {.packId = UniqueId::Generate(),
         .timeout = 60,
         .triggerEnd = Trigger{.type = Type::NewWeaponReceived, .weaponId = weapon}},
    };
    struct Case {
        int current, previous;
        bool fires;
    };
    // The battle threshold is 10. Going from 9 to 10 or jumping from 8 to 10 reaches it, while 10
    // to 11 starts where it was already reached.
    for (const auto& [current, previous, fires] : {Case{10, 9, true}, Case{11, 10, false}, Case{10, 8, true}})
        EXPECT_EQ(OfferManager::MatchesMakeOffer(triggers, current, previous), fires) << previous << "->" << current;
    // Trophies from league 2 to league 4 pass league 3; within league 3 they pass nothing.
    for (const auto& [current, previous, fires] : {Case{1000, 300, true}, Case{650, 600, false}, Case{300, 100, false}})
        EXPECT_EQ(OfferManager::TrophiesMakeOffer(triggers, current, previous), fires) << previous << "->" << current;

    // A weapon that only ends a trigger makes no offer.
    const auto revolver = App::PrivateUser()->Inventory().GetItem<WeaponDataItem>(weapon);
    revolver->SetOwned(true);
    EXPECT_FALSE(OfferManager::ItemMakesOffer(triggers, *revolver, 1));
    auto started = triggers;
    // With start and end exchanged in the copy, the same weapon now begins the trigger, so the
    // refusal above came from its role and not from the weapon.
    std::swap(started[2].triggerStart, started[2].triggerEnd);
    EXPECT_TRUE(OfferManager::ItemMakesOffer(started, *revolver, 1));
}

TEST_F(StoreScreens, FreeGemsPayWithinTheDailyLimitAndNotDuringTheWait) {
    const auto profile = App::PrivateUser();
    const Ref<FreeGemsHomeButton> button = Scenes::FindComponent<FreeGemsHomeButton>();
    ASSERT_TRUE(button);
    profile->Ads() = AdsInfo{.counter = 99, .lastTimeGems = App::UtcNow().AddDays(-1)}; // yesterday's count
    const int gems = profile->HardCurrency();
    button->ApplyReward();
    EXPECT_EQ(profile->HardCurrency(), gems + 3);
    // Yesterday's 99 is dropped before counting: the counter becomes 1, not 100, and the 3 gems
    // are paid.
    EXPECT_EQ(profile->Ads().counter, 1);
    button->ApplyReward(); // too soon after the last
    EXPECT_EQ(profile->HardCurrency(), gems + 3);
}
