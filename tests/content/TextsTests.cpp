#include "base/Text.h"
#include "core/localization/LocalizationKey.h"
#include "engine/assets/Resources.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

/// Every packed text: texts are named by their key, which has no folder.
std::vector<Ref<LocalizationKey>> AllTexts() {
    std::vector<Ref<LocalizationKey>> texts;
    for (const std::string& path : Resources::List(""))
        if (path.find('/') == std::string::npos)
            if (const auto key = Resources::Load(path).As<LocalizationKey>()) texts.push_back(key);
    return texts;
}

bool IsLetter(char character) {
    return std::isalpha(static_cast<unsigned char>(character)) || (character & 0x80) != 0;
}

/// `word` stands in `text` as a word of its own, or as the start of one ("chests"), in any case.
bool HasWord(std::string_view text, std::string_view word) {
    const std::string lower = Text::ToLower(text);
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1))
        if (at == 0 || !IsLetter(lower[at - 1])) return true;
    return false;
}

} // namespace

// One thing has one name in each language: a player who reads of a chest on one screen and a crate on the next
// takes them for two things.
TEST(Texts, OneThingHasOneWordInEachLanguage) {
    struct Term {
        const char* language;
        const char* word;
        const char* otherWord;
    };
    const Term terms[] = {{"en", "crate", "chest"},          {"pt", "caixa", "baú"},
                          {"en", "store", "shop"},           {"pt", "suprema", "ultimate"},
                          {"pt", "conjunto", "equipamento"}, {"pt", "ajustes", "configuraç"}};
    const auto texts = AllTexts();
    ASSERT_GT(texts.size(), 500);
    for (const Term& term : terms) {
        int uses = 0;
        for (const Ref<LocalizationKey>& key : texts) {
            const std::string text = key->GetLocalizedWithLanguage(term.language);
            uses += HasWord(text, term.word);
            EXPECT_FALSE(HasWord(text, term.otherWord))
                << key->Name() << " (" << term.language << "): \"" << text << "\" says " << term.otherWord
                << " where the game says " << term.word;
        }
        EXPECT_GT(uses, 0) << term.word;
    }
}

// A weapon's tier and its level are two figures side by side ("2" on the badge, "Tier 1" beside it): the tier never
// takes the word for a level, which would have it contradict the badge.
TEST(Texts, ATierNeverReadsAsALevel) {
    const std::pair<const char*, const char*> levelWords[] = {{"en", "level"}, {"pt", "nível"}};
    int tiers = 0;
    for (const Ref<LocalizationKey>& key : AllTexts()) {
        if (!Text::Contains(key->Name(), "tier")) continue;
        ++tiers;
        for (const auto& [language, level] : levelWords)
            EXPECT_FALSE(HasWord(key->GetLocalizedWithLanguage(language), level))
                << key->Name() << " (" << language << ")";
    }
    EXPECT_GT(tiers, 0);
}
