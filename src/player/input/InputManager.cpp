/*
 * Merges touch, joystick, HUD and keyboard input into the move, aim, shoot, knock and jump answers
 * for one current player. SetPlayer names that player and has no effect until OnCreated has set
 * the instance. OnFrame handles the scope and shortcuts, while OnPhysicsStep refreshes the aim
 * pull, the shot charge and the automatic inputs, which AimInput, IsShooting and Knocking combine
 * with what is held. Both updates pause while the player is dead. The shooting mode is static and
 * outlives the instance; the double-tap choice is copied into the instance.
 */
#include "player/input/InputManager.h"

#include "base/Fields.h"
#include "combat/weapons/WeaponManager.h"
#include "core/utils/PreferenceFlags.h"
#include "data/items/WeaponDataItem.h"
#include "engine/scene/Time.h"
#include "match/MatchEvents.h"
#include "player/controller/PlayerController.h"
#include "player/input/TouchDrag.h"
#include "player/input/VirtualJoystick.h"

using namespace Engine;

DESCRIBE(InputManager,
         FIELDS(_joystick, _shootingJoystick, _touchDrag, _inputPowerCoefficient, _inputLinearCoefficientAndroid,
                _maxAngleDeltaPerUpdate, _touchOverallSensitivity, _touchHorizontalSensivity, _touchVerticalSensivity,
                _invertYaxis, _scopedMultiplier, _autoAimEnabled, _maxAutoAimDistance, _autoAimIntensity,
                _autoAimRadius, _autoAimMask, _autoShootMask, _defaulLayerMask, _supportTapToShoot, _autoShootEnabled,
                _autoKnockEnabled, _autoJumpEnabled, _doubleTapSwitchInterval, _doubleTapSwitchThreshold,
                _switchWeaponEnable, _aimEnabled, _moveEnabled),
         PROPERTIES(IsShooting, GetIsScoped, SelectedWeapon, ShootDelayTimer, AutoShootSet),
         METHODS(LeftShootPressed, LeftShootReleased, ShootPressed, ShootReleased, KnockPressed, KnockReleased,
                 JumpPressed, JumpReleased, ReloadButton, SwitchWeapon, ToggleScope, ConsumablePressed, UltimatePressed,
                 UltimateRelease))

namespace {

/// The first key beats the second; with neither held, the stick decides.
float AxisOf(Key first, float firstValue, Key second, float stick) {
    return Input::IsHeld(first) ? firstValue : Input::IsHeld(second) ? -firstValue : stick;
}

} // namespace

void InputManager::OnStarted() {
    // The values set on the component serve as defaults for preferences that were never stored.
    _touchHorizontalSensivity = Preferences::GetFloat("AimHorizontalSensivity", _touchHorizontalSensivity);
    _touchVerticalSensivity = Preferences::GetFloat("AimVerticalSensivity", _touchVerticalSensivity);
    _autoAimEnabled = Preferences::GetInt("AutoAim", 1) == 1;
    _invertYaxis = Preferences::GetInt("InvertY", 0) == 1;
    // This getter and the next are called for their side effect of loading the stored choice. The
    // shooting mode must be loaded before SetAutoShootHud, which shows the controls that fit it.
    GetDoubleTapSwitchWeaponEnabled();
    GetAutoShootEnabled();
    _touchDrag->TapHappened.Add(this, &InputManager::OnTap);
    SetAutoShootHud();
}

void InputManager::SetPlayer(Ref<PlayerController> player) {
    if (!_instance) return;
    InputManager& self = *_instance;
    // Without this, the death of a former player would still reset the input of the present one.
    if (self._player) self._player->OnDied.Remove(&self, &InputManager::OnPlayerEliminated);
    self._player = player;
    self._shootPoint = player ? player->ShootPoint() : nullptr;
    if (player) player->OnDied.Add(&self, &InputManager::OnPlayerEliminated);
}

// IsShooting does not check that the player lives, and the physics step no longer refreshes the
// automatic inputs after death, so they are cleared here.
void InputManager::OnPlayerEliminated() {
    _shootDelayTimer = 0;
    _updateShootDelay = _scopedFromShoot = _shooting = _leftAnalogShoot = false;
    _autoShootInput = _autoKnockInput = false;
}

bool InputManager::HasLivePlayer() const {
    return _player && _player->IsAlive();
}

// False without a player too, so callers that pass this test may use `_player` directly.
bool InputManager::HandsFree() const {
    return _player && !_player->IsUsingUltimate() && !_player->IsUsingConsumable();
}

const WeaponParams* InputManager::CurrentWeapon() const {
    const auto weapon = _player ? _player->GetWeaponManager()->CurrentWeapon() : nullptr;
    return weapon ? &weapon->CurrentAttributes() : nullptr;
}

float InputManager::ShotDelay() const {
    const WeaponParams* weapon = CurrentWeapon();
    return weapon ? weapon->shotDelay : 0;
}

void InputManager::OnFrame() {
    if (!HasLivePlayer()) return;
    ScopeWhileShooting();
    ReadShortcuts();
}

void InputManager::OnPhysicsStep() {
    // UpdateAutoShoot reads the current weapon's attributes without a null check and relies on
    // this one.
    if (!HasLivePlayer() || !CurrentWeapon()) return;
    if (_autoAimEnabled && !_player->IsUsingConsumable()) UpdateAimAssist();
    if (_autoShootEnabled || _autoKnockEnabled) UpdateAutoShoot();
}

void InputManager::ReadShortcuts() {
    if (Input::WasReleased(Key::Digit2) || Input::WasPressed(Key::G)) ConsumablePressed(0);
    if (Input::WasReleased(Key::Digit3) || Input::WasPressed(Key::E)) ConsumablePressed(1);
    if (Input::WasPressed(Key::Digit1) || Input::WasPressed(Key::Q)) SwitchWeapon();
    if (Input::WasPressed(Key::R)) ReloadButton();
}

// ---- Moving and aiming ----

Vector2 InputManager::MoveInput() {
    if (!_moveEnabled || !HasLivePlayer() || !_player->IsInitialized()) {
        _showJoystick = false;
        _joystick->Disable();
        return {};
    }
    // Show is called only on the change from unavailable to available, not on each frame.
    if (!std::exchange(_showJoystick, true)) _joystick->Show();
    // A disabled joystick stops the movement keys as well.
    if (!_joystick->Enabled()) return {};
    const Vector2 stick = _joystick->InputValue();
    // With A and D both held x is -1; with W and S both held y is 1.
    return {AxisOf(Key::A, -1, Key::D, stick.x), AxisOf(Key::W, 1, Key::S, stick.y)};
}

void InputManager::SetMoveEnabled(bool enabled) {
    _moveEnabled = enabled;
    if (enabled)
        _joystick->Show();
    else
        _joystick->Disable();
}

Vector2 InputManager::AimInput() const {
    if (!_aimEnabled || !HasLivePlayer()) return {};
    Vector2 aim;
    if (_touchDrag->IsDragging()) aim = AimOfDrag(_touchDrag->Fingers().at(0).InputDelta * _touchDrag->DragMod());
    // The pull is added even without a finger on the drag area, and keeps its value between
    // physics steps.
    if (_autoAimEnabled && !_player->IsUsingConsumable()) aim += _snapInput;
    return aim;
}

Vector2 InputManager::AimOfDrag(Vector2 drag) const {
    const Vector2 sensitivity{_touchHorizontalSensivity, (_invertYaxis ? 1 : -1) * _touchVerticalSensivity};
    // The clamp limits the raw drag, before the sensitivities scale it, so it is no limit on the
    // resulting turn.
    drag = drag.ClampedTo(_maxAngleDeltaPerUpdate) * sensitivity * _touchOverallSensitivity;
    // Scaling before the curve slows a scoped aim by more than the multiplier: with 0.5, a scaled
    // drag of 2 gives 1.2 instead of 8.4.
    if (_scoped) drag *= _scopedMultiplier;
    // Keeps the direction and bends the length, so short drags are fine and long ones fast. With a
    // power of 3 and a linear coefficient of 0.2, a length of 2 becomes 8 + 0.4 = 8.4, and 0.5
    // becomes 0.125 + 0.1 = 0.225.
    return drag.Normalized() * std::pow(drag.Length(), _inputPowerCoefficient) + drag * _inputLinearCoefficientAndroid;
}

// ---- Attacking ----

bool InputManager::IsShooting() const {
    // The automatic mode follows the target check of the last physics step. By hand, a weapon
    // without a shot delay fires for as long as it is held, and one with a delay only once its
    // charge is complete.
    const bool wanted =
        _autoShootSet ? _autoShootEnabled && _autoShootInput : ShootHeld() && (ShotDelay() <= 0 || _delayFinished);
    return wanted && HandsFree();
}

bool InputManager::Knocking() const {
    return (_knocking || Input::IsHeld(Key::F) || (_autoKnockEnabled && _autoKnockInput)) && HandsFree();
}

bool InputManager::IsJumping() const {
    return _jumping || Input::IsHeld(Key::Space);
}

void InputManager::ReloadButton() {
    if (_player) _player->ReloadWeapon();
}

void InputManager::UltimatePressed() {
    if (_player && _player->CanUseUltimate() && !_player->IsUsingConsumable()) _player->UseUltimate();
}

void InputManager::ConsumablePressed(int slot) {
    if (HandsFree() && (slot == 0 || slot == 1)) _player->UseConsumable(slot);
}

void InputManager::ToggleScope() {
    // Leaving the scope is possible at all times; entering it needs free hands.
    if (!_scoped && !HandsFree()) return;
    _scoped = !_scoped;
    if (!_scoped) _scopedFromShoot = false;
    ScopeToggled.Raise();
}

/// A weapon with a zoom looks through it while the shooting joystick is held.
void InputManager::ScopeWhileShooting() {
    if (!_autoShootSet) _shooting = _shootingJoystick->IsDragging();
    const WeaponParams* weapon = CurrentWeapon();
    if (_shooting && !_scoped && weapon && weapon->zoomLevel > 0) {
        ToggleScope();
        _scopedFromShoot = true;
    } else if (!_shooting && _scoped && _scopedFromShoot) {
        ToggleScope();
    }
}

// ---- Switching weapons ----

void InputManager::SwitchWeapon() {
    if (!_switchWeaponEnable || !HandsFree()) return;
    const int count = static_cast<int>(_player->GetWeaponManager()->Weapons().size());
    if (count == 0) return;
    // Wraps around: with three weapons, index 2 is followed by 0. The check above keeps the modulo
    // from dividing by zero.
    _currentWeapon = (_currentWeapon + 1) % count;
    // The charge built up belongs to the weapon being left.
    _shootDelayTimer = 0;
    Analytics::SwitchWeapon();
}

void InputManager::SetSwitchWeaponEnable(bool enabled) {
    _switchWeaponEnable = enabled;
    SwitchWeaponShown.Raise(enabled);
}

void InputManager::OnTap(Vector2 position) {
    if (!_doubleTapSwitchEnabled) return;
    // A tap that comes too late for a pair becomes the first of a new one.
    if (_firstTap || Time::RealNow() - _doubleTapTimer > _doubleTapSwitchInterval) {
        _firstTap = false;
        _doubleTapTimer = Time::RealNow();
        _lastTapPosition = position;
        return;
    }
    // The pair is used up even when the taps lie too far apart, so a third quick tap starts a new
    // pair and cannot switch again.
    _firstTap = true;
    if (Vector2::Distance(position, _lastTapPosition) <= _doubleTapSwitchThreshold) SwitchWeapon();
}

// ---- Preferences ----

void InputManager::SetAutoShootEnabled(bool automatic) {
    if (std::exchange(_autoShootSet, automatic) == automatic) return;
    Utils::PreferencesSetBool(AutoShootKey, automatic);
    // The mode can be set and stored without an instance; only its controls need one.
    if (_instance) _instance->SetAutoShootHud();
}

bool InputManager::GetAutoShootEnabled() {
    // Without support for shooting by hand, which includes having no instance, the mode is
    // automatic whatever is stored.
    return _autoShootSet = !IsTapToShootSupported() || Preferences::GetInt(AutoShootKey, 1) != 0;
}

void InputManager::SetAutoShootHud() {
    _shootingJoystick->SetEnabled(!_autoShootSet);
    if (_autoShootSet)
        _shootingJoystick->Disable();
    else
        _shootingJoystick->Show();
    ManualShootShown.Raise(!_autoShootSet);
}

void InputManager::SetDoubleTapSwitchWeaponEnabled(bool enabled) {
    // Without an instance nothing is stored, and an unchanged choice is not written again.
    if (_instance && std::exchange(_instance->_doubleTapSwitchEnabled, enabled) != enabled)
        Utils::PreferencesSetBool(DoubleTapKey, enabled);
}

bool InputManager::GetDoubleTapSwitchWeaponEnabled() {
    // Double tap is off until it has been stored as on, which overrides the field's initial true.
    const bool enabled = Preferences::GetInt(DoubleTapKey, 0) != 0;
    if (_instance) _instance->_doubleTapSwitchEnabled = enabled;
    return enabled;
}
