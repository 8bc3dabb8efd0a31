#pragma once
#include "base/Event.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

/// Carries its object along the poses of its nodes, in order, at a steady speed, turning on the way; then raises
/// `EventFinishedPath`. A camera on the object gives a fly-over.
class FlyPath final : public Engine::Component {
    ENGINE_COMPONENT(FlyPath)

public:
    Event<> EventFinishedPath;

    void StartPath();
    bool Finished() const { return _finished; }

    void OnStarted() override;

private:
    Routine Fly();

    std::vector<Ref<Engine::SceneObject>> _nodes;
    /// Metres a second.
    float _speed = 8;
    bool _moveOnStart = true;
    bool _finished = false;
};
