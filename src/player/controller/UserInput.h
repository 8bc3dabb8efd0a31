#pragma once
#include "engine/math/Vector.h"

#include <cstdint>

class SynchronizedRandom;
namespace Engine {
class NetworkReader;
class NetworkWriter;
} // namespace Engine

/// What a player wants in one physics step. 25 bytes on the wire.
struct UserInput {
    int32_t Tick = 0;
    /// x strafes right, y walks forward. The movement clamps its length to 1.
    Vector2 InputDirection{};
    bool Fire = false;
    bool Knock = false;
    /// Degrees a second: x turns right, y looks down.
    Vector2 AimDelta{};
    /// Only slots 0 and 1 survive the wire.
    int SelectedWeapon = 0;
    /// The shot-delay timer is running.
    bool UpdateDelayTimer = false;
    bool Scope = false;

    /// This tick's stream, from its start: every peer draws the same numbers. Keep it to draw more than one.
    SynchronizedRandom Random() const;
    /// False for what only a hostile client sends.
    bool IsFinite() const { return InputDirection.IsFinite() && AimDelta.IsFinite(); }

    void Serialize(Engine::NetworkWriter& writer) const;
    void Deserialize(Engine::NetworkReader& reader);
};

/// Where a player is after the input of one tick. 38 bytes on the wire.
struct PlayerState {
    int32_t Tick = 0;
    Vector3 Position{};
    /// The body's yaw and the aim's pitch, each from 0 to 360.
    Vector2 Rotation{};
    Vector3 Velocity{};
    bool Grounded = false;
    bool Knock = false;

    void Serialize(Engine::NetworkWriter& writer) const;
    void Deserialize(Engine::NetworkReader& reader);
};
