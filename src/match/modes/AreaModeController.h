#pragma once
#include "engine/math/Color.h"
#include "engine/math/Shapes.h"
#include "match/modes/GameModeController.h"

namespace Engine {
class Renderer;
}

/// A mode that is fought over the map's `DominationObjective`. The controller's own object draws that area.
class AreaModeController : public GameModeController {
    ENGINE_COMPONENT(AreaModeController)

public:
    /// The centre of the area's box.
    Vector3 OriginalPos() const { return _originalPos; }
    Vector3 Size() const { return _size; }
    /// By a point one metre above the player's feet.
    bool IsInside(const PlayerController& player) const;

    void Initialize() override { SetAreaSize(); }
    void OnStarted() override;

protected:
    using Players = std::vector<Ref<PlayerController>>;

    /// Those who are alive, inside and allowed to score.
    Players PlayersInside(Team team) const;
    /// How many of them there are, which a step asks for without needing the list.
    int CountInside(Team team) const;
    /// Leaves the transparency of the line and the ground as it is.
    void SetGroundColor(Color color);

private:
    void SetAreaSize();
    bool Holds(Ref<PlayerController> player) const;

    Ref<Engine::Renderer> _groundLine, _groundPlane;
    Vector3 _originalPos, _size;
};
