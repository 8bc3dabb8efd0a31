#pragma once
#include "engine/scene/Component.h"

/// A marker on the screen that follows something in the world.
class WorldToScreenHudItem final : public Engine::Component {
    ENGINE_COMPONENT(WorldToScreenHudItem)

public:
    void SetTarget(Ref<Engine::SceneObject> target, bool show);
    bool IsVisible() const { return _visual->ActiveSelf(); }
    void Show() {}
    void Hide() {}
    void SetOffset(Vector3 offset);
    void SetObserver(Ref<Engine::SceneObject> observer);
    void SetVisibleThroughWalls(bool visible);

private:
    Ref<Engine::SceneObject> _visual;
    float _minDistance = 0, _maxDistance = 0, _minScale = 1;
};
