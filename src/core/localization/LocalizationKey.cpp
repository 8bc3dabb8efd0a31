/*
 * Builds keys at run time and turns a key into the text to show. The lookups end in
 * GetLocalizedWithLanguage, which picks the entry, turns written line breaks into real ones and
 * fills in the parameters.
 */
#include "core/localization/LocalizationKey.h"

#include "base/Fields.h"
#include "base/Text.h"
#include "core/localization/LocalizationData.h"
#include "core/localization/LocalizationManager.h"

namespace Vexlo::Modules {

DESCRIBE(LanguageValuePair, FIELDS(Language, Text))
DESCRIBE(LocalizationKey, FIELDS(id, Translations, notes))

Ref<LocalizationKey> LocalizationKey::Create(std::string name, const OrderedMap<std::string, std::string>& texts) {
    if (texts.empty()) return nullptr;
    const auto key = Engine::CreateAsset<LocalizationKey>();
    key->SetName(name.empty() ? "LocalizationKey" : std::move(name));
    // With en, de and fr offered and texts for en "Play" and de "Spielen", the fr entry becomes
    // "Play". Texts in a language that is not offered are dropped.
    for (const std::string& language : LocalizationModule::LocalizationData::Get().Languages)
        key->Translations.push_back({language, texts.ValueOr(language, texts.ValueOr("en"))});
    return key;
}

std::string LocalizationKey::GetLocalizedList(std::span<const FormatArgument> parameters) const {
    return GetLocalizedWithLanguage(LocalizationManager::CurrentLanguage(), parameters);
}

std::string LocalizationKey::GetLocalizedWithLanguage(std::string_view language,
                                                      std::span<const FormatArgument> parameters) const {
    // BaseTranslation below needs at least one entry, since at(0) throws on an empty list.
    if (Translations.empty()) return "<MISSING LOCALIZATION>";
    const auto match = std::ranges::find(Translations, language, &LanguageValuePair::Language);
    std::string text = Text::Replace((match != Translations.end() ? *match : BaseTranslation()).Text, "\\n", "\n");
    // Without parameters nothing is formatted, so any braces stay in the text.
    if (parameters.empty()) return text;
    try {
        return FormatList(text, parameters);
    } catch (const Error&) {
        return text;
    }
}

} // namespace Vexlo::Modules
