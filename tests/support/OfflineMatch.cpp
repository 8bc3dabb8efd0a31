/*
 * Brings up a singleplayer match in the sandbox scene and gives tests the means to arrange it.
 * `SetUp` must have run first, since the helpers work on the running `MatchManager` and on
 * `human`. Players are put in place by forcing their state, and frames are stepped in between so
 * that the game catches up.
 */
#include "support/OfflineMatch.h"

#include "app/App.h"
#include "data/ContentKey.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PublicProfile.h"
#include "engine/scene/Scenes.h"
#include "match/manager/MatchManager.h"
#include "match/network/NetworkUserProfile.h"

namespace {

template <class Data> auto ItemOf(const App::Table<Data>& table, const std::string& key) {
    return std::make_shared<typename Data::Item>(table.At(ContentKey::IdOf(key)));
}

// Ends the spawn protection at once, so that the player can be hurt from the start.
void MakeReady(PlayerController& player) {
    player.Deploy();
    player.FinishSafeSpawn();
}

} // namespace

void OfflineMatch::SetUp() {
    Engine::Scenes::LoadNow("Sandbox");
    // A failed assertion leaves `SetUp` here, before a match is asked for without a user.
    ASSERT_TRUE(StepUntil([] { return App::PrivateUser() != nullptr; }));
    const Ref<MatchManager> match = MatchManager::Instance();
    App::PlaySingleplayerMatch(match->GetMap(0), Mode(), {.dontFillMatchWithBots = true, .skipCountDown = true});
    // The match may run before its local player exists, and `human` is dereferenced right after,
    // so both are awaited.
    ASSERT_TRUE(StepUntil([&] { return match->LocalPlayer() && MatchManager::MatchRunning(); }));
    human = match->LocalPlayer();
    MakeReady(*human);
    Place(*human, Open, 90);
    StepSeconds(3);
}

// The kind of item is put before the key: "rockets" is looked up as "hero/rockets". The chosen
// weapon comes first and the pistol second.
std::shared_ptr<User::Loadout> OfflineMatch::MakeLoadout(const std::string& hero, const std::string& weapon) {
    const auto loadout = std::make_shared<User::Loadout>();
    loadout->character = ItemOf(App::GetAllCharactersData(), "hero/" + hero);
    loadout->weapons = {ItemOf(App::GetAllWeaponsData(), "weapon/" + weapon),
                        ItemOf(App::GetAllWeaponsData(), "weapon/pistol")};
    loadout->consumables = {ItemOf(App::GetAllConsumablesData(), "consumable/grenade"),
                            ItemOf(App::GetAllConsumablesData(), "consumable/medkit")};
    return loadout;
}

Ref<PlayerController> OfflineMatch::AddDummy(Team team, Vector3 position,
                                             std::vector<std::shared_ptr<User::Loadout>> loadouts) {
    MatchManager& match = *MatchManager::Instance();
    // Raising the match's own counter gives each dummy a new number.
    const auto profile = std::make_shared<NetworkUserProfile>("Dummy", team, ++match.MatchGlobalPlayerCounter, "", "",
                                                              0, 0, 0, true, UniqueId::Empty);
    profile->publicProfile = std::make_shared<User::PublicProfile>();
    profile->publicProfile->loadouts = std::move(loadouts);

    const Ref<PlayerController> dummy = Engine::Instantiate(MatchManager::PlayerTemplate(), position, {});
    dummy->SetIsBot(true);
    dummy->SetUserProfile(profile);
    // The profile is in place before the dummy is registered, and frames pass before it deploys.
    match.RegisterPlayer(dummy, team);
    StepFrames();
    MakeReady(*dummy);
    StepFrames();
    return dummy;
}

// The state is replaced as a whole: what is not named here takes its default. Yaw 90 faces along
// +x.
void OfflineMatch::Place(PlayerController& player, Vector3 position, float yaw, float pitch) {
    player.ForceState({.Position = position, .Rotation = {yaw, pitch}, .Grounded = true});
}

// `side` should be level and of length one, or the distance is not `metres`. For the target (2,
// 1.5, 3), 5 metres and the side (1, 0, 0), the player stands at (7, 0, 3) and looks along -x.
void OfflineMatch::AimFrom(PlayerController& player, Vector3 target, float metres, Vector3 side) {
    const Vector3 position = (target + side * metres).WithY(0);
    const float yaw = Quaternion::LookRotation(-side).EulerAngles().y;
    Place(player, position, yaw);
    StepFrames();
    // The pitch is measured from the shoot point, not the feet, so the player must already stand
    // there and have had frames to settle.
    const float pitch = Quaternion::LookRotation(target - player.ShootPoint()->Position()).EulerAngles().x;
    Place(player, position, yaw, pitch);
}

void OfflineMatch::Equip(std::shared_ptr<User::Loadout> loadout) {
    // Replaces the first loadout, which must exist, as `at` throws otherwise. The next call makes
    // the player take up index 0 again.
    human->UserProfile()->publicProfile->loadouts.at(0) = std::move(loadout);
    human->SetCharacterAndWeapon(0, true);
    StepFrames();
}
