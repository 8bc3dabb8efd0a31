#pragma once
#include "engine/navigation/Navigation.h"
#include "engine/scene/SceneObject.h"

/// A path over the navigation mesh, and how far along it a player is.
class PathFollower {
public:
    /// One step's way to go.
    struct Progress {
        /// Level, from the walker to the corner ahead.
        Vector3 offset;
        /// A corner was reached just now: `offset` leads to the next.
        bool turned = false;
        /// The last corner was reached just now.
        bool arrived = false;
    };

    /// False when there is a destination and no path to it. Either way the old path is gone.
    bool Calculate(Vector3 from, std::optional<Vector3> destination);
    void Clear();
    bool HasCornerAhead() const { return _currentCorner < _path.corners.size(); }
    /// Needs a corner ahead. One counts as reached from nearer than `reach`.
    Progress Advance(Vector3 position, float reach);

private:
    Engine::NavigationPath _path;
    size_t _currentCorner = 0;
};

/// Turns what a computer player wants into stick movements.
namespace Steering {

/// The move input that takes the body along `offset`. It eases off within 1 / `gain` metres.
Vector2 MoveInput(const Engine::SceneObject& body, Vector3 offset, float gain);

/// The degrees to turn right and to look down so as to aim along `direction`, which must not be zero.
Vector2 AimError(const Engine::SceneObject& body, Vector3 aim, Vector3 direction);

} // namespace Steering
