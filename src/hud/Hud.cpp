/*
 * Turns the events of the bound player, its health and its weapons into what the screen shows, and
 * passes button presses on to input and popups. SetPlayer is the way in: it stores the player,
 * adds the handlers, paints the current state once and ends with the spawn screen or a deploy.
 * From then on the handlers redraw single widgets. Death puts the controls away under the spawn
 * screen and OnRespawn brings them back, with the active state of _rightBarGroup telling which of
 * the two holds. Consumables are found by id through _equippedConsumables, which SetConsumables
 * must fill first.
 */
#include "hud/Hud.h"

#include "app/App.h"
#include "combat/consumables/ConsumableFPFXs.h"
#include "combat/ultimates/UltimateManager.h"
#include "combat/weapons/Weapon.h"
#include "combat/weapons/WeaponFittings.h"
#include "combat/weapons/WeaponManager.h"
#include "core/TutorialSteps.h"
#include "core/pools/SceneSceneObjectPool.h"
#include "data/items/CharacterData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponData.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "hud/CombatWidgets.h"
#include "hud/EndScreens.h"
#include "hud/HudAudioPlayer.h"
#include "hud/Prematch.h"
#include "hud/ScreenMarkerLayer.h"
#include "hud/SpawnScreen.h"
#include "hud/chat/InGameChat.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "match/network/MultiplayerManager.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "player/input/InputManager.h"
#include "player/view/HeadBobController.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UITweenerGroup.h"
#include "presentation/shell/UiKit.h"
#include "ui/settings/SettingsPopup.h"

using namespace Engine;
namespace Steps = Constants::TutorialSteps;

DESCRIBE(Hud::ConsumableUISlots, FIELDS(consumableButton, consumableButtonIcon, consumableButtonCoolDownBar,
                                        consumableButtonAmountText, button))
DESCRIBE(Hud,
         FIELDS(_canvasComponent, _damageIndicator, _damageDirectionIndicator, _minDamageAlphaCurve, _ultimateButton,
                _reloadImage, _cancelReloadImage, _reloadIcon, _reloadButton, _leftShootButton, _ultimateDuration,
                _rightBarGroup, _scoreHud, _topBarPlayersHud, _scoreboardEnd, _victoryScreen, _healthBars, _damage1,
                _analogInputArea, _topBar, _matchTime, _overtime, _objectiveIndicator, _objectiveIndicatorTopBar,
                _objectiveKeepClear, _objectiveIndicatorBorder, _objectiveIndicatorHeight, _ammoCounterPrimary,
                _ammoCounterFull, _ammoGradient, _currentRank, _ordinalFirst, _ordinalSecond, _ordinalThird,
                _ordinalFourthAndMore, _ranking, _rankingFinal, _rankingButton, _notAtRange, _hitFeedback,
                _weaponSwitcher, _prematch, _logAnchor, _logMessage, _logKill, _noKillerIcon, _enterFriend, _enterEnemy,
                _playerLeft, _youKey, _unnamedKey, _damageTextTemplate, _consumableActiveGroup, _slots, _zoomButton,
                _scopeImage, _delayImage, _delayFill, _delayFillScope, _spawnUI, _healthBarsPanel, _poorConnectionPopUp,
                _tryingToReconnect, _healthGroup, _healthBarFill, _bgLowHealth, _characterLevel, _healthLabel,
                _skinIcon, _coolDownTimer, _ultReady, _defaultCrosshair, _consumableFpfXs, _feedback),
         OPTIONAL(_endTimeOut, _hiddenAtResult, _popupDialog, _consumableVFXs, _damage2, _analogInputCircle,
                  _inGameChat, _useUltimateTutorial, _useScopeTutorial, _tutorialPressShoot, _scopeFader,
                  _shootAutomaticallyPopup, _tapToshootPopup, _chooseShootingMode),
         PROPERTIES(TeamPlace, IsReadingExplanationPopup),
         METHODS(ManualReload, HideExplanationPopUp, ChooseManualModeOnTutorial, ChooseAutoShootModeOnTutorial,
                 DisableAllConsumables, ShowScoreboard, OpenSettings, ToggleRanking))

namespace {

/// Below this share of the maximum health the background pulses.
constexpr float DangerZone = 0.4f;

// Without a user the answer is false, and SetPlayer then deploys at once instead of showing the
// spawn screen.
bool TutorialStepFinished(UniqueId step) {
    const auto player = App::PrivateUser();
    return player && player->Tutorial().IsStepFinished(step);
}

} // namespace

// ---- Lifecycle ----

void Hud::OnCreated() {
    _instance = this;
    ListenToGameplay();
}

void Hud::OnStarted() {
    // This handler and the one for a lost connection are removed in OnDestroyed, not in
    // OnDisabled, so they outlast a Hud that is switched off for a while.
    if (MatchManager::IsValid()) MatchManager::Instance()->AfterMatchEnded.Add(this, &Hud::OnAfterMatchEnded);
    if (const auto network = MultiplayerManager::Instance())
        network->OnLostConnection.Add(this, &Hud::OnLostConnection);
    _canvasRect = &LayoutRect::Of(_canvasComponent->GetObject());
    _objectiveIndicatorRect = &LayoutRect::Of(_objectiveIndicator->GetObject());
    if (const Ref<ScreenMarkerLayer> markers = _healthBarsPanel->GetComponent<ScreenMarkerLayer>())
        markers->Placing.Add(this, &Hud::PlaceObjectiveIndicator);
    SetShown(_rankingButton, true);
    _scores.clear();
    for (const Ref<SceneObject> object : Scenes::FindAllWithTag("OverviewCamera")) _overviewCamera = object;
}

void Hud::OnEnabled() {
    if (MatchManager::IsValid()) {
        MatchManager::Instance()->OnPlayerEntered.Add(this, &Hud::OnPlayerEntered);
        MatchManager::Instance()->OnPlayerLeft.Add(this, &Hud::OnPlayerLeft);
    }
    _reloadIcon->SetActive(false);
    _notAtRange->SetActive(false);
}

void Hud::OnDisabled() {
    SetShown(_endTimeOut, false);
    // Enabling does not add the player's handlers again; that takes another SetPlayer.
    UnbindPlayer();
    if (MatchManager::IsValid()) {
        MatchManager::Instance()->OnPlayerEntered.Remove(this, &Hud::OnPlayerEntered);
        MatchManager::Instance()->OnPlayerLeft.Remove(this, &Hud::OnPlayerLeft);
    }
}

void Hud::OnDestroyed() {
    StopListeningToGameplay();
    if (MatchManager::IsValid()) MatchManager::Instance()->AfterMatchEnded.Remove(this, &Hud::OnAfterMatchEnded);
    if (const auto network = MultiplayerManager::Instance())
        network->OnLostConnection.Remove(this, &Hud::OnLostConnection);
    if (HudAudioPlayer::IsValid()) HudAudioPlayer::StopMatchEndLoopStinger();
}

// Counterpart of the handlers that SetPlayer adds to health, player and weapon manager: one added
// there has to be removed here too. Each part is tested because no player may have been bound yet.
void Hud::UnbindPlayer() {
    if (_playerHealh) {
        _playerHealh->OnHealthChanged.Remove(this, &Hud::OnHealthChanged);
        _playerHealh->OnDamageTaken.Remove(this, &Hud::OnDamageTaken);
        _playerHealh->OnElimination.Remove(this, &Hud::OnElimination);
        _playerHealh->OnEliminated.Remove(this, &Hud::OnEliminated);
    }
    if (_player) {
        _player->OnRespawn.Remove(this, &Hud::OnRespawn);
        _player->EventLoadoutChanged.Remove(this, &Hud::OnLoadoutChanged);
    }
    if (_weaponManager) {
        _weaponManager->AmmoChanged.Remove(this, &Hud::OnAmmoChanged);
        _weaponManager->WeaponChanged.Remove(this, &Hud::OnWeaponChanged);
    }
    _player = nullptr;
    _playerHealh = nullptr;
}

// ---- Binding ----

void Hud::SetPlayer(Ref<PlayerController> player) {
    // Before anything else: the deploy below may already put the player in play.
    ListenToPlayer(*player);
    // A player who comes back after a lost connection is bound again.
    _tryingToReconnect->SetActive(false);
    if (_playerHealh) _playerHealh->OnHealthChanged.Remove(this, &Hud::OnHealthChanged);
    // Stored before the calls below, since SetHealth, CreateCrosshair and ShowCharacterLevel read
    // the members and not the parameter.
    _player = player;
    _playerHealh = player->GetHealth();
    _playerHealh->OnHealthChanged.Add(this, &Hud::OnHealthChanged);
    _playerHealh->OnDamageTaken.Add(this, &Hud::OnDamageTaken);
    _playerHealh->OnElimination.Add(this, &Hud::OnElimination);
    _playerHealh->OnEliminated.Add(this, &Hud::OnEliminated);
    _player->EventLoadoutChanged.Add(this, &Hud::OnLoadoutChanged);
    _player->OnRespawn.Add(this, &Hud::OnRespawn);
    SetHealth(_playerHealh->CurrentHealth() / _playerHealh->MaxHealth());

    _ultimateManager = player->GetUltimateManager();
    _weaponManager = player->GetWeaponManager();
    _weaponManager->AmmoChanged.Add(this, &Hud::OnAmmoChanged);
    _weaponManager->WeaponChanged.Add(this, &Hud::OnWeaponChanged);
    RefreshSwitcher();
    ShowZoomButton();
    SetConsumables(player->OffensiveConsumableItem(), player->DefensiveConsumableItem());
    CreateCrosshair();
    if (const auto weapon = _weaponManager->CurrentWeapon())
        OnAmmoChanged(_weaponManager->CurrentAmmo(), weapon->CurrentAttributes().clipSize);
    _spawnUI->Init(player);
    ShowCharacterLevel();

    // Only a user who has finished both steps gets the spawn screen; with either one open, the
    // player goes straight into the fight.
    if (TutorialStepFinished(Steps::BattleControls) && TutorialStepFinished(Steps::BattleReal))
        ShowSpawnScreenBeforeDeploy();
    else
        player->Deploy();
}

/// As after a death, the controls of the fight wait under the spawn screen until the player is in; its cards lie where
/// they stand.
void Hud::ShowSpawnScreenBeforeDeploy() {
    // OnRespawn shows these again. DisableSpawnScreen reads the hidden _rightBarGroup as the sign
    // that this is still to be done.
    for (const Ref<SceneObject> hidden : {_healthGroup, _rightBarGroup, _leftShootButton}) hidden->SetActive(false);
    SetCrosshairShown(false);
    SetShown(_spawnUI, true);
}

void Hud::OnLoadoutChanged(const std::shared_ptr<User::Loadout>&) {
    ShowCharacterLevel();
}

void Hud::ShowCharacterLevel() {
    const auto character = _player ? _player->CharacterItem() : nullptr;
    if (!character) return;
    // Levels count from zero inside and from one on screen: 0 is shown as 1.
    SetNumber(_characterLevel, character->GetCurrentLevel() + 1);
    _skinIcon->SetSprite(character->Data()->InGameIcon());
}

void Hud::ChangedWeapons() {
    if (!_weaponManager || _weaponManager->Weapons().size() <= 1) return;
    RefreshSwitcher();
}

void Hud::RefreshSwitcher() {
    const auto& weapons = _weaponManager->Weapons();
    SetShown(_weaponSwitcher, weapons.size() > 1);
    if (weapons.size() <= 1) return;
    std::vector<Ref<Sprite>> thumbs;
    // An empty weapon slot still adds a null thumb; skipping it would shift the later thumbs away
    // from their weapon indices.
    for (const auto& weapon : weapons) thumbs.push_back(weapon ? weapon->Data()->InGameIcon() : nullptr);
    _weaponSwitcher->SetThumbs(std::move(thumbs));
    _weaponSwitcher->SwitchTo(InputManager::SelectedWeapon());
}

void Hud::ShowZoomButton() {
    const auto weapon = _weaponManager ? _weaponManager->CurrentWeapon() : nullptr;
    _zoomButton->SetActive(weapon && weapon->CurrentAttributes().zoomLevel > 0);
}

void Hud::CreateCrosshair() {
    if (_crossHairInstance) Destroy(_crossHairInstance);
    // Cleared before the weapon test: without a weapon the method ends there, and ShootCrosshair
    // must not find the controller of the destroyed crosshair.
    _crossHairInstance = nullptr;
    _crossHairController = nullptr;
    const auto weapon = _weaponManager ? _weaponManager->CurrentWeapon() : nullptr;
    if (!weapon) return;
    const Ref<SceneObject> crosshair =
        weapon->Data()->CrosshairTemplate() ? weapon->Data()->CrosshairTemplate() : _defaultCrosshair;
    _crossHairInstance = Instantiate(crosshair, GetObject());
    _crossHairInstance->MoveToFirst();
    _crossHairInstance->SetLocalPose(Vector3::Zero, Quaternion::Identity);
    _crossHairInstance->SetLocalScale(Vector3::One);
    _crossHairInstance->SetActive(true);
    _crossHairController = _crossHairInstance->GetComponent<CrosshairController>();
    if (_crossHairController) _crossHairController->Setup(weapon->CurrentAttributes().spreadVariance, _player);
    if (_scopeFader && _player) _scopeFader->Setup(*_player);
}

// ---- Health and damage ----

void Hud::SetHealth(float fraction) {
    // Cut to the range 0 to 1, so 1.2 fills the bar and no more. The label rounds up: 0.004 of 100
    // reads 1, and 0 appears only when nothing is left.
    const float value = std::clamp(fraction, 0.0f, 1.0f);
    // Strictly below the limit: 39 of 100 pulses, 40 does not.
    _dangerZone = value < DangerZone;
    // From the value given: a health announces its change before it takes the new value.
    if (_playerHealh) SetNumber(_healthLabel, static_cast<int>(std::ceil(value * _playerHealh->MaxHealth())));
    _healthBarFill->SetFillAmount(value);
    _bgLowHealth->SetEnabled(_dangerZone);
    // A pulse switched off midway would leave the background half faded; this puts it back to its
    // first state.
    if (!_dangerZone) _bgLowHealth->SetToStart();
}

void Hud::OnHealthChanged(float health, float oldHealth) {
    const float maximum = _playerHealh->MaxHealth();
    // The curve is read at the health before the change, which CurrentHealth still holds here.
    // With a maximum of 100 and a drop from 80 to 50, it is read at 0.8, the indicator gets 0.3
    // and the bar goes to 0.5.
    const float minAlpha = _minDamageAlphaCurve.Evaluate(_playerHealh->CurrentHealth() / maximum);
    if (health < oldHealth) _damageIndicator->TakeRelativeDamage((oldHealth - health) / maximum, minAlpha);
    if (health > oldHealth) _damageIndicator->Reset();
    SetHealth(health / maximum);
}

void Hud::OnDamageTaken(Vector3 from, float, float, float) {
    _damageDirectionIndicator->ShowDamageDirection(from);
}

void Hud::OnEliminated(Ref<SceneObject> who, Ref<CollectibleItemData> data) {
    if (!MatchManager::MatchRunning()) return;
    // With nobody behind the death (a fall), the panel of an earlier killer must not stay up.
    _spawnUI->SetEliminatedBy(who ? who->GetComponent<PlayerController>() : nullptr, data);
    for (const Ref<SceneObject> hidden : {_healthGroup, _rightBarGroup, _leftShootButton}) hidden->SetActive(false);
    SetCrosshairShown(false);
    SetShown(_ranking, false);
    SetShown(_spawnUI, true);
    HudAudioPlayer::DeathStinger();
}

void Hud::OnRespawn() {
    // After the end of the match the controls stay as they are, also when DisableSpawnScreen makes
    // this call.
    if (MatchManager::HasMatchEnded()) return;
    HudAudioPlayer::SpawnStinger();
    // The optional has a value once SetConsumables has run, even if both slots turned out empty;
    // before that the group stays hidden.
    _consumableActiveGroup->SetActive(_equippedConsumables.has_value());
    _healthGroup->SetActive(true);
    _rightBarGroup->SetActive(true);
    _leftShootButton->SetActive(!InputManager::AutoShootSet());
    SetCrosshairShown(true);
    _damageIndicator->Reset();
    SetShown(_ranking, false);
}

void Hud::DisableSpawnScreen() {
    SetShown(_spawnUI, false);
    // A hidden bar means that OnRespawn has not run since the controls were put away, so it runs
    // now. If it already has, the test keeps the spawn sound and the resets from coming twice.
    if (!_rightBarGroup->ActiveSelf()) OnRespawn();
    if (IsShown(_prematch)) _prematch->DisableAllies();
}

void Hud::SetCrosshairShown(bool shown) {
    SetShown(_crossHairInstance, shown);
}

// ---- Weapons ----

void Hud::OnAmmoChanged(int ammo, int clipSize) {
    // A clip size of 0 gives 0 instead of a division by zero. The casts keep the fraction: 6 of 30
    // is 0.2, where whole numbers would give 0.
    const float left = clipSize > 0 ? static_cast<float>(ammo) / static_cast<float>(clipSize) : 0;
    SetNumber(_ammoCounterPrimary, ammo);
    _ammoCounterPrimary->SetColor(_ammoGradient.Evaluate(left));
    SetNumber(_ammoCounterFull, clipSize);
}

void Hud::OnWeaponChanged(int weaponIndex) {
    if (_weaponManager->Weapons().size() > 1) {
        RefreshSwitcher();
        // RefreshSwitcher has just selected the weapon InputManager names; the event's index is
        // applied after it so that it has the last word.
        _weaponSwitcher->SwitchTo(weaponIndex);
    } else {
        SetShown(_weaponSwitcher, false);
    }
    CreateCrosshair();
    if (const auto weapon = _weaponManager->CurrentWeapon())
        OnAmmoChanged(_weaponManager->CurrentAmmo(), weapon->CurrentAttributes().clipSize);
    ShowZoomButton();
    // With the scope up, the field of view still belongs to the former weapon. Scope sets it from
    // the new one's zoomLevel, or to the default if the input is no longer scoped.
    if (_scopeImage->ActiveSelf()) Scope();
}

void Hud::Scope() {
    if (!_player) return;
    // The state is read from InputManager, not flipped here, so the input has to change before
    // this call.
    const bool scoped = InputManager::GetIsScoped();
    _scopeImage->SetActive(scoped);
    const auto weapon = _weaponManager ? _weaponManager->CurrentWeapon() : nullptr;
    if (const auto camera = _player->FpsCamera() ? _player->FpsCamera()->GetComponentInChildren<Camera>() : nullptr)
        camera->SetFieldOfView(scoped && weapon ? Weapon::GetFovForZoomLevel(weapon->CurrentAttributes().zoomLevel)
                                                : Weapon::DefaultFov);
    _player->ToggleScope();
}

void Hud::AtRange(bool onOff) {
    // Nothing changes while reloading, dead or outside the running match, so a range check cannot
    // bring back a crosshair that death has hidden.
    if (!GetObject().ActiveInHierarchy() || _isReloading || !_player || !_player->IsAlive() ||
        !MatchManager::MatchRunning())
        return;
    SetCrosshairShown(!_scopeImage->ActiveSelf());
    _notAtRange->SetActive(!onOff && !_scopeImage->ActiveSelf());
}

void Hud::ShowHitFeedback(float damage, float damageRamp, Vector3 hitPos) {
    _hitFeedback->SetActive(true);
    if (const auto marker = _hitFeedback->GetComponent<Tweener>()) marker->Replay();
    // The marker plays for every hit, the number only from 1 up. The cast below drops the
    // fraction: 0.6 shows no number, 24.9 shows 24.
    if (damage < 1) return;
    const Ref<SceneObject> number =
        Framework::SceneSceneObjectPool::Pool().Instantiate(_damageTextTemplate, hitPos, Quaternion::Identity);
    number->SetActive(true);
    number->GetComponent<DamageFeedback>()->EnterText(ToText(static_cast<int>(damage)), damageRamp);
}

void Hud::ShootCrosshair() {
    if (_crossHairController) _crossHairController->Shoot();
}

void Hud::SetLeftShootButtonState(bool state) {
    _leftShootButton->SetActive(state);
}

void Hud::ManualReload(bool) {
    if (const auto input = InputManager::Instance()) input->ReloadButton();
}

// ---- Consumables ----

void Hud::SetConsumables(const Consumable& offensive, const Consumable& defensive) {
    // Starts an empty map and drops the former items. From here on the optional has a value, which
    // OnRespawn takes as leave to show the group.
    _equippedConsumables.emplace();
    // Slot 0 is offensive, slot 1 defensive. With two entries here, _slots must hold no more than
    // two.
    const Consumable items[] = {offensive, defensive};
    for (size_t slot = 0; slot < _slots.size(); ++slot) {
        ConsumableUISlots& view = _slots[slot];
        const Consumable& item = items[slot];
        // An empty slot gets no entry in the map, so later calls by id cannot reach its view.
        if (!item) {
            view.consumableButton->SetActive(false);
            continue;
        }
        view.consumableButtonIcon->SetSprite(item->Data()->Icon());
        view.Amount = item->SpawnAmount();
        SetNumber(view.consumableButtonAmountText, view.Amount);
        view.consumableButton->SetActive(true);
        view.button->SetInteractable(view.Amount > 0);
        (*_equippedConsumables)[item->GetUniqueId()] = static_cast<int>(slot);
        // Has to follow the map entry and the Amount: RestoreConsumable returns for an unknown id
        // and takes the state of button and icon from the Amount.
        RestoreConsumable(item->GetUniqueId());
    }
}

void Hud::ConsumableActive(UniqueId id) {
    // Ids that are not equipped, and calls before SetConsumables, are passed over, as there is no
    // slot to look up. The other calls by id keep the same rule.
    if (!_equippedConsumables || !_equippedConsumables->contains(id)) return;
    ConsumableUISlots& view = _slots.at(static_cast<size_t>(_equippedConsumables->at(id)));
    view.consumableButtonCoolDownBar->SetFillAmount(0);
    view.consumableButtonCoolDownBar->GetObject().SetActive(true);
    view.consumableButtonIcon->SetAlpha(0.5f);
}

void Hud::UpdateEquippedConsumableTimer(UniqueId id, float timer) {
    if (!_equippedConsumables || !_equippedConsumables->contains(id)) return;
    const Ref<Image> bar = _slots.at(static_cast<size_t>(_equippedConsumables->at(id))).consumableButtonCoolDownBar;
    // The fill runs opposite to timer: 0.25 gives a bar 0.75 full, and from 1 up the bar is
    // hidden.
    bar->SetFillAmount(1 - timer);
    bar->GetObject().SetActive(timer < 1);
}

void Hud::RestoreConsumable(UniqueId id) {
    if (!_equippedConsumables || !_equippedConsumables->contains(id)) return;
    ConsumableUISlots& view = _slots.at(static_cast<size_t>(_equippedConsumables->at(id)));
    view.consumableButtonCoolDownBar->GetObject().SetActive(false);
    view.consumableButtonCoolDownBar->SetFillAmount(1);
    // With nothing left the cooldown bar goes away all the same, but the button is disabled and
    // the icon stays at half alpha.
    const bool usable = view.Amount >= 1;
    view.button->SetInteractable(usable);
    view.consumableButtonIcon->SetAlpha(usable ? 1 : 0.5f);
}

void Hud::UpdateEquippedConsumableAmount(UniqueId id, int) {
    if (!_equippedConsumables || !_equippedConsumables->contains(id)) return;
    ConsumableUISlots& view = _slots.at(static_cast<size_t>(_equippedConsumables->at(id)));
    // The amount passed in is unused: the view counts down by itself, so each call stands for one
    // item used. From 2, the second call reaches 0 and disables the button.
    view.Amount -= 1;
    view.button->SetInteractable(view.Amount > 0);
    SetNumber(view.consumableButtonAmountText, view.Amount);
}

void Hud::DisableAllConsumables() {
    // Only the buttons are hidden; the map and the amounts stay and can still be updated. A new
    // SetConsumables shows the filled slots again.
    for (const ConsumableUISlots& view : _slots) view.consumableButton->SetActive(false);
}

// ---- Switches ----

void Hud::SetShowScore(bool shown) {
    SetShown(_scoreHud, shown);
}
// Holds only until the next OnRespawn that takes effect, which decides the group's state anew.
void Hud::SetShowConsumables(bool shown) {
    _consumableActiveGroup->SetActive(shown);
}
void Hud::SetShowRankingButton(bool shown) {
    _rankingButton->SetActive(shown);
}
// Overruled at the next binding or weapon change, where the number of weapons decides.
void Hud::SetShowSwitchWeapon(bool shown) {
    SetShown(_weaponSwitcher, shown);
}
void Hud::SetShowReload(bool shown) {
    _reloadButton->SetActive(shown);
}

void Hud::LogUltimtate(float time, uint32_t ownerId) {
    _topBarPlayersHud->InitUltimateCountdown(time, ownerId);
}
void Hud::StartUltimate(uint32_t ownerId) {
    _topBarPlayersHud->StartUltimate(ownerId);
}
void Hud::EndUltimate(uint32_t ownerId) {
    _topBarPlayersHud->EndUltimate(ownerId);
}

void Hud::SetFlags(bool localPlayerTeam, bool team, bool enemy) {
    _scoreHud->SetFlags(localPlayerTeam, team, enemy);
}

void Hud::TurnOnOverTime() {
    _overtime->GetObject().SetActive(true);
    // Taken from the overtime label so that the clock matches it; nothing in this method restores
    // the former colour.
    _matchTime->SetColor(_overtime->GetColor());
}

// ---- Tutorials ----

void Hud::ForceUseUltimateTutorial(bool shown) {
    SetShown(_useUltimateTutorial, shown);
}
void Hud::ForceScopeTutorial(bool shown) {
    SetShown(_useScopeTutorial, shown);
}
void Hud::ShowTutorialHandShoot(bool shown) {
    SetShown(_tutorialPressShoot, shown);
}
void Hud::ShowObjectiveTutorialIndicator(bool active) {
    _objectiveIndicator->ShowTutorialIndicator(active);
}

void Hud::ShowExplanationPopUp(ExplanationPopUp kind) {
    // Set for every kind and cleared by HideExplanationPopUp, so a popup shown here needs that
    // call later; the two mode choices below make it themselves.
    _isReadingExplanationPopup = true;
    if (kind == ExplanationPopUp::AutoShoot) SetShown(_shootAutomaticallyPopup, true);
    if (kind == ExplanationPopUp::TapToShoot) SetShown(_tapToshootPopup, true);
    if (kind == ExplanationPopUp::ChooseMode) SetShown(_chooseShootingMode, true);
}

void Hud::HideExplanationPopUp() {
    _isReadingExplanationPopup = false;
    for (const Ref<SceneObject> popup : {_shootAutomaticallyPopup, _tapToshootPopup, _chooseShootingMode})
        SetShown(popup, false);
}

void Hud::ChooseManualModeOnTutorial() {
    // The setting is stored before the popup closes, so that whoever waits for the reading flag to
    // clear finds the choice already made.
    InputManager::SetAutoShootEnabled(false);
    HideExplanationPopUp();
}

void Hud::ChooseAutoShootModeOnTutorial() {
    InputManager::SetAutoShootEnabled(true);
    HideExplanationPopUp();
}

// ---- Connection ----

void Hud::OnLostConnection() {
    _tryingToReconnect->SetActive(true);
    if (_overviewCamera) _overviewCamera->SetActive(true);
    GetObject().SetActive(false);
    _poorConnectionPopUp->SetActive(true);
    // If the connection breaks while the spawn screen is up, the controls are hidden. This closes
    // the screen and, unless the match has ended, has OnRespawn put them back, so they are in
    // place when the Hud is shown again.
    DisableSpawnScreen();
}

void Hud::OpenSettings() {
    const Ref<PopupManager> popups = PopupManager::Instance();
    if (popups && popups->GetScreen<SettingsPopup>()) popups->ShowScreen<SettingsPopup>();
}

void Hud::ToggleRanking() {
    if (!_ranking) return;
    // Closing is immediate; only opening plays the tweens, once the object is active.
    if (_ranking->GetObject().ActiveSelf()) return _ranking->GetObject().SetActive(false);
    _ranking->GetObject().SetActive(true);
    if (const auto group = _ranking->GetComponent<UITweenerGroup>()) group->Play();
}
