#pragma once
#include "engine/scene/Component.h"

class LogUltimate;

/// Shows the first loadout of the logged-in player with the match's own pick widgets (hero, weapons, consumables)
/// and an ultimate card counting down, so that their looks can be tried outside a match. Clicking a weapon or a
/// consumable selects it.
class LoadoutPreview final : public Engine::Component {
    ENGINE_COMPONENT(LoadoutPreview)

public:
    /// How many widgets it has made: none until a profile with a loadout is there.
    int Shown() const { return _shown; }

    void OnFrame() override;

private:
    void Show();

    Ref<Engine::SceneObject> _content;
    Ref<Engine::SceneObject> _heroTemplate, _weaponTemplate, _powerUpTemplate, _ultimateTemplate;
    /// Seconds that the card counts down from.
    float _ultimateSeconds = 9;
    int _shown = 0;
};
