/*
 * Makes one player's body, voice and arms, and carries the view between the eyes and a place
 * behind the body. A switch only records the target view and wakes the late frame, which picks the
 * cameras, moves `_transitionFactor` and, once the threshold is crossed, makes the target the
 * current view. The third-person camera travels the way in both directions, and the first-person
 * cameras take over at the end of the way in. With third person as the target, the late frame goes
 * on to hold that camera clear of walls. Elimination and respawn use the same path, but are
 * listened to for the local human only.
 */
#include "player/view/PerspectiveControl.h"

#include "base/Fields.h"
#include "combat/weapons/WeaponManager.h"
#include "data/items/CharacterDataItem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "player/view/CharacterAudio.h"
#include "player/view/PlayerArmsModel.h"
#include "player/view/PlayerModel.h"
#include "player/view/SpectatorController.h"

using namespace Engine;

DESCRIBE(PerspectiveControl,
         FIELDS(_thirdPersonCamera, _firstPersonWeaponCamera, _firstPersonCamera, _firstPersonAudioListener,
                _thirdPersonAudioListener, _firstPersonTransform, _thirdPersonTransform, _localWeaponGroup, _sceneMask,
                _transitionCurve, _transitionSpeed, _modelSwithThreshold),
         PROPERTIES(CurrentPerspective, IsTransitioning, GetPlayerModel))

namespace {

/// Where a wall pushes the camera in, it also goes up by this much.
constexpr Vector3 WallLift{0, 0.25f, 0};
/// And keeps this far off the wall, or it would see into it.
constexpr float WallGap = 0.2f;

// Camera, tag and listener change together, so that a call for each view leaves one main camera
// and one active listener.
void UseAsMain(Camera& camera, SceneObject& listener, bool used) {
    camera.GetObject().SetTag(used ? "MainCamera" : "Untagged");
    camera.SetEnabled(used);
    listener.SetActive(used);
}

// The new object's own root must carry the `T`, as its children are not searched.
template <class T> void Replace(Ref<T>& visual, Ref<SceneObject> original, Ref<SceneObject> parent = nullptr) {
    if (visual) Destroy(visual->GetObject());
    visual = Instantiate(original, parent)->GetComponent<T>();
}

} // namespace

// Subscribing removes the old handlers first, so a second `Init` with the same controller does not
// answer an event twice. The controller must already know whether it is the local human, since the
// answer is stored here.
void PerspectiveControl::Init(Ref<PlayerController> controller, Ref<WeaponManager> weaponManager) {
    _player = controller;
    _weaponManager = weaponManager;
    _isLocalPlayer = controller->IsLocalHuman();
    _firstPersonAudioListener->SetActive(_firstPersonCamera->Enabled());
    _thirdPersonAudioListener->SetActive(_thirdPersonCamera->Enabled());
    if (!_isLocalPlayer) return;
    controller->OnRespawn.RemoveAll(this);
    controller->OnRespawn.Add(this, &PerspectiveControl::OnRespawn);
    controller->GetHealth()->OnEliminated.RemoveAll(this);
    controller->GetHealth()->OnEliminated.Add(this, [this](Ref<SceneObject> killer, auto) { OnEliminated(killer); });
}

// A null item changes nothing. Body and voice are compared by the item's unique id, so another
// item object with the same id keeps them.
void PerspectiveControl::SpawnCharacterVisual(const std::shared_ptr<CharacterDataItem>& character) {
    if (!character) return;
    const CharacterData& hero = *character->Data();
    if (!_currentCharacter || _currentCharacter->GetUniqueId() != character->GetUniqueId()) {
        Replace(_playerModel, hero.SkinTemplate());
        Replace(_audioPlayer, hero.AudioTemplate());
    }
    _currentCharacter = character;
    if (_isLocalPlayer) Replace(_playerArms, hero.ArmsTemplate(), GetObject());
    // `SetFirstPerson` runs only at a switch, so a body made while the view is already at the eyes
    // has to be told here.
    if (_currentPerspective == Perspective::FirstPerson) _playerModel->SwitchToFirstPerson();
}

// The body was made without a parent, so it does not go away with this object's children.
void PerspectiveControl::OnDestroyed() {
    if (_playerModel) Destroy(_playerModel->GetObject());
}

// ---- Switching ----

void PerspectiveControl::HeadFor(Perspective perspective) {
    // Asking again for the same target does nothing. Turning back before the threshold makes
    // target and current equal again: no transition is left, and the next late frame puts the
    // current view's cameras back.
    if (std::exchange(_targetPerspective, perspective) == perspective) return;
    _prepareCamToLerp = true;
    WakeHooks(HasLateFrame);
}

void PerspectiveControl::SwitchToFirstPerson() {
    if (_isLocalPlayer && !MatchManager::HasMatchEnded()) HeadFor(Perspective::FirstPerson);
}

// It goes by the current view, not the target. On the way to third person, before the threshold,
// the current view is still first person, so a second press asks for third person again and does
// not turn back.
void PerspectiveControl::SwitchCamera() {
    if (_currentPerspective == Perspective::FirstPerson)
        SwitchToThirdPerson();
    else
        SwitchToFirstPerson();
}

// Sets target and current view alike, so no transition is left to run. The body may be missing
// here, and as the wall probe starts from its hips, the plain rest point is used then.
void PerspectiveControl::SwitchToThirdPersonInstant() {
    _targetPerspective = Perspective::ThirdPerson;
    SetThirdPerson();
    const Vector3 place = _playerModel ? PlaceClearOfWalls().local : RestPosition();
    _thirdPersonCamera->GetObject().SetLocalPose(place, _thirdPersonTransform->LocalRotation());
    SetupCameras(Perspective::ThirdPerson);
}

// The weapon camera draws only at the eyes, and the remote weapons are switched the opposite way.
// It may run before `Init`, while there is no weapon manager.
void PerspectiveControl::SetupCameras(Perspective perspective) {
    const bool firstPerson = perspective == Perspective::FirstPerson;
    UseAsMain(*_thirdPersonCamera, *_thirdPersonAudioListener, !firstPerson);
    UseAsMain(*_firstPersonCamera, *_firstPersonAudioListener, firstPerson);
    _firstPersonWeaponCamera->SetEnabled(firstPerson);
    if (!_weaponManager) return;
    if (firstPerson) _weaponManager->ResetHeadbob();
    _weaponManager->SetRemoteWeaponsState(!firstPerson);
}

// Needs a body. It is reached from `AdvanceTransition`, which the late frame runs only when there
// is one.
void PerspectiveControl::SetFirstPerson() {
    _currentPerspective = Perspective::FirstPerson;
    WakeHooks(HasLateFrame);
    _transitionFactor = 0;
    SetupCameras(Perspective::FirstPerson);
    _playerModel->SwitchToFirstPerson();
    _localWeaponGroup->SetActive(true);
}

void PerspectiveControl::SetThirdPerson() {
    _currentPerspective = Perspective::ThirdPerson;
    // From here on the camera behind the body keeps clear of walls.
    WakeHooks(HasLateFrame);
    _transitionFactor = 1;
    if (_playerModel) _playerModel->SwitchToThirdPerson();
    _localWeaponGroup->SetActive(false);
}

// Leaves the current and target views as they are. The late frame sees that the third-person
// camera is off and does not move it for walls.
void PerspectiveControl::DisableCameras() {
    UseAsMain(*_thirdPersonCamera, *_thirdPersonAudioListener, false);
    UseAsMain(*_firstPersonCamera, *_firstPersonAudioListener, false);
    _firstPersonWeaponCamera->SetEnabled(false);
    if (_weaponManager) _weaponManager->SetRemoteWeaponsState(true);
}

void PerspectiveControl::DisableVisual() {
    _localWeaponGroup->SetActive(false);
    if (_playerModel) _playerModel->GetObject().SetActive(false);
}

// ---- The camera behind the body ----

void PerspectiveControl::OnLateFrame() {
    if (!_playerModel) return;
    // During a transition the third-person camera is the one that travels, also when the view is
    // leaving the eyes, so it must be on before the first step.
    if (std::exchange(_prepareCamToLerp, false))
        SetupCameras(IsTransitioning() ? Perspective::ThirdPerson : _currentPerspective);
    if (IsTransitioning()) AdvanceTransition();
    if (_targetPerspective == Perspective::ThirdPerson && _thirdPersonCamera->Enabled()) return KeepClearOfWalls();
    // Settled in a view that nothing moves, as every copy's is: it rests until the view or its cameras change.
    if (!_prepareCamToLerp && !IsTransitioning()) IdleHooks(HasLateFrame);
}

Vector3 PerspectiveControl::RestPosition() const {
    return _thirdPersonTransform->LocalPosition() + _thirdPersonCamOffset;
}

// With a speed of 2, a threshold of 0.5 and frames of 0.1 s, the way out runs 0.2, 0.4, 0.6. As
// 0.6 is past the threshold, `SetThirdPerson` sets the factor to 1, and the weight below is
// already taken from that 1. The way in mirrors this down to 0.
void PerspectiveControl::AdvanceTransition() {
    const float change = Time::Delta() * _transitionSpeed;
    if (_targetPerspective == Perspective::ThirdPerson) {
        _transitionFactor += change;
        if (_transitionFactor > _modelSwithThreshold) SetThirdPerson();
    } else {
        _transitionFactor -= change;
        if (_transitionFactor < _modelSwithThreshold) SetFirstPerson();
    }

    const float weight = _transitionCurve.Evaluate(_transitionFactor);
    const SceneObject& eye = *_firstPersonTransform;
    SceneObject& camera = _thirdPersonCamera->GetObject();
    // The position comes before the rotation, because a dead player's camera is turned towards the
    // eyes from where it now stands.
    camera.SetLocalPosition(Vector3::Lerp(eye.LocalPosition(), RestPosition(), weight));
    if (_dead)
        camera.SetRotation(
            Quaternion::Lerp(eye.Rotation(), Quaternion::LookRotation(eye.Position() - camera.Position()), weight));
    else
        camera.SetLocalRotation(Quaternion::Lerp(eye.LocalRotation(), _thirdPersonTransform->LocalRotation(), weight));
}

// Needs a body. For an unturned, unscaled rig at the origin, a wall hit at (0, 1, -2) with normal
// (0, 0, 1) gives (0, 1, -1.8) after the gap and (0, 1.25, -1.8) after the lift. The lift is added
// after the conversion, so it follows the rig's own up.
PerspectiveControl::ClearPlace PerspectiveControl::PlaceClearOfWalls() const {
    const SceneObject& rig = *_thirdPersonCamera->GetObject().Parent();
    const Vector3 pivot = _playerModel->BodyCenter()->Position();
    const Vector3 desired = rig.TransformPoint(RestPosition());
    const float reach = Vector3::Distance(desired, _firstPersonTransform->Position());
    const auto wall = Physics::CastRay(pivot, desired - pivot, reach, _sceneMask, Triggers::Ignore);
    if (!wall) return {RestPosition()};
    return {rig.InverseTransformPoint(wall->point + wall->normal * WallGap) + WallLift, true};
}

void PerspectiveControl::KeepClearOfWalls() {
    SceneObject& camera = _thirdPersonCamera->GetObject();
    const ClearPlace clear = PlaceClearOfWalls();
    // Brought into the parent's space, so that both distances are measured in the same space as
    // the camera's local position.
    const Vector3 pivot = camera.Parent()->InverseTransformPoint(_playerModel->BodyCenter()->Position());
    // It eases out, but comes in front of a wall at once: easing in would show the inside of the wall meanwhile.
    const bool beyondWall =
        clear.walled && Vector3::Distance(camera.LocalPosition(), pivot) > Vector3::Distance(clear.local, pivot);
    camera.SetLocalPosition(beyondWall
                                ? clear.local
                                : Vector3::Lerp(camera.LocalPosition(), clear.local, Time::Delta() * _transitionSpeed));
}

// ---- Death and respawn of the local human ----

void PerspectiveControl::OnEliminated(Ref<SceneObject> killer) {
    // From now on `AdvanceTransition` turns the camera towards the eyes instead of to its usual
    // angle.
    _dead = true;
    // Without a killer, or with one that is no player, the spectator is not told.
    const Ref<PlayerController> killingPlayer = killer ? killer->GetComponent<PlayerController>() : nullptr;
    const Ref<SpectatorController> spectator = MatchManager::Instance()->Spectator();
    if (spectator && killingPlayer && !_player->IsAlive()) spectator->PlayerKilled(killingPlayer);
    SwitchToThirdPerson();
    StartLookAtDeadPlayerRoutine(_player);
}

// The player and the body are checked again after every frame's wait, since either may be gone by
// then. It also ends when the player lives again or the match stops running, and then gives the
// camera its usual angle back.
Routine PerspectiveControl::LookAtDeadPlayer(Ref<PlayerController> player) {
    const Ref<SceneObject> camera = _thirdPersonCamera->GetObject();
    if (_playerModel) camera->SetLocalPosition(PlaceClearOfWalls().local);
    while (player && !player->IsAlive() && _playerModel && MatchManager::MatchRunning()) {
        camera->LookAt(_playerModel->BodyCenter()->Position());
        co_await NextFrame{};
    }
    camera->SetLocalRotation(_thirdPersonTransform->LocalRotation());
}

void PerspectiveControl::OnRespawn() {
    _dead = false;
    if (const Ref<SpectatorController> spectator = MatchManager::Instance()->Spectator()) spectator->StopSpectating();
    // Done here too, since the routine notices the living player only when it next resumes, while
    // the way back to the eyes starts now.
    _thirdPersonCamera->GetObject().SetLocalRotation(_thirdPersonTransform->LocalRotation());
    SwitchToFirstPerson();
}
