#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Tweener;
}

/// A modal panel below the `PopupManager`, which opens and closes it. Its object is active only while it is shown.
/// It animates with the first tweener of its own object and of each active direct child.
class PopupWindow : public Engine::Component {
    ENGINE_COMPONENT(PopupWindow)

public:
    /// After every hide, and after a show that was animated.
    Event<PopupWindow&> EventAllAnimationsFinished;

    /// For the manager. A show during a hide calls the hide off.
    virtual void Show();
    virtual void Hide();

    /// For close buttons: closes whichever popup is on top.
    void Back();

    bool Dismissing() const { return _dismissing; }
    /// Whether the back key may close it.
    bool CanDismiss() const { return !_blockEscape; }
    bool IsActive() const { return GetObject().ActiveInHierarchy() || _dismissing; }

    bool animate = true;

protected:
    /// These run once the animation has ended. An override calls the base's.
    virtual void OnShow();
    virtual void OnHide();
    /// Redraws from the player's profile. Called after every login while the popup is shown.
    virtual void RefreshState() {}

    bool _blockEscape = false;

private:
    std::vector<Ref<Engine::Tweener>> Tweeners() const;
    void PlayTweeners(bool forward);
    void TweenFinished();
    void CompleteHide();
    void SetDismissing(bool dismissing);

    bool _dismissing = false;
    int _activeTweeners = 0;
};
