#pragma once
#include "base/Format.h"
#include "base/OrderedMap.h"
#include "engine/assets/DataAsset.h"

namespace Vexlo::Modules {

struct LanguageValuePair {
    DESCRIBED(LanguageValuePair)

    std::string Language;
    std::string Text;
};

/// One text that the player reads, in every language. Keys are written in content/texts/; a field of type
/// `Ref<LocalizationKey>` names one: `title: shop.title`. A lookup always gives a text.
class LocalizationKey final : public Engine::DataAsset {
    DESCRIBED(LocalizationKey)

public:
    /// A key made at run time, with an entry for each offered language; one without a text takes that of "en".
    /// Empty when there are no texts.
    static Ref<LocalizationKey> Create(std::string name, const OrderedMap<std::string, std::string>& texts);

    /// In the current language, with "{0}", "{1}"... filled in. Parameters that do not fit leave the text as written.
    template <class... Parameters> std::string GetLocalized(const Parameters&... parameters) const {
        const std::initializer_list<FormatArgument> list{FormatArgument(parameters)...};
        return GetLocalizedList(list);
    }
    std::string GetLocalizedList(std::span<const FormatArgument> parameters) const;
    /// A language that the key lacks falls back to its first entry.
    std::string GetLocalizedWithLanguage(std::string_view language,
                                         std::span<const FormatArgument> parameters = {}) const;
    std::string ToString() const { return GetLocalized(); }

    const LanguageValuePair& BaseTranslation() const { return Translations.at(0); }

    std::string id;
    std::vector<LanguageValuePair> Translations;
    /// For translators.
    std::string notes;
};

} // namespace Vexlo::Modules

using Vexlo::Modules::LocalizationKey;
