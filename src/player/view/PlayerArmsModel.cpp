/*
 * Shows the first-person arms and passes on what happens to them. `SetLogic` ties them to a player
 * and dresses them in that hero's mesh and material. Each respawn of that player then raises the
 * protection signal and wakes the late frame, which watches until the protection ends. Names sent
 * by the animation become events for whoever listens.
 */
#include "player/view/PlayerArmsModel.h"

#include "base/Fields.h"
#include "core/AnimationEvents.h"
#include "core/utils/SceneUtils.h"
#include "data/items/CharacterDataItem.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "player/controller/PlayerController.h"
#include "presentation/audio/ConsumableAudio.h"
#include "presentation/audio/WeaponAudio.h"

using namespace Engine;

DESCRIBE(ArmsVisualData, FIELDS(_armMesh, _armMaterial))
DESCRIBE(PlayerArmsModel, FIELDS(_weaponSlots, _armRenderer, _hand, _weaponAnimationEvents, consumableAnimationEvents),
         METHODS(AnimationEvent))

void PlayerArmsModel::OnCreated() {
    GetObject().SetLayerRecursively(FirstPersonLayer);
    const Ref<Animator> animator = GetComponent<Animator>();
    animator->IkPass.Add(this, [this, animator] { _rightHand.Reach(*animator, HumanBone::RightHand); });
}

void PlayerArmsModel::SetLogic(Ref<PlayerController> player) {
    // Otherwise the former player's respawn would still start the protection here, and setting the
    // same player twice would start it twice.
    if (_player) _player->OnRespawn.Remove(this, &PlayerArmsModel::Respawn);
    _player = player;
    player->OnRespawn.Add(this, &PlayerArmsModel::Respawn);

    const Ref<ArmsVisualData> visual =
        player->CharacterItem()->Data()->ArmsVisualData()->GetComponent<ArmsVisualData>();
    _armRenderer->SetMesh(visual->ArmMesh());
    _armRenderer->SetMaterials({visual->ArmMaterial()});
}

// Names must match exactly. When one has no slot, the parts before it are already in theirs.
void PlayerArmsModel::ParentWeapon(const std::vector<Ref<SceneObject>>& parts) {
    for (const Ref<SceneObject> part : parts) {
        const auto slot = std::ranges::find(_weaponSlots, part->Name(), [](auto each) { return each->Name(); });
        if (slot == _weaponSlots.end()) throw Error(ErrorKind::KeyNotFound, "The arms have no slot " + part->Name());
        part->SetParent(*slot);
        Utils::ResetLocal(*part);
    }
}

// The signal is raised for the end as well as the beginning. After the end, the next late frame
// puts the hook to rest.
void PlayerArmsModel::RespawnSafe(bool safe) {
    _isSafe = safe;
    if (safe) WakeHooks(HasLateFrame);
    RespawnSafeShown.Raise(safe);
}

void PlayerArmsModel::OnLateFrame() {
    // Only a protected respawn wakes it.
    if (!_isSafe) return IdleHooks(HasLateFrame);
    if (_player && !_player->IsSafeRespawn()) RespawnSafe(false);
}

void PlayerArmsModel::SetAudioToAnimationEvents(ConsumableAudioPlayer& audioPlayer) {
    audioPlayer.SetAudioToAnimationEvents(*consumableAnimationEvents);
}

void PlayerArmsModel::SetAudioToAnimationEvents(WeaponAudioPlayer& audioPlayer) {
    audioPlayer.SetAudioToAnimationEvents(*_weaponAnimationEvents);
}

// Looks for words anywhere in the name, with case counting, and one name may raise several events:
// "release_particle1" raises both `ReleaseObject` and `EventParticle` with 1.
void PlayerArmsModel::AnimationEvent(const std::string& name) {
    const auto mentions = [&](std::string_view word) { return name.find(word) != std::string::npos; };
    if (mentions("release")) ReleaseObject.Raise();
    if (mentions("particle1")) EventParticle.Raise(1);
    if (mentions("loopedReload")) LoopedReload.Raise();
    if (mentions("disableHand")) DisableHand.Raise();
}
