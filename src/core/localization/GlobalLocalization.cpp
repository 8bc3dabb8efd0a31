/*
 * Serves each shared word through one lookup that is handed the field to read. Without an instance
 * or a key it gives an empty string.
 */
#include "core/localization/GlobalLocalization.h"

#include "base/Fields.h"

DESCRIBE(GlobalLocalization, FIELDS(_keyDaysAbbreviation, _keyHoursAbbreviation, _keyMinutesAbbreviation,
                                    _keySecondsAbbreviation, _keyFree, _keyGet, _keyGroupSeparator))

std::string GlobalLocalization::TextOf(Ref<LocalizationKey> GlobalLocalization::* key) {
    const GlobalLocalization* words = Instance().Get();
    return words && words->*key ? (words->*key)->GetLocalized() : std::string();
}
