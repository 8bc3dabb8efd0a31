/*
 * Localizes the key paired with a name, in the current language and without parameters.
 */
#include "core/localization/LocalizationGroup.h"

#include "base/Fields.h"

namespace Utils {

DESCRIBE(LocalizationGroup, FIELDS(_pairs))

std::string LocalizationGroup::Get(const std::string& keystring) const {
    const Ref<LocalizationKey> key = _pairs.ValueOr(keystring);
    return key ? key->GetLocalized() : keystring;
}

} // namespace Utils
