#include "core/localization/LocalizationKey.h"
#include "data/store/BuyableInfo.h"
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
