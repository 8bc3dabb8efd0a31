/*
 * Runs a player's inputs and keeps the states they lead to. Each input passes through movement,
 * weapons, melee and the fall check, and the state captured afterwards joins a history that
 * RewindState reads by age. RestoreState ends a rewind by forcing the latest captured state again.
 */
#include "base/Log.h"
#include "engine/scene/Time.h"
#include "player/controller/PlayerController.h"

using namespace Engine;

void PlayerController::OnReceiveInputs(std::span<const UserInput> inputs) {
    const double now = Time::RealNow();
    const bool refusedBefore = _inputPace.Refused() > 0;
    // ProcessInput moves the current tick forward, so an input repeated within one message is
    // dropped as well.
    for (const UserInput& input : inputs.first(std::min(inputs.size(), MaxInputs)))
        if (input.Tick > _currentServerState.Tick && input.IsFinite() && _inputPace.Admit(input.Tick, now))
            ProcessInput(input);
    if (!refusedBefore && _inputPace.Refused() > 0)
        Log::Warning("{}'s inputs come faster than the server's clock; those over its pace are dropped",
                     GetObject().Name());
}

void PlayerController::ProcessInput(const UserInput& input) {
    PerformMovement(input);
    UpdateWeapons(input);
    UpdateKnocking(input);
    KillIfFallen();
    UpdateServerState(input.Tick);
    _serverStateHistory.Add(_currentServerState);
    _isScoped = input.Scope;
}

PlayerState PlayerController::CaptureState(int32_t tick) const {
    return {.Tick = tick,
            .Position = GetObject().Position(),
            .Rotation = {BodyYaw(), AimPitch()},
            .Velocity = _velocity,
            .Grounded = _grounded,
            .Knock = _knock};
}

void PlayerController::ForceState(const PlayerState& state) {
    SetBodyPose(state.Position, state.Rotation.x);
    if (IsAlive()) SetPitch(state.Rotation.y);
    _grounded = state.Grounded;
    _velocity = state.Velocity;
}

void PlayerController::RewindState(float seconds) {
    if (_serverStateHistory.Length() == 0) return;
    // With steps of 0.02 s, a rewind of 0.1 s gives age 5; one that reaches past the history takes
    // its far end.
    const int age = Math::RoundToInt(seconds / Time::PhysicsStepLength);
    ForceState(_serverStateHistory[Math::Clamp(age, 0, _serverStateHistory.Length() - 1)]);
}

void PlayerController::SetLatency(int roundTrip) {
    _latencyHistory.Add(roundTrip);
    // The new sample is already in, so the length is at least 1. Samples of 40 and 61 give 101 / 2
    // = 50.
    int64_t sum = 0;
    for (int age = 0; age < _latencyHistory.Length(); ++age) sum += _latencyHistory[age];
    _currentLatencyMean = static_cast<int>(sum / _latencyHistory.Length());
}
