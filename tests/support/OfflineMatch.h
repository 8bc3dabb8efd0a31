#pragma once
#include "core/GameMode.h"
#include "core/Team.h"
#include "player/controller/PlayerController.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

/// A fixture with a running offline match in the first arena, without bots: a deathmatch unless `Mode` says
/// otherwise. `human` is deployed, unprotected, and stands at `Open`, facing along +x.
class OfflineMatch : public testing::Test {
protected:
    virtual GameMode Mode() const { return GameMode::TeamDeathMatch; }

    /// The start of 20 metres of clear, level ground along +x.
    static constexpr Vector3 Open{-10, 0, 14};

    void SetUp() override;

    /// A loadout of first-level items, by their keys, with the starter's pistol and consumables.
    static std::shared_ptr<User::Loadout> MakeLoadout(const std::string& hero = "rockets",
                                                      const std::string& weapon = "carbine");
    /// A bot without a mind, deployed and unprotected: it does what `InjectInput` tells it.
    static Ref<PlayerController> AddDummy(Team team, Vector3 position,
                                          std::vector<std::shared_ptr<User::Loadout>> loadouts = {MakeLoadout()});
    static void Place(PlayerController& player, Vector3 position, float yaw, float pitch = 0);
    /// Stands the player `metres` away from the point, on the given side of it, and aims at it.
    static void AimFrom(PlayerController& player, Vector3 target, float metres, Vector3 side = Vector3::Back);
    /// Gives the human another first loadout, at once.
    void Equip(std::shared_ptr<User::Loadout> loadout);

    Ref<PlayerController> human;
};
