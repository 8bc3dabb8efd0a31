/*
 * Checks two selection rules as static functions, with no popup opened: the highest selectable
 * tier and the language id found from a fragment.
 */
#include "ui/settings/LanguageSettings.h"
#include "ui/settings/SettingsPopup.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsPopup, TheHighestTierFollowsTheShaderLevelOnlyWhereItDecides) {
    // With the flag set the device tier is ignored: 30, 35 and 44 give 1, while 45 gives 4 even on
    // device tier 0. With it clear the device tier is returned unchanged.
    const struct {
        bool shaderLevelDecides;
        int shaderLevel, deviceTier, highest;
    } cases[] = {{true, 20, 3, 0}, {true, 30, 3, 1}, {true, 35, 3, 1},  {true, 44, 0, 1},
                 {true, 45, 0, 4}, {true, 50, 0, 4}, {false, 50, 2, 2}, {false, 0, 4, 4}};
    for (const auto& test : cases)
        EXPECT_EQ(SettingsPopup::HighestSelectableTier(test.shaderLevelDecides, test.shaderLevel, test.deviceTier),
                  test.highest)
            << test.shaderLevel;
}

TEST(LanguageItem, PicksTheFirstConfiguredIdThatHoldsTheFragment) {
    const std::vector<std::string> configured{"en", "pt-BR", "pt-PT"};
    EXPECT_EQ(LanguageItem::ChosenId(configured, "pt"), "pt-BR");
    // Case matters: "PT" passes over "pt-BR" and matches the end of "pt-PT".
    EXPECT_EQ(LanguageItem::ChosenId(configured, "PT"), "pt-PT");
    EXPECT_EQ(LanguageItem::ChosenId(configured, "en"), "en");
    EXPECT_EQ(LanguageItem::ChosenId(configured, "fr"), "");
}

} // namespace
