/*
 * Switches the HUD object that matches an effect type and leaves the others as they are, so
 * several effects can show at once. A value outside the listed cases changes nothing.
 */
#include "combat/consumables/ConsumableFPFXs.h"

#include "base/Fields.h"

DESCRIBE(ConsumableFPFXs, FIELDS(_shield, _healing, _speed, _burning, _holdingFlag))

void ConsumableFPFXs::SetConsumableFX(ConsumableFPFXType fxType, bool activate) {
    switch (fxType) {
    case ConsumableFPFXType::Shield: return _shield->SetActive(activate);
    case ConsumableFPFXType::Healing: return _healing->SetActive(activate);
    case ConsumableFPFXType::SpeedBoost: return _speed->SetActive(activate);
    case ConsumableFPFXType::Burning: return _burning->SetActive(activate);
    case ConsumableFPFXType::FlagHolder: return _holdingFlag->SetActive(activate);
    }
}
