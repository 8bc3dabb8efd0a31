/*
 * Small helpers around the engine's tweeners: one animates a rectangle's offsets, one lets a
 * toggle drive the tweeners below it, and one rewinds its object's tweeners on enabling. The
 * toggle's followers are collected once, at creation, and get the current state at start.
 */
#include "presentation/shell/TweenHelpers.h"

#include "base/Fields.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Toggle.h"

using namespace Engine;

DESCRIBE(TweenPadding::Padding, FIELDS(Left, Top, Right, Bottom))
DESCRIBE(TweenPadding, FIELDS(from, to))
DESCRIBE(ActiveTweens)
DESCRIBE(ResetTweenOnEnable)

void TweenPadding::OnCreated() {
    Tweener::OnCreated();
    cachedTransform();
}

LayoutRect& TweenPadding::cachedTransform() {
    if (!mRect) mRect = LayoutRect::Of(GetObject());
    return *mRect;
}

void TweenPadding::OnUpdate(float factor, bool) {
    const auto blend = [&](float Padding::* side, float current) {
        // An equal pair writes back the offset just read, so other code may go on moving that
        // side.
        return from.*side == to.*side ? current : Math::LerpUnclamped(from.*side, to.*side, factor);
    };
    LayoutRect& rect = cachedTransform();
    const Vector2 lowerLeft = rect.LowerLeftOffset();
    const Vector2 upperRight = rect.UpperRightOffset();
    rect.SetLowerLeftOffset({blend(&Padding::Left, lowerLeft.x), blend(&Padding::Bottom, lowerLeft.y)});
    // The upper right offset is negative inside the anchors, hence both signs: Right from 10 to 30
    // at factor 0.5 gives 20, written as -20.
    rect.SetUpperRightOffset({-blend(&Padding::Right, -upperRight.x), -blend(&Padding::Top, -upperRight.y)});
}

void ActiveTweens::OnCreated() {
    GetComponent<Toggle>()->onChanged.Add(this, &ActiveTweens::OnToggleChange);
    _tweens = GetComponentsInChildren<Tweener>();
}

void ActiveTweens::OnStarted() {
    OnToggleChange(GetComponent<Toggle>()->IsOn());
}

void ActiveTweens::OnToggleChange(bool isOn) {
    for (const Ref<Tweener> tween : _tweens) tween->Play(isOn);
}

void ResetTweenOnEnable::OnEnabled() {
    for (const Ref<Tweener> tween : GetComponents<Tweener>()) {
        tween->SetEnabled(true);
        tween->ResetToBeginning();
    }
}
