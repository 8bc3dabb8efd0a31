#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Material;
class Renderer;
} // namespace Engine

/// The visible model of a flag.
class FlagReferences final : public Engine::Component {
    ENGINE_COMPONENT(FlagReferences)

public:
    /// Blue for the local team's flag, else red.
    void SetIsPlayerTeam(bool isPlayerTeam);

private:
    Ref<Engine::Renderer> _renderer;
    Ref<Engine::Material> _flagBlue, _flagRed;
};
