/*
 * Narrows the state that an element hands down: alpha is multiplied or zeroed, flags are switched
 * off and the clip shrinks, so a group inside another can restrict further but cannot give back
 * what the outer one took.
 */
#include "engine/ui/Groups.h"

#include "base/Fields.h"

namespace Engine {

DESCRIBE(AlphaGroup, FIELDS(_alpha, _interactable, _takesPointer), PROPERTIES(Alpha, Interactable, TakesPointer),
         METHODS(SetAlpha, SetInteractable))
DESCRIBE(Mask, FIELDS(_insets))
DESCRIBE(Blocker, FIELDS(_hit), METHODS(SetHit))
DESCRIBE(DeviceGroup, FIELDS(_device))
DESCRIBE(CoversOnPurpose)

void AlphaGroup::PassOn(Inherited& inherited, const Rect&) const {
    inherited.alpha *= Math::Clamp01(_alpha);
    inherited.interactable &= _interactable;
    inherited.takesPointer &= _takesPointer;
}

void DeviceGroup::PassOn(Inherited& inherited, const Rect&) const {
    if (Input::DeviceInUse() == _device) return;
    inherited.alpha = 0;
    inherited.takesPointer = false;
}

void Mask::PassOn(Inherited& inherited, const Rect& bounds) const {
    const Rect window = Rect::FromMinMax(bounds.Min() + _insets.LowerLeft(), bounds.Max() - _insets.UpperRight());
    // The first mask on the way down sets the clip; one inside it keeps the overlap.
    inherited.clip = inherited.clip ? inherited.clip->Intersection(window) : window;
}

} // namespace Engine
