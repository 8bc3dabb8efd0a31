#include "ui/home/TopBar.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Label.h"
#include "support/OfflineMenu.h"

using namespace Engine;

namespace {

class TopBarBalances : public OfflineMenu {
protected:
    void SetUp() override {
        OfflineMenu::SetUp();
        bar = Scenes::FindComponent<TopBar>();
        ASSERT_TRUE(bar);
        Preferences::SetInt(TopBar::CachedSoftAmount, 100);
        Preferences::SetInt(TopBar::CachedHardAmount, 5);
    }
    std::string Coins() const {
        return bar->GetObject().Find("Content/Balances/Coins/Value")->GetComponent<Label>()->Text();
    }

    Ref<TopBar> bar;
};

TEST_F(TopBarBalances, AGainCountsUpAfterADelay) {
    bar->OnCurrencyChanged(1250, 5);
    EXPECT_EQ(Coins(), "100");
    StepSeconds(0.9);
    EXPECT_EQ(Coins(), "100");
    StepSeconds(0.6);
    const std::string halfway = Coins();
    EXPECT_NE(halfway, "100");
    EXPECT_NE(halfway, "1 250");
    StepSeconds(1);
    EXPECT_EQ(Coins(), "1 250");
}

TEST_F(TopBarBalances, AFallDuringACountUpIsNotOverwritten) {
    bar->OnCurrencyChanged(250, 5);
    StepSeconds(1.4);
    bar->OnCurrencyChanged(200, 5);
    EXPECT_EQ(Coins(), "200");
    StepSeconds(2);
    EXPECT_EQ(Coins(), "200");
    EXPECT_EQ(Preferences::GetInt(TopBar::CachedSoftAmount), 200);
}

} // namespace
