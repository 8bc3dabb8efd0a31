#pragma once
#include "base/NotBuilt.h"
#include "engine/scene/Component.h"

namespace Clan {
struct Squad;
}

/// The player's clan and squad. It is a component of the application object.
class ClanManager final : public Engine::Component {
public:
    /// Null outside a squad.
    std::shared_ptr<Clan::Squad> LocalPlayerSquad() const {
        NOT_BUILT("ClanManager::LocalPlayerSquad");
        return nullptr;
    }
};
