/*
 * Hides the network delay on clients. The local player moves at once, keeps each input with its
 * resulting state, and replays the unconfirmed inputs when the server disagrees. Other players are
 * shown slightly in the past, blended between received states and steered towards the result. A
 * respawn interrupts this following until a state newer than the respawn arrives. The last methods
 * smooth only what is seen and leave the simulated position alone.
 */
#include "core/Constants.h"
#include "engine/net/NetworkClient.h"
#include "engine/scene/Time.h"
#include "match/network/NetworkMessageList.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "player/view/PlayerModel.h"

using namespace Engine;

namespace {

constexpr float Step = Time::PhysicsStepLength;
/// Metres by which the prediction may differ from the server before it is corrected.
constexpr float CorrectionThreshold = 0.1f;

/// With the flags of `from`.
PlayerState Blend(PlayerState from, const PlayerState& to, float t) {
    from.Position = Vector3::Lerp(from.Position, to.Position, t);
    from.Velocity = Vector3::Lerp(from.Velocity, to.Velocity, t);
    // LerpAngle takes the short way round: halfway from 350 to 10 is 0, where a plain blend would
    // turn through 180.
    from.Rotation = {Math::LerpAngle(from.Rotation.x, to.Rotation.x, t),
                     Math::LerpAngle(from.Rotation.y, to.Rotation.y, t)};
    return from;
}

} // namespace

// ---- The local player ----

void PlayerController::SendInput(const UserInputState& inputState) {
    _sendElapsedTime -= Step;
    _sentInputStates.push_back(inputState);
    _accumulatedInputs.push_back(inputState.Input);
    if (_sendElapsedTime > 0) return;

    _sendElapsedTime = SyncInterval();
    NetworkClient::Main().Send(Constants::NetworkMessages::CmdClientInputs,
                               NetworkMessageList<UserInput>(_accumulatedInputs));
    _accumulatedInputs.clear();
}

// Gives -1 when the tick is no longer stored, for instance because it was already confirmed or a
// respawn emptied the list.
int PlayerController::FindInputIndex(int32_t tick) const {
    const auto found = std::ranges::find(_sentInputStates, tick, [](const auto& sent) { return sent.Input.Tick; });
    return found == _sentInputStates.end() ? -1 : static_cast<int>(found - _sentInputStates.begin());
}

// Compares the server's position with the one predicted for the same tick, not with the present
// one, which is naturally further ahead.
void PlayerController::Reconciliate() {
    const int index = FindInputIndex(_currentServerState.Tick);
    if (index < 0) return;
    const float error = Vector3::Distance(_sentInputStates.at(index).State.Position, _currentServerState.Position);
    // Drops the confirmed input along with all older ones. With ticks 10 to 14 stored and the
    // server at 12, the index is 2, three entries go, and 13 and 14 remain for the replay. The
    // error has to be measured before this.
    _sentInputStates.erase(_sentInputStates.begin(), _sentInputStates.begin() + index + 1);
    if (error <= CorrectionThreshold) return;

    ++_corrections;
    // Starts from the server's state and repeats the remaining inputs, which brings the player
    // back to the present.
    ForceState(_currentServerState);
    for (auto& [input, state] : _sentInputStates) {
        PerformMovement(input);
        // Replaces the old prediction, or the next comparison would find the same error again.
        state = CaptureState(input.Tick);
    }
}

/// The view runs one step behind the simulation.
void PlayerController::InterpolateView() {
    // Runs from 0 right after a physics step towards 1 just before the next one; 0.005 s into a
    // step of 0.02 s it is 0.25.
    const float lerp = (Time::Now() - Time::PhysicsNow()) / Step;
    const VisualStateInterp& aim = _currentStateInterpAim;
    _aimAxisVisual->SetPose(Vector3::Lerp(aim.originPos, aim.destPos, lerp),
                            Quaternion::Lerp(aim.originRot, aim.destRot, lerp));
}

// ---- Remote copies ----

void PlayerController::StepRemoteCopy() {
    _lastDeserializeInterval += Step;
    if (!_respawning)
        FollowServerState(DelayedServerState());
    else if (_currentServerState.Tick > _lastRespawnTick)
        PlaceAtRespawn();
}

PlayerState PlayerController::DelayedServerState() {
    const float moment = Time::Now() - _remoteDelay;
    // Drops states until the first two enclose the delayed moment. With times 1.0, 1.1 and 1.2,
    // now at 1.25 and a delay of 0.1, the moment is 1.15: the first goes, and the result lies
    // halfway between the others.
    while (_receivedStates.size() > 1 && _receivedStates[1].time <= moment)
        _receivedStates.erase(_receivedStates.begin());
    // With fewer than two states there is nothing to blend, so the latest one is used directly.
    if (_receivedStates.size() < 2) return _currentServerState;
    const ReceivedState &from = _receivedStates[0], &to = _receivedStates[1];
    return Blend(from.state, to.state, Math::InverseLerp(from.time, to.time, moment));
}

void PlayerController::FollowServerState(const PlayerState& state) {
    SceneObject& root = GetObject();
    _grounded = state.Grounded;
    _knock = state.Knock;
    const float turn = Step * _aimInterp;
    root.SetRotation(Quaternion::Lerp(root.Rotation(), Quaternion::Euler(0, state.Rotation.x, 0), turn));
    _aimAxis->SetLocalRotation(
        Quaternion::Lerp(_aimAxis->LocalRotation(), Quaternion::Euler(state.Rotation.y, 0, 0), turn));

    const Vector3 gap = state.Position - root.Position();
    // Position gap and velocity difference both accelerate the copy, so it catches up smoothly
    // instead of jumping.
    _velocity += (gap * _positionInterp + (state.Velocity - _velocity) * _velocityInterp) * Step;
    // Overwrites the height part of the line above: height follows the gap directly, without
    // building up momentum. A gap of 0.5 with a factor of 10 gives 5 m/s.
    _velocity.y = gap.y * _positionInterp;
    root.SetPosition(root.Position() + _velocity * Step);
}

void PlayerController::PlaceAtRespawn() {
    SetBodyPose(_currentServerState.Position, _currentServerState.Rotation.x);
    // Replaces all older states, so that the copy does not glide from its place of death to the
    // spawn point.
    _receivedStates = {{Time::Now(), _currentServerState}};
    _velocity = {};
    _grounded = true;
    _respawning = false;
    _knock = false;
    UpdateColliders();
    _health->Reset();
    OnRespawn.Raise();
}

// ---- What is shown ----

void PlayerController::LerpBodyVisual() {
    SceneObject& body = Model()->GetObject();
    const float share = _visualLerp * Time::Delta();
    body.SetPose(Vector3::Lerp(body.Position(), GetObject().Position(), share),
                 Quaternion::Lerp(body.Rotation(), GetObject().Rotation(), share));
}

void PlayerController::SmoothRemoteVisuals() {
    // A frame without elapsed time would divide by zero below.
    if (Time::Delta() <= 0) return;
    const float share = _visualLerp * Time::Delta();
    // Measures the model that is seen, not the simulated object, so the smoothed velocity fits the
    // visible movement.
    const Vector3 position = Model()->GetObject().Position();
    _velocitySmooth = Vector3::Lerp(_velocitySmooth, (position - _prevPositionSmooth) / Time::Delta(), share);
    _prevPositionSmooth = position;
    _aimAxisVisual->SetLocalRotation(
        Quaternion::Lerp(_aimAxisVisual->LocalRotation(), _aimAxis->LocalRotation(), share));
}
