/*
 * Writes the localized text to the label next to it. Creation finds the label and subscribes to
 * language changes; enabling, new parameters and a changed language then lead to
 * UpdateTextContentWithLanguage.
 */
#include "core/localization/LocalizedText.h"

#include "base/Fields.h"
#include "base/Text.h"
#include "core/localization/LocalizationManager.h"
#include "engine/ui/Label.h"

namespace Vexlo::Modules {

DESCRIBE(LocalizedText, FIELDS(_localizationKey, _forceUpperCase, _parameters))

void LocalizedText::OnCreated() {
    _text = GetComponent<Engine::Label>();
    LocalizationManager::LanguageChanged().Add(this, &LocalizedText::UpdateTextContent);
}

void LocalizedText::OnDestroyed() {
    // Must mirror the Add in OnCreated, or the event would go on calling a destroyed component.
    LocalizationManager::LanguageChanged().Remove(this, &LocalizedText::UpdateTextContent);
}

void LocalizedText::SetParameters(std::vector<std::string> parameters) {
    _parameters = std::move(parameters);
    UpdateTextContent();
}

void LocalizedText::UpdateTextContent() {
    UpdateTextContentWithLanguage(LocalizationManager::CurrentLanguage());
}

// Changes this label only, not the current language; the next UpdateTextContent replaces the text.
void LocalizedText::UpdateTextContentWithLanguage(std::string_view language) {
    // Parameters set while there is no label are still stored, and show at the next update.
    if (!_text) return;
    if (!_localizationKey) return _text->SetText("<MISSING KEY>");
    const std::vector<FormatArgument> parameters(_parameters.begin(), _parameters.end());
    const std::string text = _localizationKey->GetLocalizedWithLanguage(language, parameters);
    // Upper case comes after formatting, so it applies to the parameters too.
    _text->SetText(_forceUpperCase ? Text::ToUpper(text) : text);
}

} // namespace Vexlo::Modules
