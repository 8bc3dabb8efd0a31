#pragma once
#include "core/Team.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Renderer;
}

/// The marker of a base: blue when it is the local team's, red when it is the enemy's, else white.
class DominationBase final : public Engine::Component {
    ENGINE_COMPONENT(DominationBase)

public:
    static constexpr bool ForDrawing = true;
    /// A renderer, and the "_Tint" that it takes for each owner.
    struct DominationBaseColor {
        DESCRIBED(DominationBaseColor)
        Ref<Engine::Renderer> renderer;
        Color blue, red, white;
    };

    void SetColors(Team owner, Team playerTeam);

    void OnLateFrame() override;

private:
    std::vector<DominationBaseColor> _renderers;
    /// Its glowing parts take the base colour.
    Ref<Engine::Renderer> _mesh;
    /// It fades as the camera comes near, so that it never hides a fight.
    Ref<Engine::Renderer> _quad;
    Color _baseColorBlue, _baseColorRed, _baseColorWhite;
};

/// Turns its object about the upright axis to face the main camera.
class DominationFaceCamera final : public Engine::Component {
    ENGINE_COMPONENT(DominationFaceCamera)

public:
    static constexpr bool ForDrawing = true;
    void OnFrame() override;

private:
    bool _invert = true;
};
