/*
 * Plays the first-person throw of one consumable on the player's arms. Init hands the weapon parts
 * to the arms; for each use SetupArms fits lens, animator graph and sound, enabling the view shows
 * the parts, and Throw fires the animation. When the arms raise ReleaseObject, the parts vanish
 * and the hand's particle effect starts, while the view itself stays active until it is disabled.
 */
#include "combat/consumables/LocalConsumable.h"

#include "base/Fields.h"
#include "base/Text.h"
#include "combat/RoundTrip.h"
#include "core/AnimatorHashes.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableData.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "player/controller/PlayerController.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerArmsModel.h"
#include "presentation/audio/ConsumableAudio.h"

using namespace Engine;

DESCRIBE(LocalConsumable, FIELDS(_weaponParts, _weaponCamera, _throwClip, consumableAudioPlayer, _armInfos),
         OPTIONAL(_particleEffect, _particleEffectLeftHand))
DESCRIBE(RemoteConsumable)

void LocalConsumable::Init(PlayerController& player, ConsumableData& consumableData) {
    _consumableData = consumableData;
    _player = player;
    _playerArms = player.GetPerspectiveControl()->PlayerArms();
    for (const Ref<SceneObject> part : _weaponParts) {
        if (CurrentArmInfo().isLeftHand) part->SetName(Text::Replace(part->Name(), "Right", "Left"));
        part->SetLayerRecursively(PlayerArmsModel::FirstPersonLayer);
    }
    _playerArms->ParentWeapon(_weaponParts);
}

const ArmInfo& LocalConsumable::CurrentArmInfo() const {
    return ArmInfo::Find(_armInfos, _player->CharacterItem()->Data()->CharacterCategory());
}

void LocalConsumable::SetupArms() {
    for (const Ref<SceneObject> effect : {_particleEffect, _particleEffectLeftHand})
        if (effect) effect->SetActive(false);
    _playerArms = _player->GetPerspectiveControl()->PlayerArms();
    CurrentArmInfo().ApplyLens(*_weaponCamera);
    _animator = _playerArms->GetComponent<Animator>();
    _animator->SetGraph(CurrentArmInfo().controller);
    // The arms may have that graph already, from a use just before.
    _animator->Rebind();
    // Removing first leaves a single handler however often the arms are set up.
    _playerArms->ReleaseObject.RemoveAll(this);
    _playerArms->ReleaseObject.Add(this, &LocalConsumable::DisableLocalRenderer);
    _playerArms->SetAudioToAnimationEvents(*consumableAudioPlayer);
}

void LocalConsumable::OnEnabled() {
    if (_playerArms) _playerArms->SetOffset(CurrentArmInfo().armPosition, CurrentArmInfo().armRotation);
    SetPartsActive(true);
}

void LocalConsumable::OnDisabled() {
    // Other views listen to the same arms, so a hidden one must drop out or it would react to
    // their release.
    if (_playerArms) _playerArms->ReleaseObject.RemoveAll(this);
    SetPartsActive(false);
}

void LocalConsumable::OnDestroyed() {
    // The parts were handed to the arms in Init, so they are removed explicitly here.
    for (const Ref<SceneObject> part : _weaponParts) Destroy(part);
}

void LocalConsumable::SetPartsActive(bool active) const {
    for (const Ref<SceneObject> part : _weaponParts)
        if (part) part->SetActive(active);
}

Routine LocalConsumable::Throw() {
    const std::optional<float> releaseTime = _throwClip->TimeOfEvent("throw");
    if (!releaseTime) throw Error(ErrorKind::KeyNotFound, "the throw clip has no \"throw\" event");
    // Times the release to when the server's object should appear: the request and the answer take
    // a round trip, with the item's delay between. A round trip of 0.1, a delay of 1 and a release
    // 0.4 into the clip give a wait of 0.7 seconds, so the hand opens at 1.1.
    co_await Seconds{RoundTripSeconds(*_player) + _consumableData->DelayTime() - *releaseTime};
    _animator->SetTrigger(Constants::AnimatorHashes::fire);
}

void LocalConsumable::DisableLocalRenderer() {
    SetPartsActive(false);
    const Ref<SceneObject> effect = CurrentArmInfo().isLeftHand ? _particleEffectLeftHand : _particleEffect;
    if (effect) effect->SetActive(true);
}
