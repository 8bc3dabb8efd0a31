/*
 * Follows a text from the content files to a label: lookup with its fallbacks, the choice of
 * language, the redrawing of a label, and the errors the content compiler reports. The current
 * language is held by LocalizationManager for all keys, so tests that depend on it set it first.
 */
#include "core/localization/LocalizationKey.h"
#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedText.h"
#include "engine/assets/Preferences.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Label.h"
#include "support/EngineTest.h"

using namespace Vexlo::Modules;
using testing::HasSubstr;

namespace {

// A content file, as path and text, that makes English and Portuguese the languages every text
// must have.
const std::pair<std::string, std::string> Languages{"modules/localization.yaml",
                                                    "{asset: LocalizationData, Languages: [en, pt]}"};

} // namespace

TEST(Localization, ALookupAlwaysGivesAText) {
    LocalizationKey key;
    EXPECT_EQ(key.GetLocalized(), "<MISSING LOCALIZATION>");
    // The English text holds a backslash and an n, which the lookup turns into a line break. The
    // empty Portuguese text counts as a translation and is returned as it is.
    key.Translations = {{"en", "Play\\n{1}"}, {"pt", ""}};
    EXPECT_EQ(key.GetLocalizedWithLanguage("pt"), "");

    // The key has no French, so the lookups below fall back to English.
    LocalizationManager::SetPreferredLanguage("fr");
    EXPECT_EQ(key.GetLocalized(), "Play\n{1}");
    // Placeholders count from 0: one argument fills only {0}, so {1} stays in the text, while the
    // second of two arguments replaces it.
    EXPECT_EQ(key.GetLocalized("too few"), "Play\n{1}");
    EXPECT_EQ(key.GetLocalized(1, 2.5f), "Play\n2.5");
    EXPECT_EQ(LocalizationKey::Create("", {{"en", "Hello"}})->GetLocalizedWithLanguage("pt"), "Hello");
}

TEST(Localization, TheDevicesLanguageIsTakenOnlyOnce) {
    Engine::Preferences::SetText("Localization.SelectedLanguage", "xx");
    EXPECT_NE(LocalizationManager::CurrentLanguage(), "xx");
    LocalizationManager::SetPreferredLanguage("xx");
    // A language has been chosen by now, so detection must leave it alone.
    LocalizationManager::AutoDetectLanguage();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "xx");
}

TEST(Localization, ALabelFollowsTheLanguage) {
    UseContent({Languages,
                {"texts/shop.yaml", "{asset: Texts, shop.left: {en: '{0} left', pt: 'Restam {0}'}}"},
                {"label.yaml", "{name: L, Label: {}, localized: shop.left, LocalizedText: {forceUpperCase: true}}"}});
    LocalizationManager::SetPreferredLanguage("en");
    const auto label = Engine::Instantiate(Engine::Resources::Load<Engine::Label>("label"));
    // The parameters are set once and must outlast the change of language. Capitals are applied to
    // the finished text, as "RESTAM 3" shows.
    label->GetComponent<LocalizedText>()->SetParameters({"3"});
    EXPECT_EQ(label->Text(), "3 LEFT");
    LocalizationManager::SetPreferredLanguage("pt");
    EXPECT_EQ(label->Text(), "RESTAM 3");
}

TEST(Localization, TheContentCompilerRefusesBadTexts) {
    // Each entry is the text of b.yaml and part of the problem expected. Inside braces a comma
    // ends an unquoted text, so in "Hi, you" the second word is read as a language.
    const std::pair<std::string, std::string> cases[] = {
        {"asset: Texts\nb.x: {en: Hi}", "b.yaml:2: text 'b.x' has no text for 'pt'"},
        {"asset: Texts\nb.x: {en: Hi, you, pt: Oi}", "unknown language 'you'"},
        {"asset: Texts\nb.x: {en: 'Hi {0}', pt: Oi}", "other placeholders in 'pt'"},
        {"asset: Texts\na.ok: {en: Hi, pt: Oi}", "text 'a.ok' is already defined in a"},
        {"name: B\nLabel: {}\nlocalized: a.typo", "b.yaml:3: "},
        {"name: B\nlocalized: a.ok", "has no Label"},
    };
    // The valid a.yaml is compiled alongside, which gives the duplicate text something to clash
    // with and the label a key to refer to.
    for (const auto& [file, problem] : cases)
        EXPECT_THAT(ContentProblems({Languages, {"a.yaml", "asset: Texts\na.ok: {en: OK, pt: OK}"}, {"b.yaml", file}}),
                    HasSubstr(problem));
}
