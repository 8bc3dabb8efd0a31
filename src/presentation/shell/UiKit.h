#pragma once
#include "base/Fields.h"
#include "base/Format.h"
#include "base/Text.h"
#include "core/localization/LocalizationKey.h"
#include "engine/render/Material.h"
#include "engine/scene/Time.h"
#include "engine/ui/Groups.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tweener.h"

// What nearly every screen's code needs. These helpers pass over an element that the template leaves out.

/// Activates or deactivates an object, or a component's object.
template <class T> void SetShown(const Ref<T>& element, bool shown) {
    if (!element) return;
    if constexpr (std::is_same_v<T, Engine::SceneObject>)
        element->SetActive(shown);
    else
        element->GetObject().SetActive(shown);
}

/// By the object's own flag, whatever its parents'.
template <class T> bool IsShown(const Ref<T>& element) {
    if constexpr (std::is_same_v<T, Engine::SceneObject>)
        return element && element->ActiveSelf();
    else
        return element && element->GetObject().ActiveSelf();
}

inline void SetText(const Ref<Engine::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

inline void SetNumber(const Ref<Engine::Label>& label, int number) {
    if (label) label->SetText(ToText(number));
}

inline void SetSprite(const Ref<Engine::Image>& image, const Ref<Engine::Sprite>& sprite) {
    if (image) image->SetSprite(sprite);
}
