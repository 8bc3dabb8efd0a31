#pragma once
#include "presentation/shell/UiTypes.h"

namespace Engine {
class Camera;
}

/// A marker on the HUD that follows something in the world: the bar over a player, the marker of a flag. It moves
/// under the HUD's panel of markers, shows only in front of the camera, and shrinks with distance. The panel
/// moves it each frame and may nudge or hide it to keep it off the HUD and other markers.
class WorldToScreenHudItem final : public Engine::Component {
    ENGINE_COMPONENT(WorldToScreenHudItem)

public:
    static constexpr bool ForDrawing = true;
    /// `show` also makes it wanted; nothing changes when the target is the one followed.
    void SetTarget(Ref<Engine::SceneObject> target, bool show);
    void SetOffset(Vector3 offset) { _offset = offset; }
    void SetObserver(Ref<Engine::SceneObject> observer) { _observer = observer; }
    void Show() { SetVisible(true); }
    void Hide();
    /// Shows it 2 s later, unless it was ever hidden.
    Routine ShowDelay();
    bool VisibleThroughWalls() const { return _visibleThroughWalls; }
    void SetVisibleThroughWalls(bool visible) { _visibleThroughWalls = visible; }
    bool InView() const { return _visual->ActiveInHierarchy(); }
    bool IsVisible() const { return _visible; }
    /// Raised when it is made wanted or unwanted, by whoever does it.
    Event<> VisibilityChanged;
    float Distance() const { return _distance; }
    Ref<Engine::SceneObject> Visual() const { return _visual; }
    /// The scale at a depth, between the two ends of the range.
    Vector3 ScaleAt(float depth) const;

    /// Moves it to where `camera` sees its target. False when it is not to be drawn this frame.
    bool Follow(const Engine::Camera* camera);
    /// The target's depth before the camera, as of the last `Follow`.
    float Depth() const { return _depth; }
    /// Draws it, raised by `lift` layout units, or hides it for this frame.
    void Settle(float lift, bool shown);

    void OnCreated() override;
    void OnStarted() override;

private:
    void SetVisible(bool visible);

    float _minScale = 0.1f, _maxScale = 1, _maxDistance = 1000, _minDistance = 10;
    Ref<Engine::SceneObject> _visual;
    bool _interpolate = false, _transparentWhenCentralized = false;
    Ref<Engine::Canvas> _canvas;

    bool _visibleThroughWalls = true;
    Vector3 _scaleMin, _scaleMax;
    Ref<Engine::SceneObject> _target, _observer;
    bool _visible = false;
    Vector3 _offset;
    Ref<Engine::LayoutRect> _canvasRect, _myRect;
    Vector2 _prevPos;
    float _distance = 0, _depth = 0;
    bool _cancelShowDelay = false;
    Ref<Engine::AlphaGroup> canvasGroup;
};
