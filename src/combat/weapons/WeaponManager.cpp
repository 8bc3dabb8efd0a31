/*
 * Keeps a player's weapons as slots, each joining a simulation to its views, and routes calls to
 * the selected one. CreateWeapons fills _loadedWeapons and _slots in the same order, so
 * _selectedWeapon indexes both. Input passes through UpdateShooting to the selected simulation;
 * shots and hits come back through the feedback methods, which pick the view that shows them.
 * Selection moves the models between the hand and the carrying places and starts a delay that
 * UpdateShooting counts down. Before there are slots, most calls do nothing or return an empty
 * value.
 */
#include "combat/weapons/WeaponManager.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "combat/Spawning.h"
#include "combat/weapons/LocalWeapon.h"
#include "combat/weapons/ProjectileWeapon.h"
#include "combat/weapons/RemoteWeapon.h"
#include "core/utils/SceneUtils.h"
#include "data/items/WeaponDataItem.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "player/input/InputManager.h"
#include "player/view/HeadBobController.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerArmsModel.h"
#include "player/view/PlayerModel.h"

using namespace Engine;

DESCRIBE(WeaponManager, FIELDS(_localWeaponSlot, _switchWeaponTime), PROPERTIES(SelectedWeapon, CurrentAmmo, Reloading))

void WeaponManager::OnCreated() {
    _playerController = GetComponent<PlayerController>();
}

void WeaponManager::CreateWeapons(const Items& items) {
    // The copy is taken before anything is replaced, so a caller may pass the list that Weapons()
    // returns. Dropping nulls here keeps the indices of items and slots equal.
    Items carried = items;
    std::erase(carried, nullptr);
    DestroyWeapons();
    _loadedWeapons = std::move(carried);
    _selectedWeapon = 0;
    const PlayerModel& body = *_playerController->GetPerspectiveControl()->GetPlayerModel();
    _primaryWeaponSlot = body.Hand();
    _secondaryWeaponSlots = body.Attachments();
    // All slots exist before the first Setup, so a handler that runs during a Setup can already
    // ask this manager for its weapons and views.
    for (const auto& item : _loadedWeapons) _slots.push_back(CreateSlot(item));
    if (_playerController->IsLocalHuman()) LocalWeaponsReplaced.Raise();
    for (size_t index = 0; index < _slots.size(); ++index)
        _slots[index].weapon->Setup(*_playerController, _loadedWeapons[index], _slots[index].local);
    SelectWeapon();
    _weaponsCreated = true;
}

void WeaponManager::DestroyWeapons() {
    // The list is emptied before the first object goes, so code called during the destruction
    // finds no slots instead of half-destroyed ones.
    for (const Slot& slot : std::exchange(_slots, {})) {
        if (slot.weapon) DestroyNow(slot.weapon->GetObject());
        Spawning::Retire(slot.local);
        Spawning::Retire(slot.remote);
    }
}

WeaponManager::Slot WeaponManager::CreateSlot(const std::shared_ptr<WeaponDataItem>& item) {
    Slot slot;
    slot.weapon = Instantiate(item->Data()->BaseWeaponTemplate(), GetObject())->GetComponent<Weapon>();
    // Each slot's weapon is connected, not just the selected one, so listeners also hear of
    // ammunition changes in carried weapons.
    slot.weapon->AmmoChanged.Add(this, &WeaponManager::OnAmmoChanged);
    if (_playerController->IsLocalHuman()) slot.local = CreateLocalWeapon(*item);
    slot.remote = Instantiate(item->RemoteWeaponTemplate())->GetComponent<RemoteWeapon>();
    slot.remote->Setup(*_playerController, item);
    // For the local human the third-person view starts hidden, which also makes ShownRemoteWeapon
    // empty and sends shot feedback to the first-person view.
    slot.remote->GetObject().SetActive(!_playerController->IsLocalHuman());
    return slot;
}

Ref<LocalWeapon> WeaponManager::CreateLocalWeapon(const WeaponDataItem& item) {
    const auto view = Spawning::HiddenView(item.LocalWeaponTemplate(), _localWeaponSlot)->GetComponent<LocalWeapon>();
    const WeaponParams& params = item.CurrentAttributes();
    view->Set(*_playerController, params.fireRate, params.clipSize, params.reloadTime, *item.Data());
    return view;
}

const WeaponManager::Slot& WeaponManager::Selected() const {
    // Static, so that the returned reference stays valid when there are no slots.
    static const Slot none;
    return _slots.empty() ? none : _slots.at(_selectedWeapon);
}

const std::shared_ptr<WeaponDataItem>& WeaponManager::CurrentWeapon() const {
    static const std::shared_ptr<WeaponDataItem> none;
    return _loadedWeapons.empty() ? none : _loadedWeapons.at(_selectedWeapon);
}

Ref<LocalWeapon> WeaponManager::CurrentLocalWeapon() const {
    return Selected().local;
}

void WeaponManager::SetSelectedWeapon(int slot) {
    if (_slots.empty()) return;
    // The unsigned conversion lets a step back from slot 0 wrap: with two slots, -1 becomes
    // 4294967295, and the remainder by 2 is slot 1.
    const auto wrapped = static_cast<int>(static_cast<unsigned>(slot) % _slots.size());
    if (wrapped == _selectedWeapon) return;
    // This must come before the index changes, because ManualCancelReload acts on the selected
    // weapon.
    if (Selected().weapon->Reloading()) ManualCancelReload();
    _selectedWeapon = wrapped;
    SelectWeapon();
}

// Applies the current index to views, interface and clients. It does not compare with the previous
// selection, so it can also take the same weapon up again after EmptyHands.
void WeaponManager::SelectWeapon() {
    if (!_playerController || _slots.empty()) return;
    const Slot selected = Selected();
    const Ref<PerspectiveControl> perspective = _playerController->GetPerspectiveControl();
    _playerController->GetHealth()->SetEquipment(CurrentWeapon()->Data()->InGameIcon());
    if (selected.local) {
        selected.local->SetupArms();
        ResetHeadbob();
        LowerScope();
        ++_playerController->UserProfile()->weaponSwitchCount;
    } else {
        perspective->GetPlayerModel()->SetLeftHandIk(selected.remote->LeftHandSlot());
    }
    if (const Ref<PlayerArmsModel> arms = perspective->PlayerArms()) arms->EnableArms();
    for (const Slot& slot : _slots) {
        const bool inHand = slot.weapon == selected.weapon;
        if (slot.local) slot.local->GetObject().SetActive(inHand);
        PlaceRemoteWeapon(*slot.remote, inHand);
    }

    // Only the selected weapon is ticked, so an empty one makes no reload progress while carried;
    // its reload is requested here.
    if (selected.weapon->CurrentAmmo() == 0) selected.weapon->ManualReload();
    WeaponChanged.Raise(_selectedWeapon);
    _playerController->CallClients<&PlayerController::RpcWeaponChanged>(_selectedWeapon);
    hasSelectedWeapon = true;
    // UpdateShooting spends this wait before the weapon acts. With a step of 0.02 s, 0.35 s takes
    // 18 ticks and the weapon first acts on the 19th.
    _delayTime = _switchWeaponTime;
}

// The selected index stays as it is. SelectWeapon brings the weapon back; SetSelectedWeapon with
// the same slot returns early and would not.
void WeaponManager::EmptyHands(FirstPersonWeapon firstPerson) {
    if (_slots.empty()) return;
    if (Selected().local) LowerScope();
    for (const Slot& slot : _slots) {
        if (slot.local && firstPerson == FirstPersonWeapon::PutAway) slot.local->GetObject().SetActive(false);
        PlaceRemoteWeapon(*slot.remote, false);
    }
    // The weapon itself is asked, because this class's Reloading() answers false while an ultimate
    // or consumable is in use, and the reload would then run on.
    if (Selected().weapon->Reloading()) ManualCancelReload();
    hasSelectedWeapon = true;
}

void WeaponManager::PlaceRemoteWeapon(RemoteWeapon& view, bool inHand) const {
    // The parent is set first, since the reset is relative to it. A slot index without a place on
    // the body makes at() throw.
    view.GetObject().SetParent(inHand ? _primaryWeaponSlot : _secondaryWeaponSlots.at(view.SlotIndex()));
    Utils::ResetLocal(view.GetObject());
}

void WeaponManager::LowerScope() const {
    const Ref<InputManager> input = InputManager::Instance();
    if (!input) return;
    // ToggleScope flips the state, so calling it unchecked would raise a lowered scope.
    if (InputManager::GetIsScoped()) input->ToggleScope();
    input->SetShootDelayTimer(0);
}

bool WeaponManager::AreHandsFree() const {
    return !_slots.empty() && !_playerController->IsUsingUltimate() && !_playerController->IsUsingConsumable();
}

void WeaponManager::UpdateShooting(const UserInput& input) {
    // These checks precede the countdown, so the wait after a selection stands still while the
    // match is not running or the hands are busy.
    if (!MatchManager::MatchRunning() || !AreHandsFree() || !hasSelectedWeapon) return;
    if (_delayTime > 0)
        _delayTime -= Time::PhysicsStepLength;
    else
        Selected().weapon->UpdateShooting(input);
}

int WeaponManager::CurrentAmmo() const {
    return _slots.empty() ? 0 : Selected().weapon->CurrentAmmo();
}

void WeaponManager::SetCurrentAmmo(int ammo) {
    if (!_slots.empty()) Selected().weapon->SetCurrentAmmo(ammo);
}

bool WeaponManager::Reloading() const {
    // AreHandsFree comes first because it also rules out empty slots, for which Selected() has no
    // weapon to ask.
    return AreHandsFree() && _playerController->IsAlive() && Selected().weapon->Reloading();
}

void WeaponManager::ReloadWeapon() {
    if (!AreHandsFree() || !_playerController->IsAlive()) return;
    if (Reloading())
        ManualCancelReload();
    else
        ManualReload();
}

void WeaponManager::ManualReload() {
    if (!_slots.empty()) Selected().weapon->ManualReload();
}

void WeaponManager::ManualCancelReload() {
    if (!_slots.empty()) Selected().weapon->CancelReload();
}

void WeaponManager::WeaponReloaded() {
    if (!_slots.empty()) Selected().weapon->ReloadFinished();
}

void WeaponManager::Knock() {
    if (!_slots.empty()) Selected().weapon->Knock();
}

// Activity in the whole hierarchy counts, so a view under a hidden parent is not shown either.
// Without slots the result is null.
Ref<RemoteWeapon> WeaponManager::ShownRemoteWeapon() const {
    const Ref<RemoteWeapon> view = Selected().remote;
    return view && view->GetObject().ActiveInHierarchy() ? view : nullptr;
}

// A visible third-person view takes precedence, so a local human whose third-person views are
// switched on sees the shot there. OutOfAmmo is raised after the shot is shown, even if no view
// took it.
void WeaponManager::ShootFeedback(bool reload, Vector3 hitPoint) {
    if (const Ref<RemoteWeapon> remote = ShownRemoteWeapon())
        remote->ShootFeedback(hitPoint);
    else if (const Ref<LocalWeapon> local = CurrentLocalWeapon())
        local->ShootFeedback(reload, hitPoint);
    if (reload) OutOfAmmo.Raise();
}

// The order is the reverse of ShootFeedback: a first-person view, where there is one, handles the
// impact even while the third-person view is visible.
void WeaponManager::HitEffect(Vector3 position, Vector3 normal, FXHitMaterial material) {
    if (const Ref<LocalWeapon> local = CurrentLocalWeapon())
        local->HitEffect(position, normal, material);
    else if (const Ref<RemoteWeapon> remote = ShownRemoteWeapon())
        remote->OnBulletHit(position, normal, material);
}

void WeaponManager::ProjectileFired(Vector3 origin, Vector3 direction, int id) {
    const Ref<RemoteWeapon> view = ShownRemoteWeapon();
    if (const auto launcher = view.As<RemoteProjectileWeapon>())
        launcher->ProjectileFired(origin, direction, id);
    else if (view)
        Log::Error("weaponProjectile null");
}

void WeaponManager::ProjectileHit(int id, Vector3 position, Vector3 normal, bool /*hitEnemy*/) {
    // Every slot is told, not just the selected one, because the player may have switched weapons
    // while the projectile was flying.
    for (const Slot& slot : _slots) {
        if (const auto launcher = slot.weapon.As<ProjectileWeapon>()) launcher->OnProjectileHit(id, position, normal);
        if (const auto view = slot.remote.As<RemoteProjectileWeapon>()) view->OnProjectileHit(id, position);
    }
}

void WeaponManager::ResetHeadbob() {
    if (const Ref<LocalWeapon> view = CurrentLocalWeapon())
        _playerController->FpsCamera()->ResetHeadBob(view->GetHeadBob(), view->WeaponCamera());
}

void WeaponManager::SetRemoteWeaponsState(bool active) {
    for (const Slot& slot : _slots)
        if (slot.remote) slot.remote->GetObject().SetActive(active);
}
