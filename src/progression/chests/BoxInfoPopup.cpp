#include "progression/chests/BoxInfoPopup.h"

#include "base/Fields.h"

DESCRIBE(BoxInfoPopup)
