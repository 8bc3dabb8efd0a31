/*
 * Opens and closes the popups found below this object, keyed by their exact type. Showing pushes a
 * popup on the stack before it runs, and going back pops it before it hides, so callbacks already
 * see the new top.
 */
#include "presentation/shell/PopupManager.h"

#include "base/Fields.h"

DESCRIBE(PopupManager, OPTIONAL(_showScreenEvent, _hideScreenEvent), METHODS(Back))

void PopupManager::OnCreated() {
    SetInstance(this);
    for (const Ref<PopupWindow> popup : GetComponentsInChildren<PopupWindow>(Engine::Inactive::Include)) {
        // Of two popups with the same type, the later one found replaces the earlier.
        _popupCache[&popup->Type()] = popup;
        popup->GetObject().SetActive(false);
    }
}

Ref<PopupWindow> PopupManager::GetScreen(const TypeInfo& screenType) const {
    const auto cached = _popupCache.find(&screenType);
    return cached == _popupCache.end() ? nullptr : cached->second;
}

Ref<PopupWindow> PopupManager::ShowScreen(const TypeInfo& screenType) {
    const Ref<PopupWindow> popup = GetScreen(screenType);
    // Returned without a second Show, so its animation does not restart.
    if (!popup || popup == Top()) return popup;
    Push(popup);
    popup->Show();
    _showScreenEvent.Raise(popup);
    return popup;
}

void PopupManager::Back() {
    const Ref<PopupWindow> popup = Pop();
    if (!popup) return;
    popup->Hide();
    _hideScreenEvent.Raise(popup);
}

Ref<PopupWindow> PopupManager::Pop() {
    const Ref<PopupWindow> popup = Top();
    if (HasPopup()) _stack.pop_back();
    return popup;
}

void PopupManager::SetTopActive(bool active) {
    if (Top()) Top()->GetObject().SetActive(active);
}
