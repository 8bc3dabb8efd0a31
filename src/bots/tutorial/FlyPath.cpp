/*
 * Samples a spline through the nodes into parallel arrays of positions, directions and speeds,
 * then moves a target point along them while the object eases after it. Playing sets the start,
 * the direction and the end pose; each step then advances the target, counts down any wait and
 * moves the object. Node n lies at sample n * Stride(), which is how arrivals, waits and inserted
 * nodes are matched to samples. Two flags steer the flight: _running lets the target travel, and
 * _enabled lets the object move, so the object can still settle after the target has stopped.
 */
#include "bots/tutorial/FlyPath.h"

#include "app/App.h"
#include "base/Fields.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

#include <algorithm>

using namespace Engine;

DESCRIBE(PathNode, OPTIONAL(_speedMultiplier, _waitTime, _path))
DESCRIBE(FlyPath, FIELDS(controlPoints),
         OPTIONAL(_moveSpeed, _moveAcceleration, _lookAcceleration, _moveOnStart, _startAtPosition, _updateWithPhysics,
                  _count))

namespace {

/// The object has settled when it is this close to the end pose, in metres and degrees.
constexpr float SettledDistance = 0.01f;
constexpr float SettledAngle = 0.1f;
/// Where the second node of a new path goes, ahead of the path's object.
constexpr float FirstStep = 5;

// At t = 0 the result is exactly `from` and at t = 1 exactly `to`, so the curve passes through its
// keys. Half-way the weights are -0.0625, 0.5625, 0.5625 and -0.0625.
template <class T> T CatmullRom(T before, T from, T to, T after, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return before * (-0.5f * t3 + t2 - 0.5f * t) + from * (1.5f * t3 - 2.5f * t2 + 1) +
           to * (-1.5f * t3 + 2 * t2 + 0.5f * t) + after * (0.5f * t3 - 0.5f * t2);
}

/// The spline through `keys`, with `count` samples between two keys and the ends held.
std::vector<Vector3> Spline(const std::vector<Vector3>& keys, int count) {
    const int last = static_cast<int>(keys.size()) - 1;
    // Indices beyond the ends repeat the end key, which gives the first and last segments their
    // missing neighbour.
    const auto key = [&](int index) { return keys[std::clamp(index, 0, last)]; };
    std::vector<Vector3> samples{keys.front()};
    // Each segment adds its samples and its end key: three keys with a count of 7 give 1 + 2 * 8 =
    // 17 samples, with the keys at 0, 8 and 16.
    for (int s = 0; s < last; ++s)
        for (int k = 1; k <= count + 1; ++k)
            samples.push_back(
                CatmullRom(key(s - 1), key(s), key(s + 1), key(s + 2), static_cast<float>(k) / (count + 1)));
    return samples;
}

} // namespace

void FlyPath::OnCreated() {
    _rigidBody = GetComponent<RigidBody>();
}

void FlyPath::OnStarted() {
    GeneratePath();
    // In physics mode the body must not be kinematic, because Follow then steers it by velocity.
    if (_rigidBody) _rigidBody->SetKinematic(!_updateWithPhysics);
    if (_startAtPosition) GetObject().SetPose(points[0], SampleRotation(0));
    currentPoint = 0;
    if (_moveOnStart) {
        _running = true;
        _enabled = true;
        PlayForward(true);
    }
}

void FlyPath::OnDisabled() {
    _running = false;
    _enabled = false;
}

void FlyPath::OnPhysicsStep() {
    if (_updateWithPhysics) CameraMovement(Time::Delta());
}

void FlyPath::OnFrame() {
    if (_updateWithPhysics) return;
    // The counter goes from 0 to 5, so six calls return here and the seventh moves the object. It
    // is not reset, so a later flight starts without this delay.
    if (_initialFrameDelayCounter <= InitialFrameDelay) {
        ++_initialFrameDelayCounter;
        return;
    }
    CameraMovement(Time::Delta());
}

Ref<PathNode> FlyPath::GetNode(int nodeIndex) const {
    if (controlPoints.empty()) return nullptr;
    return controlPoints[std::clamp(nodeIndex, 0, static_cast<int>(controlPoints.size()) - 1)];
}

void FlyPath::GeneratePath() {
    while (controlPoints.size() < 2) AddLast();
    // World poses are copied, so the samples stay put while the object flies. Nodes created under
    // the path's object move along with it, so sampling again in mid-flight would read their
    // shifted poses.
    std::vector<Vector3> positions, nodeForwards, nodeUps;
    for (const Ref<PathNode>& node : controlPoints) {
        const SceneObject& object = node->GetObject();
        positions.push_back(object.Position());
        nodeForwards.push_back(object.Forward());
        nodeUps.push_back(object.Up());
        if (!node->PathManager()) node->SetPathManager(this);
    }
    points = Spline(positions, _count);
    forwards = Spline(nodeForwards, _count);
    ups = Spline(nodeUps, _count);

    // The loop fills each segment up to the sample before its end node, and the very last sample
    // is set after it. Between multipliers 1 and 2 with a count of 7, the fourth sample after the
    // node gets 1.5.
    speeds.assign(points.size(), 0);
    for (size_t s = 0; s + 1 < controlPoints.size(); ++s)
        for (int i = 0; i <= _count; ++i)
            speeds[s * Stride() + i] =
                Math::Lerp(controlPoints[s]->SpeedMultiplier(), controlPoints[s + 1]->SpeedMultiplier(),
                           static_cast<float>(i) / Stride());
    speeds.back() = controlPoints.back()->SpeedMultiplier();
}

Quaternion FlyPath::SampleRotation(int sample) const {
    return Quaternion::LookRotation(forwards[sample], ups[sample]);
}

void FlyPath::PlayForward(bool resetPosition) {
    StartPlay(1, resetPosition);
}

void FlyPath::PlayReverse(bool resetPosition) {
    StartPlay(-1, resetPosition);
}

void FlyPath::StartPlay(int direction, bool resetPosition) {
    if (points.empty()) GeneratePath();
    const int first = direction > 0 ? 0 : SampleCount() - 1;
    const int last = direction > 0 ? SampleCount() - 1 : 0;
    // Only the target is released here; _enabled is not touched, so nothing moves until OnStarted
    // or Enable has set it.
    _running = true;
    interPoint = 0;
    _lastPosition = points[last];
    _lastRotation = SampleRotation(last);
    if (resetPosition) GetObject().SetPose(points[first], SampleRotation(first));
    _direction = direction;
    currentPoint = first;
    _waitingTime = GetNode(direction > 0 ? 0 : static_cast<int>(controlPoints.size()) - 1)->WaitTime();
}

void FlyPath::Enable() {
    _running = true;
    _enabled = true;
    // A flight interrupted further along resumes where it was, while one still at the first sample
    // starts over. After PlayReverse the current sample is the last one, so the reverse flight is
    // kept.
    if (currentPoint == 0) PlayForward(true);
}

void FlyPath::CameraMovement(float seconds) {
    if (!_enabled || SampleCount() < 2) return;
    // The flight is for the player to see: it holds while the loading screen covers it.
    if (App::IsValid() && App::IsLoading()) return;
    if (_running && _waitingTime <= 0) Advance(seconds);
    // A wait that Advance has just set already loses this step's time.
    if (_waitingTime > 0) _waitingTime -= seconds;

    // Stays in range because Advance stops one sample short of the end: with 17 samples, forward
    // play ends at 15 with `next` at 16, and reverse play at 1 with `next` at 0.
    const int next = currentPoint + _direction;
    _targetPosition = Vector3::LerpUnclamped(points[currentPoint], points[next], interPoint);
    _targetRotation =
        Quaternion::LookRotation(Vector3::LerpUnclamped(forwards[currentPoint], forwards[next], interPoint),
                                 Vector3::LerpUnclamped(ups[currentPoint], ups[next], interPoint));
    Follow(seconds);

    const SceneObject& object = GetObject();
    if (Vector3::Distance(object.Position(), _lastPosition) < SettledDistance &&
        Quaternion::Angle(object.Rotation(), _lastRotation) < SettledAngle) {
        // Switched off before the event is raised, so a listener that calls Enable is not
        // overruled.
        _enabled = false;
        EventFinishedPath.Raise();
    }
}

void FlyPath::Advance(float seconds) {
    // The lower bound avoids a division by zero where two samples coincide.
    const float length = std::max(Vector3::Distance(points[currentPoint], points[currentPoint + _direction]), 1e-4f);
    // The fraction grows with the distance travelled: speed 2 for 0.02 s over a gap of 0.5 adds
    // 0.08.
    interPoint += _moveSpeed * speeds[currentPoint] * seconds / length;
    if (interPoint <= 1) return;
    currentPoint += _direction;
    const int end = _direction > 0 ? SampleCount() - 1 : 0;
    if (currentPoint == end) {
        interPoint = 1;
        _running = false;
        currentPoint = end - _direction;
        GetNode(end / Stride())->Arrive();
        return;
    }
    if (currentPoint % Stride() == 0) {
        const Ref<PathNode> node = GetNode(currentPoint / Stride());
        node->Arrive();
        _waitingTime = node->WaitTime();
    }
    // A pause holds the target exactly on the node, so the overshoot is dropped.
    if (_waitingTime > 0) {
        interPoint = 0;
        return;
    }
    const float nextLength =
        std::max(Vector3::Distance(points[currentPoint], points[currentPoint + _direction]), 1e-4f);
    // Carries the overshoot over as a distance: 1.25 of a gap of 2 is 0.5 too far, which is half
    // of a next gap of 1. One call passes at most one sample.
    interPoint = length * (interPoint - 1) / nextLength;
}

void FlyPath::Follow(float seconds) {
    SceneObject& object = GetObject();
    const Quaternion rotation = Quaternion::Slerp(object.Rotation(), _targetRotation, _lookAcceleration * seconds);
    if (!_updateWithPhysics) {
        object.SetPose(Vector3::Lerp(object.Position(), _targetPosition, _moveAcceleration * seconds), rotation);
        return;
    }
    // The speed is in proportion to the gap: 0.4 m behind at the default 5 gives 2 m/s, so the
    // object slows as it closes in.
    const Vector3 velocity = (_targetPosition - object.Position()) * _moveAcceleration;
    if (_rigidBody && !_rigidBody->IsKinematic()) {
        _rigidBody->SetSpin(Vector3{});
        _rigidBody->SetVelocity(velocity);
        object.SetRotation(rotation);
    } else {
        // Without a body of its own the object travels as one would.
        object.SetPose(object.Position() + velocity * seconds, rotation);
    }
}

Ref<PathNode> FlyPath::CreateNode() {
    const Ref<SceneObject> object = SceneObject::Create("Node", &GetObject());
    const Ref<PathNode> node = object->AddComponent<PathNode>();
    node->SetPathManager(this);
    return node;
}

Ref<PathNode> FlyPath::AddLast() {
    const Ref<PathNode> node = CreateNode();
    SceneObject& object = node->GetObject();
    const size_t count = controlPoints.size();
    if (count == 0) {
        object.SetLocalPose(Vector3{}, Quaternion::Identity);
    } else if (count == 1) {
        const SceneObject& first = controlPoints[0]->GetObject();
        object.SetPose(GetObject().Position() + GetObject().Forward() * FirstStep, first.Rotation());
        node->SetSpeedMultiplier(controlPoints[0]->SpeedMultiplier());
    } else {
        const SceneObject& last = controlPoints[count - 1]->GetObject();
        const SceneObject& beforeLast = controlPoints[count - 2]->GetObject();
        // Mirrors the node before the last across the last one: 7 and 10 give 13.
        object.SetPose(last.Position() * 2 - beforeLast.Position(), last.Rotation());
        node->SetSpeedMultiplier(controlPoints[count - 1]->SpeedMultiplier());
    }
    controlPoints.push_back(node);
    return node;
}

Ref<PathNode> FlyPath::AddAfterNode(const Ref<PathNode>& node) {
    const auto found = std::ranges::find(controlPoints, node);
    if (found == controlPoints.end() || found + 1 == controlPoints.end()) return AddLast();
    if (points.empty()) GeneratePath();
    const int index = static_cast<int>(found - controlPoints.begin());
    // The middle sample of the segment, such as 12 for node 1 with a stride of 8. This holds only
    // if the samples were generated from the present list of nodes.
    const int sample = index * Stride() + Stride() / 2;
    const Ref<PathNode> added = CreateNode();
    added->GetObject().SetPose(points[sample], SampleRotation(sample));
    added->SetSpeedMultiplier(speeds[sample]);
    controlPoints.insert(controlPoints.begin() + index + 1, added);
    RefreshNodes();
    return added;
}

void FlyPath::AddNodeLast(const Ref<PathNode>& node) {
    // The samples still describe the old list until GeneratePath runs again.
    controlPoints.push_back(node);
    RefreshNodes();
}

void FlyPath::AddNodeFirst(const Ref<PathNode>& node) {
    controlPoints.insert(controlPoints.begin(), node);
    RefreshNodes();
}

void FlyPath::RemoveNode(const Ref<PathNode>& node) {
    // Removes every entry equal to `node` from the list; the node's scene object is not destroyed
    // here.
    std::erase(controlPoints, node);
    RefreshNodes();
}
