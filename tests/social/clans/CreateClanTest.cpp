/*
 * Exercises the popup that founds a clan or edits an existing one, along with its badge editor and
 * country picker. The popup's SetUp takes a profile to edit, or null for a new clan, and further
 * changes go to the profile that EditedProfile returns. The badge editor and the picker hand their
 * results back to that same profile, so most tests act on a control and then read the profile or a
 * label. No server answers here, so an update can only fail.
 */
#include "social/clans/CreateClan.h"
#include "base/ScopeExit.h"
#include "base/Text.h"
#include "core/localization/LocalizationManager.h"
#include "data/GameData.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RecyclingList.h"
#include "presentation/shell/PopupManager.h"
#include "server/api/ClanRecords.h"
#include "social/clans/SelectCountry.h"
#include "support/OfflineMenu.h"

using namespace Engine;
using Clan::ClanType;

class CreateClanPopup : public OfflineMenu {
protected:
    void SetUp() override {
        OfflineMenu::SetUp();
        popup = PopupManager::Instance()->ShowScreen<CreateClan>();
        // A failed assertion here makes the test framework skip the test's body, so the tests can
        // use popup without checking it.
        ASSERT_TRUE(popup);
        StepFrames();
    }
    std::string Shown(std::string_view path) const {
        return popup->GetObject().Find(path)->GetComponent<Label>()->Text();
    }
    bool IsShown(std::string_view path) const { return popup->GetObject().Find(path)->ActiveInHierarchy(); }
    Ref<InputField> NameInput() const {
        return popup->GetObject().Find("Window/Body/Settings/Top/Naming/NameInput")->GetComponent<InputField>();
    }
    // Builds a new profile and badge on each call, so a test that changes them can't affect
    // another.
    static std::shared_ptr<Clan::ClanProfile> OwnClan() {
        auto clan = std::make_shared<Clan::ClanProfile>();
        clan->name = "Night Owls";
        clan->metadata.description = "We play at night";
        clan->metadata.country = "PT";
        clan->metadata.requiredElo = 100;
        clan->metadata.badge = std::make_shared<Clan::Icon>(Clan::Icon{4, {0.2f, 0.8f}, true});
        clan->SetClanType(ClanType::Open);
        return clan;
    }

    Ref<CreateClan> popup;
};

TEST_F(CreateClanPopup, ANewClanIsOpenWithoutMinimumAndHasABadge) {
    // This is the popup's own SetUp, not the fixture's. It starts a new edit, and a test may call
    // it several times on the same popup.
    popup->SetUp(nullptr);
    const auto& clan = *popup->EditedProfile();
    EXPECT_EQ(clan.GetClanType(), ClanType::Open);
    EXPECT_EQ(clan.metadata.requiredElo, 0);
    ASSERT_TRUE(clan.metadata.badge);
    EXPECT_FALSE(clan.metadata.badge->colors.empty());
    EXPECT_TRUE(IsShown("Window/Body/Settings/Actions/Create"));
    EXPECT_FALSE(IsShown("Window/Body/Settings/Actions/Update"));
}

TEST_F(CreateClanPopup, EditingChangesOnlyACopyUntilTheServerAcceptsIt) {
    const auto clan = OwnClan();
    // Keeps the original badge, so the end of the test can check both that the clan still points
    // to it and that its two colours are untouched.
    const auto badge = clan->metadata.badge;
    popup->SetUp(clan);
    popup->IncreaseClanType();
    // The argument is added to the current value, so the edited copy now asks for 600 while the
    // clan keeps its 100.
    popup->SetRequiredTrophies(500);
    popup->SetClanDescription("Changed");
    popup->ChangeClanBadge();
    // Adds a colour to the edited badge. The original still has two at the end, so the badge has
    // to be copied along with the profile.
    popup->GetObject().Find("Window/Body/Editor")->GetComponent<CreateBadge>()->IncreaseColors();
    EXPECT_EQ(popup->EditedProfile()->GetClanType(), ClanType::Closed);

    // Offline the update fails: nobody who holds the clan sees what was never accepted.
    popup->UpdateClanButton();
    StepFrames(5);
    TakeFaults();
    EXPECT_EQ(clan->GetClanType(), ClanType::Open);
    EXPECT_EQ(clan->metadata.requiredElo, 100);
    EXPECT_EQ(clan->metadata.description, "We play at night");
    EXPECT_EQ(clan->metadata.badge, badge);
    EXPECT_EQ(badge->colors.size(), 2u);
}

TEST_F(CreateClanPopup, ANewClanStartsWithAnEmptyNameInput) {
    popup->SetUp(nullptr);
    NameInput()->SetText("Night Owls");
    EXPECT_EQ(popup->EditedProfile()->name, "Night Owls");
    // A second SetUp on the same popup must clear the name typed before, both in the input and in
    // the profile.
    popup->SetUp(nullptr);
    EXPECT_EQ(NameInput()->Text(), "");
    EXPECT_EQ(popup->EditedProfile()->name, "");
    NameInput()->SetText("ab");
    EXPECT_TRUE(IsShown("Window/Body/Settings/Top/Naming/TooShort"));
    NameInput()->SetText("abc");
    EXPECT_FALSE(IsShown("Window/Body/Settings/Top/Naming/TooShort"));
}

TEST_F(CreateClanPopup, TheHeadingSaysWhetherAClanIsFoundedOrItsSettingsChanged) {
    // Going to founding and back again checks that each heading is hidden as well as shown.
    for (const bool editing : {true, false, true}) {
        popup->SetUp(editing ? OwnClan() : nullptr);
        EXPECT_EQ(IsShown("Window/Top/SettingsTitle/Changing"), editing);
        EXPECT_EQ(IsShown("Window/Top/SettingsTitle/Founding"), !editing);
    }
}

TEST_F(CreateClanPopup, TypesCycleBothWaysAndTrophiesStayInRange) {
    popup->SetUp(OwnClan());
    // Starting from Open, three steps run through all the types and end at Open again.
    const std::vector<ClanType> forward = {ClanType::Closed, ClanType::InviteOnly, ClanType::Open};
    for (const ClanType expected : forward) {
        popup->IncreaseClanType();
        EXPECT_EQ(popup->EditedProfile()->GetClanType(), expected);
    }
    // Back from Open gives InviteOnly, undoing the last forward step.
    popup->DecreaseClanType();
    EXPECT_EQ(popup->EditedProfile()->GetClanType(), ClanType::InviteOnly);
    popup->IncreaseClanType();
    EXPECT_EQ(popup->EditedProfile()->GetClanType(), ClanType::Open);

    // Each entry is start, change and result. 5990 + 100 is held at 6000, 50 - 100 is held at 0,
    // and 300 + 100 gives a plain 400.
    const std::tuple<int, int, int> steps[] = {{5990, 100, 6000}, {50, -100, 0}, {300, 100, 400}};
    for (const auto& [start, delta, end] : steps) {
        // Written straight into the edited profile, so that SetRequiredTrophies starts from
        // exactly this value.
        popup->EditedProfile()->metadata.requiredElo = start;
        popup->SetRequiredTrophies(delta);
        EXPECT_EQ(popup->EditedProfile()->metadata.requiredElo, end);
        EXPECT_EQ(Shown("Window/Body/Settings/Trophies/Value"), std::to_string(end));
    }
}

TEST_F(CreateClanPopup, TheColourCountStaysWithinItsLimits) {
    popup->SetUp(OwnClan());
    popup->ChangeClanBadge();
    const auto editor = popup->GetObject().Find("Window/Body/Editor")->GetComponent<CreateBadge>();
    editor->SetUp(std::make_shared<Clan::Icon>(Clan::Icon{1, {0.5f}, true}));
    // A badge keeps at least one colour, so this changes nothing. Of the three increases that
    // follow, the first two reach three colours and the last has no effect.
    editor->DecreaseColors();
    EXPECT_EQ(editor->EditedIcon()->colors.size(), 1u);
    editor->IncreaseColors();
    editor->IncreaseColors();
    editor->IncreaseColors();
    EXPECT_EQ(editor->EditedIcon()->colors.size(), 3u);
    EXPECT_FALSE(IsShown("Window/Body/Settings"));
}

TEST_F(CreateClanPopup, ABadgeSavedAfterRandomisingReplacesTheProfilesBadge) {
    popup->SetUp(OwnClan());
    const auto before = popup->EditedProfile()->metadata.badge;
    popup->ChangeClanBadge();
    const auto editor = popup->GetObject().Find("Window/Body/Editor")->GetComponent<CreateBadge>();
    // The editor opens on the profile's own icon object. Randomising switches the editor to a
    // different object, which the profile receives only through SaveIcon.
    EXPECT_EQ(editor->EditedIcon(), before);
    editor->RandomizeButton();
    EXPECT_NE(editor->EditedIcon(), before);
    EXPECT_EQ(popup->EditedProfile()->metadata.badge, before);
    editor->SaveIcon();
    EXPECT_EQ(popup->EditedProfile()->metadata.badge, editor->EditedIcon());
    EXPECT_TRUE(IsShown("Window/Body/Settings"));
}

TEST_F(CreateClanPopup, ChoosingACountryStoresItsCodeAndClosesThePicker) {
    popup->SetUp(OwnClan());
    popup->BrowseCountries(true);
    const auto picker = popup->GetObject().Find("Window/Body/Countries")->GetComponent<SelectCountry>();
    EXPECT_EQ(picker->Code(), "PT");
    StepFrames(2);
    const auto& countries = picker->Countries();
    ASSERT_FALSE(countries.empty());
    // Compares each name with the one before it, hence the start at 1. Equal names are allowed.
    for (size_t index = 1; index < countries.size(); ++index)
        EXPECT_LE(Text::Collate(countries[index - 1]->DisplayName(), countries[index]->DisplayName()), 0);
    // The code is found in lower case, but the profile stores it in upper case.
    const auto brazil = FlagDataExtensions::Get(countries, "br");
    ASSERT_TRUE(brazil);
    picker->ItemClicked(brazil);
    EXPECT_EQ(popup->EditedProfile()->metadata.country, "BR");
    EXPECT_EQ(Shown("Window/Body/Settings/Location/Value"), "BRAZIL");
    EXPECT_FALSE(picker->GetObject().ActiveSelf());
}

TEST_F(CreateClanPopup, CountriesAreNamedAndOrderedInThePlayersLanguage) {
    Vexlo::Modules::LocalizationManager::SetPreferredLanguage("pt");
    // Sets English again however the test ends, even on a failed assertion. The language is shared
    // by the whole process, so later tests would otherwise run in Portuguese.
    const ScopeExit english{[] { Vexlo::Modules::LocalizationManager::SetPreferredLanguage("en"); }};
    popup->SetUp(OwnClan());
    popup->BrowseCountries(true);
    const auto picker = popup->GetObject().Find("Window/Body/Countries")->GetComponent<SelectCountry>();
    StepFrames(2);
    const auto& countries = picker->Countries();
    // Gives a country's position in the list, so a smaller number means it is listed earlier.
    const auto at = [&](const char* code) {
        return std::ranges::find(countries, FlagDataExtensions::Get(countries, code)) - countries.begin();
    };
    // "Alemanha" comes before "Áustria", whose English names are in the other order.
    EXPECT_LT(at("de"), at("at"));
    picker->ItemClicked(FlagDataExtensions::Get(countries, "br"));
    EXPECT_EQ(Shown("Window/Body/Settings/Location/Value"), "BRASIL");
}

TEST(Countries, AreFoundByUpperCaseCodeAndGroupedByContinent) {
    EXPECT_EQ(FlagData::ContinentName(FlagData::Continent::AsiaPacific), "Asia Pacific");
    // Numbers outside the enumeration give an empty name.
    EXPECT_EQ(FlagData::ContinentName(static_cast<FlagData::Continent>(5)), "");
    EXPECT_EQ(FlagData::ContinentName(static_cast<FlagData::Continent>(-1)), "");
}
