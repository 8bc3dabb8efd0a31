#pragma once
#include "base/Event.h"

#include <string>

/// The language that the player reads. Its first use after an installation chooses the device's.
namespace Vexlo::Modules::LocalizationManager {

Event<>& LanguageChanged();

const std::string& CurrentLanguage();
/// Stores the choice and raises `LanguageChanged`, unless it is the current language already.
void SetPreferredLanguage(std::string languageId);
/// Takes the device's language, once for each installation.
void AutoDetectLanguage();

std::string AppId();

} // namespace Vexlo::Modules::LocalizationManager
