#pragma once
#include "core/UniqueId.h"
#include "engine/scene/Component.h"

class PlayerController;
namespace Engine {
class NetworkIdentity;
}

/// Marks what a player has put into the world, so that its damage is credited to that player.
class Owner final : public Engine::Component {
    ENGINE_COMPONENT(Owner)

public:
    /// `dataId` names the item that made it; the empty id stands for the owner's hero.
    void SetOwner(Ref<PlayerController> owner, UniqueId dataId);

    /// Both are empty once the player has left.
    Ref<PlayerController> OwnerPlayer() const { return _owner; }
    Ref<Engine::NetworkIdentity> OwnerId() const { return _ownerId; }
    UniqueId DataId() const { return _dataId; }

private:
    Ref<PlayerController> _owner;
    Ref<Engine::NetworkIdentity> _ownerId;
    UniqueId _dataId;
};
