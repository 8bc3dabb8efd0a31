/*
 * Shows a player's body to the world: pose, materials, shield, held things and ragdoll. `SetLogic`
 * binds it to a player, whose events and state drive the rest. `OnFrame` shows a change between
 * life and death once and feeds the animator while the player lives. The animator's IK pass then
 * marks that a fresh pose exists, and `OnLateFrame` bends the aim bones on top of it and reports
 * jumps and landings. Until a player is bound, both hooks do nothing.
 */
#include "player/view/PlayerModel.h"

#include "base/Fields.h"
#include "combat/weapons/RemoteWeapon.h"
#include "combat/weapons/WeaponManager.h"
#include "core/AnimatorHashes.h"
#include "core/utils/MathUtils.h"
#include "core/utils/SceneUtils.h"
#include "data/items/ConsumableDataItem.h"
#include "engine/animation/Animator.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "player/view/Ragdoll.h"

using namespace Engine;
namespace Hashes = Constants::AnimatorHashes;

DESCRIBE(PlayerModel::BoneGroup, FIELDS(Bones, RotationAxis, Multiplier))
DESCRIBE(PlayerModel,
         FIELDS(_animationMoveSpeed, _scaleFactor, _allyMaterial, _enemyMaterial, _aimAngleAdjust, _ragdollTemplate,
                _respawnShield, _enemyGlows, _loopUlt, _hand, _ultPropSlot, _model, _attachments, _aimBones),
         PROPERTIES(IsEnemy), METHODS(AnimationEvent, AutoSetupReferences))

namespace {

constexpr int SecondaryWeaponLayer = 1;
constexpr Color FlashColor{0.4f, 0, 0, 0};
constexpr float FlashSeconds = 0.2f;
/// The ground is looked for from this far above the feet to as far below.
constexpr float GroundProbeReach = 1;

/// What each name below a model stands for.
enum class Reference { Hand, Mesh, BackSlot, LegSlot, AimBone };
// `group` and `bone` count only for `AimBone`: group 0 is the spine upwards, 1 the right shoulder,
// 2 the left.
struct NamedReference {
    std::string_view name;
    Reference reference;
    /// The aim group and the bone in it.
    int group = 0, bone = 0;
};
// Models name their bones differently, so several names lead to the same place. The comparison is
// exact.
constexpr NamedReference NamedReferences[] = {{"HandSlot", Reference::Hand},
                                              {"SlotHandRight", Reference::Hand},
                                              {"HandSlotRight", Reference::Hand},
                                              {"Slot", Reference::Hand},
                                              {"MESH", Reference::Mesh},
                                              {"SlotBack", Reference::BackSlot},
                                              {"BackSlot", Reference::BackSlot},
                                              {"SecondSlot", Reference::LegSlot},
                                              {"SlotLeg", Reference::LegSlot},
                                              {"LegSlot", Reference::LegSlot},
                                              {"Spine", Reference::AimBone, 0, 0},
                                              {"ChestLower", Reference::AimBone, 0, 1},
                                              {"LowerChest", Reference::AimBone, 0, 1},
                                              {"ChestUpper", Reference::AimBone, 0, 2},
                                              {"UpperChest", Reference::AimBone, 0, 2},
                                              {"ShoulderRight", Reference::AimBone, 1, 0},
                                              {"RightShoulder", Reference::AimBone, 1, 0},
                                              {"ShoulderLeft", Reference::AimBone, 2, 0},
                                              {"LeftShoulder", Reference::AimBone, 2, 0}};

/// Grows the list to hold `index`.
template <class T> T& Slot(std::vector<T>& list, int index) {
    // Asking a list of one for index 2 makes it three long and leaves index 1 empty, which is why
    // `BendToAim` skips empty bones. The reference holds only until the list grows again.
    if (std::ssize(list) <= index) list.resize(index + 1);
    return list[index];
}

// Depth first, each object before its own children. `AutoSetupReferences` depends on this order
// when two names lead to the same place.
void Descendants(const SceneObject& parent, std::vector<Ref<SceneObject>>& found) {
    for (const Ref<SceneObject> child : parent.Children()) {
        found.push_back(child);
        Descendants(*child, found);
    }
}

// Every trigger that this model sets. One that the animator has not used up stays set, and would
// otherwise play after a death or respawn.
constexpr int AllTriggers[] = {Hashes::Died,
                               Hashes::Respawn,
                               Hashes::knock,
                               Hashes::RecallPrimaryWeapon,
                               Hashes::RecallSecondaryWeapon,
                               Hashes::RecallUltimate,
                               Hashes::ShootUltimate,
                               Hashes::EquipPowerUp,
                               Hashes::ThrowUpper,
                               Hashes::ThrowLower};

} // namespace

void PlayerModel::OnCreated() {
    _animator = GetComponent<Animator>();
    _animator->IkPass.Add(this, [this] {
        _posed = true;
        _leftHand.Reach(*_animator, HumanBone::LeftHand);
    });
    // Now, while the model is still in its rest pose: the joints' limits count from there.
    ragdoll = Instantiate(_ragdollTemplate)->GetComponent<Ragdoll>();
    ragdoll->Setup(_animator);
}

void PlayerModel::OnStarted() {
    if (_loopUlt) _animator->SetBool(Hashes::LoopUlt, true);
}

// The ragdoll is an object of its own without a parent, so it has to be destroyed along with the
// model.
void PlayerModel::OnDestroyed() {
    if (ragdoll) Destroy(ragdoll->GetObject());
}

// May be called again for another player: the old one's handlers go first, so its death or wounds
// no longer show on this body.
void PlayerModel::SetLogic(Ref<PlayerController> player) {
    if (_player) {
        _player->OnDied.RemoveAll(this);
        _player->OnRespawn.RemoveAll(this);
        _player->GetHealth()->OnHealthChanged.RemoveAll(this);
    }
    _player = player;
    player->OnDied.Add(this, &PlayerModel::Died);
    player->OnRespawn.Add(this, &PlayerModel::Respawn);
    player->GetHealth()->OnHealthChanged.Add(this, &PlayerModel::OnHealthChanged);
    GetObject().SetLocalScale(Vector3::One * _scaleFactor);
    // Where a server runs, the model is not sorted into ally or enemy here.
    if (!NetworkServer::Main().IsRunning())
        SetIsEnemy(player->GetTeam() != MatchManager::Instance()->LocalPlayerTeam());
}

PlayerModel::ObjectRef PlayerModel::Chest() const {
    return _animator->Bone(HumanBone::Chest);
}

// Also the point from which `PerspectiveControl` looks for walls, and at which it aims the camera
// on a dead player.
PlayerModel::ObjectRef PlayerModel::BodyCenter() const {
    return _animator->Bone(HumanBone::Hips);
}

// ---- Looks ----

const std::vector<Ref<Renderer>>& PlayerModel::Renderers() {
    // Inactive ones are included because `_model` is switched off in first person, and a list
    // first gathered then would miss them. An empty result is not kept, so the next call searches
    // again.
    if (_renderers.empty()) _renderers = _model->GetComponentsInChildren<Renderer>(Inactive::Include);
    return _renderers;
}

// Whatever plain meshes hang on the model, leaving out the skinned ones and the respawn shield.
std::vector<Ref<Renderer>> PlayerModel::WeaponRenderers() const {
    std::vector<Ref<Renderer>> carried;
    for (const Ref<MeshRenderer> renderer : GetComponentsInChildren<MeshRenderer>())
        if (!renderer.As<SkinnedMeshRenderer>() && !renderer->GetObject().IsInside(*_respawnShield))
            carried.push_back(renderer);
    return carried;
}

void PlayerModel::SetIsEnemy(bool isEnemy) {
    _isEnemy = isEnemy;
    for (const Ref<Renderer> renderer : Renderers()) renderer->SetMaterial(isEnemy ? _enemyMaterial : _allyMaterial);
    for (const ObjectRef glow : _enemyGlows) glow->SetActive(false);
}

// The enemy material is the base in both cases; `on` only adds the second material over it.
void PlayerModel::SetUavMaterial(Ref<Material> uav, bool on) {
    for (const Ref<Renderer> renderer : Renderers())
        renderer->SetMaterials(on ? std::vector{_enemyMaterial, uav} : std::vector{_enemyMaterial});
}

// Asks only the first renderer, which can speak for the others because the setters here give them
// all the same materials.
bool PlayerModel::HasMaterialInRederers(Ref<Material> material) {
    return !Renderers().empty() && std::ranges::count(Renderers().front()->SharedMaterials(), material) > 0;
}

// Works on the renderers and leaves the objects' active state to the switches of view, so neither
// undoes the other.
void PlayerModel::Hide() {
    for (const Ref<Renderer> renderer : Renderers()) renderer->SetEnabled(false);
}

void PlayerModel::Show() {
    for (const Ref<Renderer> renderer : Renderers()) renderer->SetEnabled(true);
}

void PlayerModel::SwitchToThirdPerson() {
    if (std::exchange(_thirdPerson, true)) return;
    _model->SetActive(true);
    _hand->SetActive(true);
}

// Ends the shield's display too, and going back to third person does not bring it back. A second
// call in a row does nothing.
void PlayerModel::SwitchToFirstPerson() {
    if (!std::exchange(_thirdPerson, false)) return;
    _model->SetActive(false);
    _hand->SetActive(false);
    RespawnSafe(false);
}

// The state is kept even when the shield stays hidden, so that `OnLateFrame` still watches for the
// end of the protection.
void PlayerModel::RespawnSafe(bool safe) {
    _isSafe = safe;
    _respawnShield->SetActive(safe && _thirdPerson);
}

// Only a loss flashes; healing or an unchanged value does not. An inactive body starts no routine.
void PlayerModel::OnHealthChanged(float health, float previous) {
    if (health < previous && GetObject().ActiveInHierarchy()) StartRoutine(Flash());
}

Routine PlayerModel::Flash() {
    // Set on each renderer and not in the material, which other bodies of the same side may be
    // using.
    for (const Ref<Renderer> renderer : Renderers()) renderer->Overrides().SetColor("_ColorAdd", FlashColor);
    co_await Seconds{FlashSeconds};
    for (const Ref<Renderer> renderer : Renderers()) renderer->Overrides().SetColor("_ColorAdd", Color::Black);
}

// ---- Actions ----

void PlayerModel::Trigger(AnimatorKey trigger) {
    _animator->SetTrigger(trigger);
}

void PlayerModel::RecallPrimaryWeapon() {
    Trigger(Hashes::RecallPrimaryWeapon);
}

void PlayerModel::RecallSecondaryWeapon() {
    Trigger(Hashes::RecallSecondaryWeapon);
}

void PlayerModel::RecallUltimate() {
    Trigger(Hashes::RecallUltimate);
}

void PlayerModel::ShootUltimate() {
    Trigger(Hashes::ShootUltimate);
}

// The old preview goes first, so preparing twice leaves one in the hand. As a child of `_hand` it
// is hidden along with it in first person.
void PlayerModel::PreparePowerUp(const ConsumableDataItem& item) {
    Trigger(Hashes::EquipPowerUp);
    Destroy(_consumablePreview);
    if (const ObjectRef held = item.Data()->ConsumableRemoteTemplate())
        _consumablePreview = Utils::Instantiate(held, _hand);
}

void PlayerModel::ShootPowerUp(const ConsumableDataItem& item) {
    Trigger(item.Data()->UpperThrow() ? Hashes::ThrowUpper : Hashes::ThrowLower);
    Destroy(_consumablePreview);
}

// ---- Each frame ----

void PlayerModel::Respawn() {
    // Only notes the state. The next `OnFrame` shows it, so the animator and ragdoll are changed
    // from one place.
    _receivedDeadState = _player->IsAlive() ? DeathState::Alive : DeathState::Dead;
}

void PlayerModel::OnFrame() {
    if (!_player) return;
    // `exchange` returns the state shown so far, so this runs once per change. A state that
    // changes and changes back between two frames shows nothing.
    if (std::exchange(_deadState, _receivedDeadState) != _receivedDeadState) ShowDeathState();
    // The player may already be dead before the state shown here has caught up, so both are asked.
    if (_deadState != DeathState::Dead && _player->IsAlive()) Animate();
}

// The order matters. The ragdoll lets go before the animator is told to respawn, and the triggers
// are cleared before the new one is set: `Died` and `Respawn` are in that list themselves and
// would be wiped at once. Reloading is cleared by hand, because `Animate` does not run for the
// dead.
void PlayerModel::ShowDeathState() {
    const bool alive = _deadState == DeathState::Alive;
    if (alive) ragdoll->Deactivate();
    for (const int trigger : AllTriggers) _animator->ResetTrigger(trigger);
    _animator->SetBool(Hashes::Reloading, false);
    Trigger(alive ? Hashes::Respawn : Hashes::Died);
    if (alive)
        RespawnSafe(true);
    else
        DropWeapons();
}

void PlayerModel::DropWeapons() {
    Destroy(_consumablePreview);
    // In first person the hand is switched off, and weapons under it would stay unseen even when
    // active.
    _hand->SetActive(true);
    for (const ObjectRef held : _hand->Children()) {
        // Each weapon is switched on, also one that was not in use. Children without a
        // `RemoteWeapon` are left as they are.
        if (const Ref<RemoteWeapon> weapon = held->GetComponent<RemoteWeapon>()) {
            held->SetActive(true);
            weapon->SetPhysics(true);
        }
    }
}

// The velocity is turned into the body's own directions. A body facing world +x and moving at (4,
// 0, 0), with `_animationMoveSpeed` 0.5, gives Forward 2 and Right 0, whichever way the world's
// axes lie.
void PlayerModel::Animate() {
    const Vector3 pace = GetObject().InverseTransformDirection(_player->VelocitySmooth()) * _animationMoveSpeed;
    const WeaponManager& weapons = *_player->GetWeaponManager();
    _animator->SetFloat(Hashes::Forward, pace.z);
    _animator->SetFloat(Hashes::Right, pace.x);
    _animator->SetBool(Hashes::Grounded, _player->Grounded());
    _animator->SetBool(Hashes::Reloading, _player->IsSinglePlayer() ? weapons.Reloading() : weapons.RemoteReload());
    // Weapon 0 uses the base pose; any other lays the second layer fully over it.
    _animator->SetLayerWeight(SecondaryWeaponLayer, weapons.SelectedWeapon() != 0 ? 1 : 0);
    if (_player->Knock()) Trigger(Hashes::knock);
}

void PlayerModel::OnLateFrame() {
    if (!_player) return;
    // The end of the protection is not announced to this model, so it is asked for each frame
    // until then.
    if (_isSafe && !_player->IsSafeRespawn()) RespawnSafe(false);
    // The server's flag is still to be replicated.
    if (!_player->IsServer()) _player->SetKnock(false);
    // A hidden or dead body needs no bending, and reports no jumps or landings.
    if (!_thirdPerson || _deadState == DeathState::Dead) return;

    BendToAim();
    if (_player->IsJumping() && !_wasJumping) OnJump.Raise();
    if (_player->Grounded() && !_wasGrounded) OnLand.Raise();
    // Stored after the comparisons, so that each event is raised on the one frame of the change.
    _wasJumping = _player->IsJumping();
    _wasGrounded = _player->Grounded();
}

/// On top of the pose that the animator has just made; where it makes none, the bends would add up.
void PlayerModel::BendToAim() {
    if (!std::exchange(_posed, false)) return;
    // The pitch is negated, so looking up, a negative x, gives a positive aim.
    const float aim = -Utils::Angle360to180(_player->AimAxis()->LocalEulerAngles().x);
    // The limits are reached at 90 degrees. With x at -30 the aim is 30, and a `Max` of 60 gives
    // 30 / 90 * 60 = 20; a group with multiplier 0.5 then turns each of its bones by 10 degrees
    // about the bone's own axis.
    const float bend = aim / 90 * (aim > 0 ? _aimAngleAdjust.Max : _aimAngleAdjust.Min);
    for (const BoneGroup& group : _aimBones)
        for (const ObjectRef bone : group.Bones)
            if (bone)
                bone->SetLocalRotation(bone->LocalRotation() *
                                       Quaternion::AngleAxis(bend * group.Multiplier, group.RotationAxis));
}

// Fills the references by the names of the objects below. When several objects fit one place, the
// last one walked wins, and a place for which no name is found keeps its former value.
void PlayerModel::AutoSetupReferences() {
    std::vector<ObjectRef> below;
    Descendants(GetObject(), below);
    for (const ObjectRef object : below) {
        const auto named = std::ranges::find(NamedReferences, object->Name(), &NamedReference::name);
        if (named == std::end(NamedReferences)) continue;
        switch (named->reference) {
        case Reference::Hand: _hand = object; break;
        case Reference::Mesh: _model = object; break;
        case Reference::BackSlot: Slot(_attachments, 0) = object; break;
        case Reference::LegSlot: Slot(_attachments, 1) = object; break;
        case Reference::AimBone:
            // Groups are not added, only their bones: the axis and multiplier of a group cannot be
            // told from a name, so it must exist beforehand.
            if (named->group < std::ssize(_aimBones)) Slot(_aimBones[named->group].Bones, named->bone) = object;
            break;
        }
    }
    // `_model` may be another object now, so the renderers are gathered anew at their next use.
    _renderers.clear();
}

// Any name that begins with "step" counts. The local human's body and the server's copies make no
// footsteps here.
void PlayerModel::AnimationEvent(const std::string& name) {
    if (name.starts_with("step") && _player && !_player->IsLocalHuman() && !_player->IsServer()) FootStep();
}

/// A remote copy casts no foot ray of its own, so every other step looks at the ground.
void PlayerModel::FootStep() {
    if (!_hasCheckedGroundMaterial) {
        // For a player at height 3 the ray runs from 4 down to 2. Starting above the feet keeps it
        // from beginning inside the ground; if it meets nothing, the last known material stays.
        const Vector3 origin = _player->GetObject().Position() + Vector3::Up * GroundProbeReach;
        if (const auto ground =
                Physics::CastRay(origin, Vector3::Down, 2 * GroundProbeReach, _player->FootMask(), Triggers::Ignore))
            _player->SetCurrentGroundedMaterial(ground->object->Tag());
    }
    _hasCheckedGroundMaterial = !_hasCheckedGroundMaterial;
    // Both this step and the one before must be on the ground, so the first step after one in the
    // air is silent.
    if (_player->Grounded() && prevGrounded) OnFootStep.Raise(_player->CurrentGroundedMaterial());
    prevGrounded = _player->Grounded();
}
