#pragma once
#include "core/Team.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

class DominationController;
namespace Engine {
class Material;
class ParticleSystem;
class Renderer;
} // namespace Engine

/// The flag on a pole that shows who dominates the area. It hides in every other mode.
class FlagController final : public Engine::Component {
    ENGINE_COMPONENT(FlagController)

public:
    void SetObjective(Ref<DominationController> objective, Team localTeam);

    void OnStarted() override;

private:
    void UpdateFlag();
    void Show(Ref<Engine::Material> look, Color burst);

    Ref<Engine::Renderer> _flag;
    Ref<Engine::Material> _whiteFlag, _redFlag, _blueFlag;
    Ref<Engine::ParticleSystem> _particle;

    Ref<DominationController> _objective;
    Team _team = Team::A;
};
