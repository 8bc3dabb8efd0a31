#pragma once
#include "presentation/shell/InfoPopupData.h"
#include "presentation/shell/UiTypes.h"

/// The layers of a match scene (the HUD, the prematch overlay, the tutorial panels), found, shown and hidden by the
/// kind of component that they carry.
class InGameScreens final : public Engine::Component {
    ENGINE_COMPONENT(InGameScreens)

public:
    /// The last one created.
    static Ref<InGameScreens> Instance() { return _instance; }

    /// The first live layer that carries a T.
    template <class T> Ref<T> GetScreen() const {
        for (const Ref<Engine::SceneObject> screen : _screens)
            if (screen)
                if (const Ref<T> found = screen->GetComponent<T>()) return found;
        return nullptr;
    }
    /// Activates only the first layer that carries a T.
    template <class T> Ref<T> ShowScreen() {
        const Ref<T> found = GetScreen<T>();
        if (found) found->GetObject().SetActive(true);
        return found;
    }
    /// Every layer that carries a T.
    template <class T> void HideScreen() {
        for (const Ref<Engine::SceneObject> screen : _screens)
            if (screen && screen->GetComponent<T>()) screen->SetActive(false);
    }
    static void HideAll();

    void OnCreated() override { _instance = this; }

private:
    static inline Ref<InGameScreens> _instance;

    std::vector<Ref<Engine::SceneObject>> _screens;
};

/// The small settings panel of a match: automatic shooting and double-tap weapon switching.
class InGameSettingsPopup final : public Engine::Component {
    ENGINE_COMPONENT(InGameSettingsPopup)

public:
    void ToggleAutoShoot();
    void ToggleDoubleTapSwitchWeapon();
    void ToggleHapticFeedback();
    /// Asks, then leaves the match for the menu; the match goes on without the player.
    void Leave();
    /// The back key in a match: it closes the popup on top, or else opens or closes this panel; after the match it
    /// opens nothing.
    void BackKey();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    /// Not offered in the intro, which a new player has to finish.
    Ref<Engine::SceneObject> _leave;
    InfoPopupData _confirmLeave;
    Ref<Engine::SceneObject> _hapticFeedbackGroup, _hapticFeedbackCheck;
    Ref<Engine::SceneObject> _autoShootGroup, _autoShootCheck;
    Ref<Engine::SceneObject> _doubleTapGroup, _doubleTapCheck;
};
