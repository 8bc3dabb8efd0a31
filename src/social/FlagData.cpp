/*
 * Names the four fields of FlagData that its description covers.
 */
#include "social/FlagData.h"

#include "base/Fields.h"

DESCRIBE(FlagData, FIELDS(_countryName, _countryCode, _continent, _enemys))
