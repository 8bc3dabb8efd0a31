/*
 * Checks the written texts and packs each as a LocalizationKey asset. BuildTexts walks the entries
 * of all sources, and Translations validates one entry against the configured languages and puts
 * it in their order. A problem with one text is reported and the walk goes on, so one run can show
 * several.
 */
#include "engine/pack/Pack.h"

#include <algorithm>
#include <map>
#include <set>

// Turns each entry of the files that say `asset: Texts` into a `LocalizationKey` whose path is the entry's key.

using namespace Engine;

namespace {

constexpr const char* LanguagesSource = "modules/localization";

/// The numbers of the "{0}", "{1:0.0}"... in a text.
std::set<char> Placeholders(std::string_view text) {
    std::set<char> numbers;
    // Starts at 1 because each step looks back at the character before; an empty text never enters
    // the loop.
    for (size_t i = 1; i < text.size(); ++i)
        if (text[i - 1] == '{' && text[i] >= '0' && text[i] <= '9') numbers.insert(text[i]);
    return numbers;
}

Json Translations(const std::string& key, const Json& texts, const std::vector<std::string>& languages) {
    // Only builds the error; the caller throws it.
    const auto refuse = [&](const std::string& problem) { return JsonError("text '" + key + "' " + problem, texts); };
    if (key.find('.') == std::string::npos) throw refuse("needs a key like 'feature.name'");
    if (!texts.IsObject()) throw refuse("must map languages to texts");
    // An unquoted comma inside braces ends the text, and makes a language of the rest.
    for (const auto& [language, text] : texts.Members())
        if (language != "notes" && std::ranges::count(languages, language) == 0)
            throw refuse("has the unknown language '" + language + "' (quote a text that holds a comma)");

    Json translations = Json::Array();
    // Follows the configured order, not that of the entry, so the first language becomes the key's
    // base translation. Notes are accepted above but not packed.
    for (const std::string& language : languages) {
        if (!texts[language].IsText()) throw refuse("has no text for '" + language + "'");
        // The first round has already shown that the first language has a text, so comparing with
        // it here is sound.
        if (Placeholders(texts[language].AsText()) != Placeholders(texts[languages.front()].AsText()))
            throw refuse("has other placeholders in '" + language + "' than in '" + languages.front() + "'");
        translations.Add(Json::Object({{"Language", language}, {"Text", texts[language]}}));
    }
    return translations;
}

void BuildTexts(PackContext& context, const std::vector<PackSource>& sources) {
    // The language list is looked up on behalf of sources[0], which must exist.
    if (sources.empty()) return;
    const auto languages =
        FromJson<std::vector<std::string>>(context.Source(LanguagesSource, sources[0].document)["Languages"]);

    // Shared by all sources, so a key repeated in another file is found. The first definition wins
    // and later ones are skipped.
    std::map<std::string, std::string> fileOfKey;
    for (const PackSource& source : sources) {
        for (const auto& [key, texts] : source.document.Members()) {
            // This member marks the file as one of texts and is not a text itself.
            if (key == "asset") continue;
            if (const auto [first, isNew] = fileOfKey.emplace(key, source.path); !isNew) {
                context.Report("text '" + key + "' is already defined in " + first->second, texts);
                continue;
            }
            Json fields = Json::Object({{"id", key}});
            try {
                fields.Set("Translations", Translations(key, texts, languages));
            } catch (const JsonError& problem) {
                context.Report(problem.what(), texts);
            }
            // A refused text still gets its asset, with an id but no Translations, which a lookup
            // shows as "<MISSING LOCALIZATION>".
            context.AddAsset(key, "LocalizationKey", std::move(fields));
        }
    }
}

} // namespace

PACK_GROUP_BUILDER("Texts", BuildTexts);
