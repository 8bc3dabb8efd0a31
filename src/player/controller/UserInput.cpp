/*
 * Defines how inputs and player states travel over the network, and derives each input's random
 * numbers from its tick; writing and reading must keep the same field order.
 */
#include "player/controller/UserInput.h"

#include "core/SynchronizedRandom.h"
#include "match/network/MultiplayerManager.h"

SynchronizedRandom UserInput::Random() const {
    // Equal base seed and tick give the same sequence on both ends. The sum is unsigned, because
    // overflow then wraps instead of being undefined.
    const uint32_t seed = static_cast<uint32_t>(MultiplayerManager::RandomBaseSeed()) + static_cast<uint32_t>(Tick);
    return SynchronizedRandom(static_cast<int32_t>(seed));
}

void UserInput::Serialize(Engine::NetworkWriter& writer) const {
    // Only whether the weapon is the first one is sent, so any index other than 0 arrives as 1.
    writer.Write(Tick, InputDirection, Fire, Knock, AimDelta, SelectedWeapon != 0, UpdateDelayTimer, Scope);
}

void UserInput::Deserialize(Engine::NetworkReader& reader) {
    bool secondary = false;
    reader.Read(Tick, InputDirection, Fire, Knock, AimDelta, secondary, UpdateDelayTimer, Scope);
    SelectedWeapon = secondary ? 1 : 0;
}

void PlayerState::Serialize(Engine::NetworkWriter& writer) const {
    writer.Write(Tick, Position, Rotation, Velocity, Grounded, Knock);
}

void PlayerState::Deserialize(Engine::NetworkReader& reader) {
    reader.Read(Tick, Position, Rotation, Velocity, Grounded, Knock);
    // NaN or infinity would spread through every later blend and movement step, so the packet is
    // refused.
    if (!Position.IsFinite() || !Rotation.IsFinite() || !Velocity.IsFinite())
        throw Engine::MalformedPacket("a player's state is not finite");
}
