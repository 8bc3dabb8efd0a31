/*
 * Describes the ultimate's fields; only the local template name is not optional.
 */
#include "data/items/UltimateData.h"

#include "data/DefinitionFields.h"

DESCRIBE(UltimateData, FIELDS(_localUltimateTemplateName),
         OPTIONAL(_baseUltimate, _remoteUltimateTemplate, _thumb, _ultimateTitle, _ultimateDescription))
