/*
 * Registers the tab button, which adds no fields of its own.
 */
#include "store/ui/PacksTabButton.h"

#include "base/Fields.h"

DESCRIBE(PacksTabButton)
