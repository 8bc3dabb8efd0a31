#include "bots/tutorial/FlyPath.h"

#include "app/App.h"
#include "base/Fields.h"
#include "engine/scene/Time.h"

using namespace Engine;

DESCRIBE(FlyPath, FIELDS(_nodes), OPTIONAL(_speed, _moveOnStart))

void FlyPath::OnStarted() {
    if (_moveOnStart) StartPath();
}

void FlyPath::StartPath() {
    _finished = false;
    StartRoutine(Fly());
}

Routine FlyPath::Fly() {
    // The flight is for the player to see, so it waits for the loading screen to go.
    co_await Until{[] { return !App::IsValid() || !App::IsLoading(); }};
    SceneObject& object = GetObject();
    for (size_t i = 0; i + 1 < _nodes.size(); ++i) {
        const SceneObject& from = *_nodes[i];
        const SceneObject& to = *_nodes[i + 1];
        const float seconds =
            std::max(Vector3::Distance(from.Position(), to.Position()) / std::max(_speed, 0.01f), 0.01f);
        for (float time = 0; time < seconds; time += Time::Delta()) {
            const float t = time / seconds;
            const float eased = t * t * (3 - 2 * t);
            object.SetPosition(Vector3::LerpUnclamped(from.Position(), to.Position(), eased));
            object.SetRotation(Quaternion::Slerp(from.Rotation(), to.Rotation(), eased));
            co_await NextFrame{};
        }
    }
    if (!_nodes.empty()) object.SetPose(_nodes.back()->Position(), _nodes.back()->Rotation());
    _finished = true;
    EventFinishedPath.Raise();
}
