#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Cloth;
class Material;
class Renderer;
} // namespace Engine

/// The visible model of a flag.
class FlagReferences final : public Engine::Component {
    ENGINE_COMPONENT(FlagReferences)

public:
    /// Blue for the local team's flag, else red.
    void SetIsPlayerTeam(bool isPlayerTeam);
    /// Lays the cloth out at rest where the flag is now, so that it does not swing from a jump.
    void ClearClothSimulation();

private:
    Ref<Engine::Cloth> _cloth;
    Ref<Engine::Renderer> _renderer;
    Ref<Engine::Material> _flagBlue, _flagRed;
};
