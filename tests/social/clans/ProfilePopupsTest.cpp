/*
 * Covers the profile and clan popup, the name popup and the account switch popup, all without a
 * server. A clan has to be fetched and so fails some frames later, while the player's own profile
 * is shown at once; several tests rely on that difference to check late answers and going back.
 * Tests that change the shared language set it back to English at the end.
 */
#include "core/localization/LocalizationManager.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/user/PrivateProfile.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "presentation/shell/PopupManager.h"
#include "social/accounts/LinkAccountUI.h"
#include "social/clans/ProfileAndClanPopUp.h"
#include "social/clans/SetNamePopup.h"
#include "support/OfflineMenu.h"

#include <algorithm>

using namespace Engine;
using State = ProfileAndClanPopUp::State;

namespace {

// The path starts at the popup's root. A part that isn't there counts as not visible, the same as
// one under an inactive parent.
bool Visible(const Ref<Component>& popup, std::string_view path) {
    const Ref<SceneObject> found = popup->GetObject().Find(path);
    return found && found->ActiveInHierarchy();
}

} // namespace

using ProfilePopup = OfflineMenu;

TEST_F(ProfilePopup, AFailedFetchHidesTheIndicatorAndALateAnswerIsIgnored) {
    const auto popup = PopupManager::Instance()->ShowScreen<ProfileAndClanPopUp>();
    // Offline, every fetch fails.
    popup->ShowClan(UniqueId::Generate());
    // The failure arrives some frames after the request, so the indicator is checked only once
    // these have passed.
    StepFrames(5);
    TakeFaults();
    EXPECT_FALSE(popup->IsLoading());
    EXPECT_EQ(popup->CurrentState(), State::Clan);

    // A clan fetch overtaken by the own profile, which needs none, leaves that profile shown.
    popup->ShowClan(UniqueId::Generate());
    popup->ShowProfile(App::PrivateUser()->PublicId());
    EXPECT_FALSE(popup->IsLoading());
    // Gives the overtaken clan fetch time to fail. Its answer must neither change the state nor
    // bring the clan page back.
    StepFrames(5);
    TakeFaults();
    EXPECT_EQ(popup->CurrentState(), State::Profile);
    EXPECT_TRUE(Visible(popup, "Window/Body/Pages/ProfilePage"));
    EXPECT_FALSE(Visible(popup, "Window/Body/Pages/ClanPage"));
}

TEST_F(ProfilePopup, BackWithNothingToGoBackToOnlyHidesTheControls) {
    const auto popup = PopupManager::Instance()->ShowScreen<ProfileAndClanPopUp>();
    popup->ShowClan(UniqueId::Generate());
    StepFrames(5);
    TakeFaults();
    popup->ShowProfile(App::PrivateUser()->PublicId());
    // The failed fetch stored no clan, so there is nothing to show again. The entry is still taken
    // off the stack, which leaves it empty.
    popup->BackToLastWindow(); // to a clan that was never cached
    EXPECT_FALSE(popup->IsLoading());
    EXPECT_FALSE(Visible(popup, "Window/Top/BackButton"));
    EXPECT_EQ(popup->VisitedCount(), 0u);
    popup->BackToLastWindow(); // and with an empty stack
    EXPECT_EQ(popup->VisitedCount(), 0u);
}

TEST_F(ProfilePopup, ClosingThePopupHidesAPendingIndicator) {
    const auto popup = PopupManager::Instance()->ShowScreen<ProfileAndClanPopUp>();
    popup->ShowClan(UniqueId::Generate());
    // Closes the popup while the fetch is still pending. The frames after it leave time for both
    // the closing and the failed answer.
    PopupManager::Instance()->Back();
    StepFrames(30);
    TakeFaults();
    EXPECT_FALSE(popup->IsLoading());
    EXPECT_EQ(popup->CurrentState(), State::None);
}

TEST_F(ProfilePopup, ANameTheProfileWouldRefuseIsNotConfirmed) {
    App::PrivateUser()->SetNickname("Valid Name");
    const auto popup = PopupManager::Instance()->ShowScreen<SetNamePopup>();
    StepFrames();
    const auto input = popup->GetObject().Find("Window/Body/NameRow/NickInput")->GetComponent<InputField>();
    // The game's own word for a player is refused as a name, whatever its case.
    for (const char* refused : {"Player", "player"}) {
        input->SetText(refused);
        popup->OnConfirm();
        popup->OnConfirm(); // past the warning of a change
        EXPECT_EQ(App::PrivateUser()->Nickname(), "Valid Name") << refused;
        EXPECT_TRUE(popup->GetObject().ActiveSelf()) << refused;
    }
    // SetText already cleans the input: the outer spaces, the hyphen and the exclamation mark go,
    // while the underscore and the inner space stay.
    input->SetText("  -Ana!_ Maria  ");
    EXPECT_EQ(input->Text(), "Ana_ Maria");
    // Replacing an existing name takes two presses, since the first one only brings up the
    // warning.
    popup->OnConfirm();
    popup->OnConfirm();
    EXPECT_EQ(App::PrivateUser()->Nickname(), "Ana_ Maria");
}

// A player without a name is offered one that starts with the word the game calls a player in her language, as the
// top bar calls her until she chooses.
TEST_F(ProfilePopup, TheProposedNameSpeaksThePlayersLanguage) {
    const auto popup = PopupManager::Instance()->ShowScreen<SetNamePopup>();
    for (const auto& [language, word] : {std::pair{"en", "Player"}, {"pt", "Jogador"}}) {
        Vexlo::Modules::LocalizationManager::SetPreferredLanguage(language);
        const std::string name = popup->PreSelectName();
        EXPECT_TRUE(name.starts_with(word)) << name;
        // What follows the word must be exactly seven digits, with nothing in between.
        const std::string digits = name.substr(std::string_view(word).size());
        EXPECT_EQ(digits.size(), 7u) << name;
        EXPECT_TRUE(std::ranges::all_of(digits, [](char digit) { return digit >= '0' && digit <= '9'; })) << name;
    }
    Vexlo::Modules::LocalizationManager::SetPreferredLanguage("en");
}

TEST_F(ProfilePopup, TheSwitchPopupShowsOneMessageAndActsOncePerPress) {
    const auto popup = PopupManager::Instance()->ShowScreen<LinkedAccountPopup>();
    popup->SetButton(SettingsPopup::SocialPlatform::Facebook, SettingsPopup::LinkedAccountMessage::Found);
    // The second call must replace the first: its message hides the other one, and the button
    // keeps a single handler, so one press acts once.
    popup->SetButton(SettingsPopup::SocialPlatform::Facebook, SettingsPopup::LinkedAccountMessage::Override);
    EXPECT_TRUE(Visible(popup, "Window/Body/Override"));
    EXPECT_FALSE(Visible(popup, "Window/Body/Found"));
    const auto yes = popup->GetObject().Find("Window/Buttons/Yes")->GetComponent<Button>();
    EXPECT_EQ(yes->onClick.Count(), 1);
}

TEST_F(ProfilePopup, TheRankScoreCountsWithinTheRankAsTheBarFills) {
    const auto& ranks = GameCatalog::Rules().player.ranks;
    // The test uses ranks 1 and 2, so the rules must hold at least three.
    ASSERT_GE(ranks.size(), 3u);
    const auto player = App::PrivateUser();
    player->SetRank(1);
    // 500 points into rank 1, so both the label and the bar must count from that rank's own start.
    player->SetScore(ranks[1].score + 500);
    const auto popup = PopupManager::Instance()->ShowScreen<ProfileAndClanPopUp>();
    popup->ShowProfile(player->PublicId());
    StepFrames();
    const auto page = popup->GetObject().Find("Window/Body/Pages/ProfilePage");
    ASSERT_TRUE(page);
    const auto score = page->FindDescendant("Score")->GetComponent<Label>();
    const int span = ranks[2].score - ranks[1].score;
    // With four digits there is exactly one separator, after the first digit. A span of 1500 would
    // read "500/1,500" in English and "500/1.500" in Portuguese.
    ASSERT_GT(span, 1000) << "a span that shows its grouping";
    ASSERT_LT(span, 10000);
    // Grouped as the player's language groups digits.
    for (const auto& [language, separator] : {std::pair{"en", ","}, {"pt", "."}}) {
        Vexlo::Modules::LocalizationManager::SetPreferredLanguage(language);
        // The profile is shown again so that the label is written in the new language.
        popup->ShowProfile(player->PublicId());
        StepFrames();
        const std::string digits = std::to_string(span);
        EXPECT_EQ(score->Text(), "500/" + digits.substr(0, 1) + separator + digits.substr(1)) << language;
    }
    Vexlo::Modules::LocalizationManager::SetPreferredLanguage("en");
    const auto progress = page->FindDescendant("Progress")->GetComponent<Slider>();
    // The bar shows the same share as the label: 500 of a span of 2000 would fill a quarter.
    EXPECT_NEAR(progress->Fraction(), 500.0f / static_cast<float>(span), 1e-4f);
}
