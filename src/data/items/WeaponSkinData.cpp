/*
 * Describes a skin's stored fields and makes its title, which is localised before it is
 * upper-cased.
 */
#include "data/items/WeaponSkinData.h"

#include "base/Text.h"
#include "data/DefinitionFields.h"

DESCRIBE(WeaponSkinData, FIELDS(_title, _localWeaponTemplateName, _remoteWeaponTemplateName, _storePreviewTemplateName),
         OPTIONAL(_icon))

std::string WeaponSkinData::Title() const {
    return Text::ToUpper(Localized(_title));
}
