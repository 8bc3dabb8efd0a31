/*
 * Tests small services without starting the application: settings, build information, language
 * choice, update links and loading tips. Most cases feed in a short text or list and compare the
 * value chosen. The settings and build tests also go through stored state, so the order of their
 * steps matters.
 */
#include "app/GameConfig.h"
#include "app/services/LoadingTips.h"
#include "app/shell/DeviceLanguage.h"
#include "base/Json.h"
#include "base/Version.h"
#include "core/GameSettings.h"
#include "core/services/BuildInfo.h"
#include "engine/assets/Preferences.h"
#include "support/FailureOf.h"

using namespace Vexlo::Core;
namespace Preferences = Engine::Preferences;

TEST(GameSettings, TheSavedCopyOverlaysTheDefaults) {
    const auto loaded = [](const char* saved) {
        Preferences::SetText("SettingJsonkey", saved);
        GameSettings::Load(R"({"bloodEnabled": true, "musicVolume": 1, "sfxVolume": 1, "frameRate": 30})");
        // Here -1 stands for a setting that has no value.
        return std::pair(GameSettings::Data()->FrameRate().value_or(-1), GameSettings::Data()->Quality().value_or(-1));
    };
    // One bad value spoils the whole saved copy: in the last text the frame rate of 60 is valid,
    // but the quality is a string, so the default 30 stays.
    for (const char* unusable : {"", "{broken", "[]", R"({"frameRate": 60, "quality": "high"})"})
        EXPECT_EQ(loaded(unusable), std::pair(30, -1)) << unusable;
    // A null leaves the default of 30 in place, and a key with a different capital is still
    // accepted.
    EXPECT_EQ(loaded(R"({"frameRate": null, "Quality": 2})"), std::pair(30, 2));
    // With both spellings present, the exact one wins.
    EXPECT_EQ(loaded(R"({"frameRate": 60, "FrameRate": 45})"), std::pair(60, -1));

    GameSettings::Data()->SetBloodEnabled(false);
    GameSettings::SaveToFile();
    // All 12 settings are written, not just the ones that the defaults above named.
    EXPECT_EQ(Json::Parse(Preferences::GetText("SettingJsonkey")).Size(), 12u);
    EXPECT_FALSE(GameSettings::GetSavedSettings()->BloodEnabled());
}

TEST(BuildInfo, ReadsItsTextAndNoticesANewBuild) {
    BuildInfoData data;
    // Line endings and spaces around a value are dropped, but a space before the key makes it
    // unknown, so AppVersion stays empty. A line without a colon is skipped, and only the first
    // colon splits, which keeps 10:30 whole.
    data.Load("[BuildInfo]\r\nBuildNumber:512  \n AppVersion: 9\nnonsense\nIsRetail: TRUE\nBuildDate: 10:30");
    EXPECT_EQ(std::tie(data.BuildNumber, data.AppVersion, data.IsRetail, data.BuildDate),
              std::tuple("512", "", true, "10:30"));
    EXPECT_EQ(FailureOf([&] { data.Load("AppVersion: 1"); }), "Not a BuildInfo");
    EXPECT_THROW(data.Load("[BuildInfo]\nIsRetail: maybe"), Error);

    EXPECT_EQ(BuildInfo::AppVersion(), ProgramVersion());
    EXPECT_TRUE(BuildInfo::HasBuildNumberChanged());
    BuildInfo::Reset();
    EXPECT_FALSE(BuildInfo::HasBuildNumberChanged());
}

TEST(DeviceLanguage, PrefersTheRegionThenTheLanguageThenTheFirst) {
    EXPECT_EQ(ClosestLanguage({"en", "pt", "pt-BR"}, "pt", "BR"), "pt-BR");
    EXPECT_EQ(ClosestLanguage({"en", "pt"}, "pt", "BR"), "pt");
    EXPECT_EQ(ClosestLanguage({"en", "es"}, "pt", "BR"), "en");
}

TEST(GameConfig, PicksTheUpdateLinkOfTheSystem) {
    const GameConfig config{.Url = {{"*", "any"}, {"Linux", "linux"}}};
    EXPECT_EQ(config.GetOSUrl("Linux 6.1"), "linux");
    EXPECT_EQ(config.GetOSUrl("Other"), "any");
}

TEST(LoadingTips, AreChosenByExperienceAndProbability) {
    const auto never = Engine::CreateAsset<LoadingMessageData>(), likely = Engine::CreateAsset<LoadingMessageData>();
    const std::vector<MessageGroup> groups{{5, {{never, 0}, {likely, 0.6f}}}, {20, {}}, {10, {}}};
    // The groups need not be sorted: 12 battles pick the group of 10, 20 picks that of 20, and 0,
    // below them all, picks that of 5.
    for (const auto [battles, group] : {std::pair(0, 0), {12, 2}, {20, 1}})
        EXPECT_EQ(MessageGroup::For(groups, battles), &groups[group]);
    EXPECT_EQ(groups[0].GetMessage(0), likely);
    // A roll of 0.8 lies beyond the total of 0.6 and falls back to the first message, even at
    // probability 0.
    EXPECT_EQ(groups[0].GetMessage(0.8f), never);
    EXPECT_FALSE(groups[1].GetMessage(0));
}
