#pragma once
#include "core/Singleton.h"
#include "core/localization/LocalizationKey.h"

/// The words that many screens share, in the current language. One whose key is not set is empty.
class GlobalLocalization final : public Vexlo::AutoLoadManager<GlobalLocalization> {
    ENGINE_COMPONENT(GlobalLocalization)

public:
    static std::string DaysAbbreviation() { return TextOf(&GlobalLocalization::_keyDaysAbbreviation); }
    static std::string HoursAbbreviation() { return TextOf(&GlobalLocalization::_keyHoursAbbreviation); }
    static std::string MinutesAbbreviation() { return TextOf(&GlobalLocalization::_keyMinutesAbbreviation); }
    static std::string SecondsAbbreviation() { return TextOf(&GlobalLocalization::_keySecondsAbbreviation); }
    static std::string Free() { return TextOf(&GlobalLocalization::_keyFree); }
    static std::string Get() { return TextOf(&GlobalLocalization::_keyGet); }
    /// What goes between groups of three digits: "," in English.
    static std::string GroupSeparator() { return TextOf(&GlobalLocalization::_keyGroupSeparator); }

private:
    static std::string TextOf(Ref<LocalizationKey> GlobalLocalization::* key);

    Ref<LocalizationKey> _keyDaysAbbreviation;
    Ref<LocalizationKey> _keyHoursAbbreviation;
    Ref<LocalizationKey> _keyMinutesAbbreviation;
    Ref<LocalizationKey> _keySecondsAbbreviation;
    Ref<LocalizationKey> _keyFree;
    Ref<LocalizationKey> _keyGet;
    Ref<LocalizationKey> _keyGroupSeparator;
};
