/*
 * Loads the stored drag factor into the slider on start, applies it to the touch drag and the
 * label through SetDragFactor, and saves the touch drag's factor on destruction.
 */
#include "player/input/DragFactor.h"

#include "base/Fields.h"
#include "base/Format.h"
#include "engine/assets/Preferences.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "player/input/InputManager.h"
#include "player/input/TouchDrag.h"

DESCRIBE(DragFactor, FIELDS(_slider, _factorText), OPTIONAL(_touchDrag), METHODS(SetDragFactor))

void DragFactor::OnStarted() {
    if (!_touchDrag) _touchDrag = InputManager::Instance()->DragArea();
    // The touch drag's own present factor is the fallback until a value has been stored.
    _slider->SetValueSilently(Engine::Preferences::GetFloat(TouchDrag::SensitivityKey, _touchDrag->GetDragFactor()));
    SetDragFactor(_slider->Value());
}

void DragFactor::SetDragFactor(float factor) {
    _factorText->SetText(FormatNumber(factor, "F1"));
    if (_touchDrag) _touchDrag->SetDragFactor(factor);
}

void DragFactor::OnDestroyed() {
    if (_touchDrag) Engine::Preferences::SetFloat(TouchDrag::SensitivityKey, _touchDrag->GetDragFactor());
}
