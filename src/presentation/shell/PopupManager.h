#pragma once
#include "core/Singleton.h"
#include "engine/scene/SceneEvent.h"
#include "presentation/shell/PopupWindow.h"

#include <map>

/// Holds the one instance of each type of popup below its object, and the stack of those that are open:
///     PopupManager::Instance()->ShowScreen<ErrorPopup>()->Setup(title, text);
/// Popups are drawn in the order of the scene, not of the stack.
class PopupManager final : public Framework::Singleton<PopupManager> {
    ENGINE_COMPONENT(PopupManager)

public:
    /// The popup of exactly that type, not shown; empty when the scene has none.
    template <class T> Ref<T> GetScreen() const { return GetScreen(RecordType<T>()).template As<T>(); }
    Ref<PopupWindow> GetScreen(const TypeInfo& screenType) const;
    /// Pushes and shows it, unless it is on top already. One that lies lower in the stack is pushed a second time.
    template <class T> Ref<T> ShowScreen() { return ShowScreen(RecordType<T>()).template As<T>(); }
    Ref<PopupWindow> ShowScreen(const TypeInfo& screenType);

    /// Pops and hides the top popup, if there is one.
    void Back();
    template <class T> void BackUntil() {
        while (HasPopup() && !Top().template As<T>()) Back();
    }
    /// Whether there is a top popup that the back key may close.
    bool CanBack() const { return Top() && Top()->CanDismiss(); }

    Ref<PopupWindow> Top() const { return _stack.empty() ? nullptr : _stack.back(); }
    int Count() const { return static_cast<int>(_stack.size()); }
    bool HasPopup() const { return !_stack.empty(); }

    // These change the stack, or the top popup's object, and nothing else.
    void Push(Ref<PopupWindow> popup) { _stack.push_back(popup); }
    Ref<PopupWindow> Pop();
    void DisplayTop() { SetTopActive(true); }
    void HideTop() { SetTopActive(false); }

    void OnCreated() override;

private:
    void SetTopActive(bool active);

    SceneEvent<Ref<PopupWindow>> _showScreenEvent;
    SceneEvent<Ref<PopupWindow>> _hideScreenEvent;
    std::map<const TypeInfo*, Ref<PopupWindow>> _popupCache;
    std::vector<Ref<PopupWindow>> _stack;
};
