#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

class Damageable;
class PlayerController;
class TouchDrag;
class VirtualJoystick;
struct WeaponParams;
namespace Engine {
class Collider;
struct RayHit;
} // namespace Engine

/// Turns the keyboard, the drag area, the joysticks and the HUD's buttons into what the local player does, and helps
/// with aiming and shooting. The HUD scene has the one instance (player/input).
class InputManager final : public Engine::Component {
    ENGINE_COMPONENT(InputManager)

public:
    /// Empty outside a match; the static functions then do nothing, or answer false.
    static Ref<InputManager> Instance() { return _instance; }
    static void SetPlayer(Ref<PlayerController> player);

    // ---- What the player's controller reads ----

    /// Once a frame each.
    Vector2 MoveInput();
    Vector2 AimInput() const;
    bool IsShooting() const;
    bool Knocking() const;
    bool IsJumping() const;
    bool UpdateShootDelay() const { return _updateShootDelay; }
    static bool GetIsShooting() { return _instance && _instance->IsShooting(); }
    static bool GetKnocking() { return _instance && _instance->Knocking(); }
    static bool GetIsJumping() { return _instance && _instance->IsJumping(); }
    static bool GetIsScoped() { return _instance && _instance->_scoped; }
    static int SelectedWeapon() { return _instance ? _instance->_currentWeapon : 0; }

    // ---- What the HUD shows of the controls ----

    /// The scope was entered or left (`GetIsScoped`). Whatever shows the scope hands the change on to the player.
    static inline Event<> ScopeToggled;
    /// Whether the weapon-switch control is offered.
    static inline Event<bool> SwitchWeaponShown;
    /// Whether the shooting mode is manual, which has a shoot button.
    static inline Event<bool> ManualShootShown;
    /// Aim assist looked for a target: true while it has one in range or none, false for one out of range. It runs
    /// only where this is shown.
    static inline Event<bool> TargetAtRange;

    // ---- What the HUD's buttons call ----

    /// Shooting by hand. These two act in the manual mode only.
    void LeftShootPressed() { _leftAnalogShoot = true; }
    void LeftShootReleased() { _leftAnalogShoot = false; }
    /// Each of these presses counts only while its automatic form is off.
    void ShootPressed() { _shooting |= !_autoShootEnabled; }
    void ShootReleased() { _shooting = false; }
    void KnockPressed() { _knocking |= !_autoKnockEnabled; }
    void KnockReleased() { _knocking = false; }
    void JumpPressed() { _jumping |= !_autoJumpEnabled; }
    void JumpReleased() { _jumping = false; }
    void ReloadButton();
    void SwitchWeapon();
    void ToggleScope();
    /// 0 is the offensive one, 1 the defensive.
    void ConsumablePressed(int slot);
    void UltimatePressed();
    /// An ultimate goes off at the press.
    void UltimateRelease() {}

    // ---- What tutorials, weapons and ultimates switch ----

    bool MoveEnabled() const { return _moveEnabled; }
    void SetMoveEnabled(bool enabled);
    bool AimEnabled() const { return _aimEnabled; }
    void SetAimEnabled(bool enabled) { _aimEnabled = enabled; }
    bool SwitchWeaponEnable() const { return _switchWeaponEnable; }
    void SetSwitchWeaponEnable(bool enabled);
    /// Whether automatic fire is allowed just now. The player's choice of mode is `AutoShootSet`.
    bool AutoShootEnabled() const { return _autoShootEnabled; }
    void AllowAutoShoot(bool allowed) { _autoShootEnabled = allowed; }
    bool AutoKnockingEnabled() const { return _autoKnockEnabled; }
    void SetAutoKnockingEnabled(bool enabled) { _autoKnockEnabled = enabled; }
    /// Seconds for which a weapon with a shot delay has been charging.
    float ShootDelayTimer() const { return _shootDelayTimer; }
    void SetShootDelayTimer(float seconds) { _shootDelayTimer = seconds; }
    /// The reach of the aim assist during an ultimate.
    float UltimateDistance() const { return _ultimateDistance; }
    void SetUltimateDistance(float distance) { _ultimateDistance = distance; }
    bool AutoAimEnabled() const { return _autoAimEnabled; }
    void SetAutoAimEnabled(bool enabled) { _autoAimEnabled = enabled; }
    float AutoAimIntensity() const { return _autoAimIntensity; }
    void SetAutoAimIntensity(float intensity) { _autoAimIntensity = intensity; }
    float AutoAimRadius() const { return _autoAimRadius; }

    // ---- Preferences ----

    /// Where the two control choices are kept, for the settings to read outside a match.
    static constexpr const char* AutoShootKey = "AutoShootSet";
    static constexpr const char* DoubleTapKey = "DoubleTapSwitchWeapon";

    /// The shooting mode: automatic, or by the shooting joystick and the shoot button.
    static bool AutoShootSet() { return _autoShootSet; }
    /// For now only; `SetAutoShootEnabled` also stores the choice and shows its controls.
    static void SetAutoShootSet(bool automatic) { _autoShootSet = automatic; }
    static void SetAutoShootEnabled(bool automatic);
    /// Goes back to the stored mode, and returns it.
    static bool GetAutoShootEnabled();
    static bool IsTapToShootSupported() { return _instance && _instance->_supportTapToShoot; }
    static void SetDoubleTapSwitchWeaponEnabled(bool enabled);
    static bool GetDoubleTapSwitchWeaponEnabled();
    /// Shows the controls of the shooting mode.
    void SetAutoShootHud();
    float TouchHorizontalSensivity() const { return _touchHorizontalSensivity; }
    float TouchVerticalSensivity() const { return _touchVerticalSensivity; }
    bool InvertYaxis() const { return _invertYaxis; }
    Ref<TouchDrag> DragArea() const { return _touchDrag; }

    void OnCreated() override { _instance = this; }
    void OnStarted() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    // InputManager.cpp
    bool HasLivePlayer() const;
    /// Neither an ultimate nor a consumable is in hand.
    bool HandsFree() const;
    const WeaponParams* CurrentWeapon() const;
    float ShotDelay() const;
    bool ShootHeld() const { return _leftAnalogShoot || _shooting; }
    Vector2 AimOfDrag(Vector2 drag) const;
    void ScopeWhileShooting();
    void ReadShortcuts();
    void OnTap(Vector2 position);
    void OnPlayerEliminated();

    // InputManagerAssist.cpp
    void UpdateAutoShoot();
    std::optional<Engine::RayHit> FindAutoShootTarget(Ref<Damageable>& damageable) const;
    bool CanSee(const Damageable& damageable) const;
    bool CanSee(const Engine::Collider& collider) const;
    /// True while a shot is charging on it.
    bool EngageTarget(const Engine::RayHit& hit, Damageable& damageable);
    void ChargeByHand();
    void UpdateAimAssist();
    std::optional<Engine::RayHit> FindSnapCandidate();
    void TrySnapTo(const Engine::RayHit& candidate);
    Vector2 SnapCorrection(Vector3 candidatePoint) const;

    static inline Ref<InputManager> _instance;
    static inline bool _autoShootSet = true;

    Ref<VirtualJoystick> _joystick, _shootingJoystick;
    Ref<TouchDrag> _touchDrag;
    /// A drag d turns the view by d to this power, plus d times the linear coefficient.
    float _inputPowerCoefficient = 3;
    float _inputLinearCoefficientAndroid = 0.2f;
    float _maxAngleDeltaPerUpdate = 45;
    float _touchOverallSensitivity = 1;
    float _touchHorizontalSensivity = 100, _touchVerticalSensivity = 70;
    bool _invertYaxis = false;
    float _scopedMultiplier = 0.5f;
    bool _autoAimEnabled = true;
    float _maxAutoAimDistance = 0, _autoAimIntensity = 0, _autoAimRadius = 0;
    /// The snap volumes, the auto-shoot volumes, and what blocks sight.
    LayerMask _autoAimMask, _autoShootMask, _defaulLayerMask;
    bool _supportTapToShoot = false;
    bool _autoShootEnabled = true, _autoKnockEnabled = true, _autoJumpEnabled = true;
    bool _doubleTapSwitchEnabled = true;
    /// Real seconds and pixels between the two taps, at most.
    float _doubleTapSwitchInterval = 0.5f, _doubleTapSwitchThreshold = 0.5f;
    bool _switchWeaponEnable = true, _aimEnabled = true, _moveEnabled = true;

    Ref<PlayerController> _player;
    Ref<Engine::SceneObject> _shootPoint;
    int _currentWeapon = 0;
    bool _showJoystick = false;
    bool _shooting = false, _leftAnalogShoot = false, _knocking = false, _jumping = false;
    bool _autoShootInput = false, _autoKnockInput = false;
    float _weaponDistance = 0, _ultimateDistance = 0;
    float _shootDelayTimer = 0;
    bool _updateShootDelay = false, _delayFinished = false;
    bool _scoped = false, _scopedFromShoot = false;
    Ref<Engine::SceneObject> _snapTarget;
    Vector2 _snapInput;
    /// No tap is waiting for its second.
    bool _firstTap = true;
    double _doubleTapTimer = 0;
    Vector2 _lastTapPosition;
};
