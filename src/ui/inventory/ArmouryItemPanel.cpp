/*
 * Describes the panel's comparison state and its uniquely named methods, leaving out the
 * overloaded Setup.
 */
#include "ui/inventory/ArmouryItemPanel.h"

#include "base/Fields.h"

DESCRIBE(ArmouryItemPanel, PROPERTIES(Comparing),
         METHODS(SetupWeapon, SetupConsumable, SetupPart, EnableCompare, DisableCompare))
