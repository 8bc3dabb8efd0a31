#pragma once
#include "base/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"

class FlyPath;
namespace Engine {
class RigidBody;
}

/// A stop on a fly path: its object's pose is a control point of the spline, and the path slows, speeds up or
/// pauses here.
class PathNode final : public Engine::Component {
    ENGINE_COMPONENT(PathNode)

public:
    Event<> EventOnArrive;

    float SpeedMultiplier() const { return _speedMultiplier; }
    void SetSpeedMultiplier(float multiplier) { _speedMultiplier = multiplier; }
    /// Seconds.
    float WaitTime() const { return _waitTime; }
    void SetWaitTime(float seconds) { _waitTime = seconds; }
    Ref<FlyPath> PathManager() const { return _path; }
    void SetPathManager(Ref<FlyPath> path) { _path = path; }

    void Arrive() { EventOnArrive.Raise(); }

private:
    float _speedMultiplier = 1;
    float _waitTime = 0;
    Ref<FlyPath> _path;
};

/// Carries its object smoothly along a Catmull-Rom spline through its nodes, forward or back, easing after a target
/// point that travels along the samples; raises `EventFinishedPath` once the object has settled at the end. A camera
/// on the object gives a fly-over.
class FlyPath final : public Engine::Component {
    ENGINE_COMPONENT(FlyPath)

public:
    /// Frames counted before movement begins when it runs per frame.
    static constexpr int InitialFrameDelay = 5;

    Event<> EventFinishedPath;

    void PlayForward(bool resetPosition);
    void PlayReverse(bool resetPosition);
    void Enable();
    float MoveSpeed() const { return _moveSpeed; }
    void SetSpeed(float speed) { _moveSpeed = speed; }
    bool Enabled() const { return _enabled; }
    /// Null without nodes; any index is clamped onto the list.
    Ref<PathNode> GetNode(int nodeIndex) const;
    const std::vector<Ref<PathNode>>& Nodes() const { return controlPoints; }

    // ---- Editing ----

    /// A new node under the path, not yet listed.
    Ref<PathNode> CreateNode();
    /// Appends a node a straight step beyond the last two.
    Ref<PathNode> AddLast();
    /// Inserts a node half-way along the segment after `node`; after the last node, or one not listed, appends.
    Ref<PathNode> AddAfterNode(const Ref<PathNode>& node);
    void AddNodeLast(const Ref<PathNode>& node);
    void AddNodeFirst(const Ref<PathNode>& node);
    void RemoveNode(const Ref<PathNode>& node);
    void RefreshNodes() {}

    /// Samples the spline: `_count` points between two nodes, with the speed of each.
    void GeneratePath();
    const std::vector<Vector3>& Points() const { return points; }
    const std::vector<float>& Speeds() const { return speeds; }
    int CurrentPoint() const { return currentPoint; }
    float InterPoint() const { return interPoint; }
    /// One step of the travel, of `seconds` length.
    void CameraMovement(float seconds);

    void OnCreated() override;
    void OnStarted() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

private:
    int SampleCount() const { return static_cast<int>(points.size()); }
    int Stride() const { return _count + 1; }
    Quaternion SampleRotation(int sample) const;
    void StartPlay(int direction, bool resetPosition);
    void Advance(float seconds);
    void Follow(float seconds);

    float _moveSpeed = 2;
    float _moveAcceleration = 5;
    float _lookAcceleration = 3;
    bool _moveOnStart = true;
    bool _startAtPosition = true;
    bool _updateWithPhysics = true;
    int _count = 7;
    std::vector<Ref<PathNode>> controlPoints;

    std::vector<Vector3> points, forwards, ups;
    std::vector<float> speeds;
    int currentPoint = 0;
    float interPoint = 0;
    bool _running = false;
    bool _enabled = false;
    int _direction = 1;
    int _initialFrameDelayCounter = 0;
    Vector3 _targetPosition, _lastPosition;
    Quaternion _targetRotation, _lastRotation;
    float _waitingTime = 0;
    Ref<Engine::RigidBody> _rigidBody;
};
