#pragma once
#include "engine/scene/Component.h"

class FXManager;

namespace Engine {
class Camera;
}

/// A shooting range for whoever works on impacts (`gravik --scene HitRange`): the keys 1 to 4 aim at the targets,
/// Space shoots where the camera looks, B switches the blood setting, and - and = step the quality tier (the lowest
/// keeps no blood).
class HitRange final : public Engine::Component {
    ENGINE_COMPONENT(HitRange)

public:
    void Aim(int target);
    void Shoot();
    /// The material that the last shot hit, and the clip that its impact played.
    const std::string& LastMaterial() const { return _lastMaterial; }
    const std::string& LastSound() const { return _lastSound; }

    void OnStarted() override;
    void OnFrame() override;

private:
    Ref<Engine::Camera> _camera;
    Ref<FXManager> _impacts;
    std::vector<Ref<Engine::SceneObject>> _targets;
    std::string _lastMaterial, _lastSound;
};
