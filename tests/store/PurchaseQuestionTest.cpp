#include "core/localization/LocalizationKey.h"
#include "data/GameCatalog.h"
#include "data/items/ChestData.h"
#include "data/store/BuyableInfo.h"
#include "data/store/StorePackData.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Label.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "store/ui/StoreScreens.h"
#include "support/OfflineMenu.h"

#include <gmock/gmock.h>

using namespace Engine;

class PurchaseQuestion : public OfflineMenu {};

// The question before a purchase says what it costs, in the currency that the store will take.
TEST_F(PurchaseQuestion, NamesThePrice) {
    const auto question = Resources::Load<LocalizationKey>("store.confirm");
    Purchasing::BuyableInfo gems, coins;
    gems.hardCurrencyCost = 1500;
    coins.softCurrencyCost = 120;
    for (const auto& [price, text] :
         {std::pair{gems, "Buy this for 1 500 gems?"}, {coins, "Buy this for 120 coins?"}}) {
        StoreScreens::Confirm("PACK", question, price, [] {}, [] {});
        const auto popup = PopupManager::Instance()->Top().As<ConfirmationPopup>();
        ASSERT_TRUE(popup);
        std::vector<std::string> texts;
        for (const Ref<Label> label : popup->GetObject().GetComponentsInChildren<Label>(Inactive::Include))
            texts.push_back(label->Text());
        EXPECT_THAT(texts, testing::Contains(text));
        popup->Deny();
        StepFrames(2);
    }
}

// The store's card names an offer of a crate and currency by them ("CRATE + GEMS" over "ELITE CRATE"); the question
// before paying, the payment and the reveal name it by its title, which must say the same things.
TEST_F(PurchaseQuestion, AnOfferOfACrateAndCurrencyIsCalledByThem) {
    const std::string gems = Resources::Load<LocalizationKey>("store.gems")->GetLocalized();
    const std::string coins = Resources::Load<LocalizationKey>("store.coins")->GetLocalized();
    int offers = 0;
    for (const Ref<StorePackData>& pack : GameCatalog::Get().Packs()) {
        const Reward& reward = pack->Info().reward;
        if (reward.chests.size() != 1 || (reward.Hard() == 0 && reward.Soft() == 0)) continue;
        ++offers;
        const std::string title = pack->Title();
        EXPECT_THAT(title, testing::HasSubstr(GameCatalog::Get().Chests().At(reward.chests[0].itemId)->Title()));
        if (reward.Hard() > 0) EXPECT_THAT(title, testing::HasSubstr(gems));
        if (reward.Soft() > 0) EXPECT_THAT(title, testing::HasSubstr(coins));
    }
    EXPECT_GE(offers, 3);
}
