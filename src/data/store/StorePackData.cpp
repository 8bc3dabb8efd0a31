/*
 * Describes a pack's fields, its texts and pictures being the optional ones.
 */
#include "data/store/StorePackData.h"

#include "data/DefinitionFields.h"

DESCRIBE(PackInfo, FIELDS(buyInfo, reward))
DESCRIBE(StorePackData, FIELDS(_category, _uiRewardAnimationIndex),
         OPTIONAL(_titleKey, _descriptionKey, _picture, _pictureModel))
