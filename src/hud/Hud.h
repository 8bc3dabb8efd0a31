#pragma once
#include "core/Team.h"
#include "core/UniqueId.h"
#include "engine/math/Curve.h"
#include "hud/KeptBounds.h"
#include "presentation/shell/UiTypes.h"

#include <deque>
#include <map>
#include <memory>
#include <span>

class ConsumableDataItem;
class ConsumableFPFXs;
class CrosshairController;
class DamageDirectionIndicator;
class DamageIndicator;
class GameModeController;
class GameRanking;
class Health;
class InGameChat;
class ObjectiveDirectionIndicator;
class PlayerController;
class PopupDialog;
class Prematch;
class ScopeFader;
class ScoreHud;
class SpawnScreen;
class TopBarPlayersHud;
class UltimateManager;
class VictoryScreen;
class WeaponManager;
struct Rect;
class WeaponSwitcher;
class CollectibleItemData;
struct MatchEndInfoMessage;
namespace User {
struct Loadout;
}

/// The head-up display of the local player in a match: one on the canvas of the HUD scene. It follows the player's
/// health, weapons, ultimate and consumables, and shows the score, the clock and the objective of the mode.
class Hud final : public Engine::Component {
    ENGINE_COMPONENT(Hud)

public:
    using Consumable = std::shared_ptr<ConsumableDataItem>;

    /// One consumable button. Slot 0 is the offensive one, 1 the defensive.
    struct ConsumableUISlots {
        DESCRIBED(ConsumableUISlots)
        Ref<Engine::SceneObject> consumableButton;
        Ref<Engine::Image> consumableButtonIcon, consumableButtonCoolDownBar;
        Ref<Engine::Label> consumableButtonAmountText;
        Ref<Engine::Button> button;
        /// Uses left, as the button shows them.
        int Amount = 0;
    };

    /// A line of the match log.
    struct LogMessages {
        virtual ~LogMessages() = default;
        std::string message;
        Color color;
    };
    /// A line of the kill feed.
    struct LogKillInfo final : LogMessages {
        std::string who;
        Ref<Engine::Sprite> weapon;
        std::string target;
        Team team = Team::None;
        std::string assist;
    };

    enum class ExplanationPopUp { AutoShoot = 0, TapToShoot = 1, ChooseMode = 2 };

    /// The last one created; empty outside a match.
    static Ref<Hud> Instance() { return _instance; }
    static bool HudEnabled() { return _instance && _instance->GetObject().ActiveInHierarchy(); }

    // ---- What the match calls ----

    void SetPlayer(Ref<PlayerController> player);
    void SetObjective(Ref<GameModeController> objective) { _objective = objective; }
    void SetConsumables(const Consumable& offensive, const Consumable& defensive);
    void ChangedWeapons();
    void DisableSpawnScreen();
    void UpdateEquippedConsumableAmount(UniqueId id, int amount);
    void UpdateEquippedConsumableTimer(UniqueId id, float timer);
    void ConsumableActive(UniqueId id);
    void RestoreConsumable(UniqueId id);
    void Scope();
    void AtRange(bool onOff);
    void ShowHitFeedback(float damage, float damageRamp, Vector3 hitPos);
    void ShootCrosshair();
    void SetLeftShootButtonState(bool state);
    void ManualReload(bool reload);
    void LogUltimtate(float time, uint32_t ownerId);
    void StartUltimate(uint32_t ownerId);
    void EndUltimate(uint32_t ownerId);
    void SetFlags(bool localPlayerTeam, bool team, bool enemy);
    void TurnOnOverTime();
    /// How the feed and the cards name a player; empty for none.
    std::string ShownName(Ref<PlayerController> player) const;
    void ShowKillFeed(const std::string& whoKill, const std::string& whoDied, Team team, UniqueId dataId,
                      const std::string& assist);
    void ShowLog(std::shared_ptr<LogMessages> message);
    void UserJoin(const std::string& name, Team team);
    void UserLeft(const std::string& name);
    void ForceUseUltimateTutorial(bool shown);
    void ForceScopeTutorial(bool shown);
    void ShowTutorialHandShoot(bool shown);
    void ShowObjectiveTutorialIndicator(bool active);
    void ShowExplanationPopUp(ExplanationPopUp kind);
    void HideExplanationPopUp();
    void ChooseManualModeOnTutorial();
    void ChooseAutoShootModeOnTutorial();
    void DisableAllConsumables();
    void ShowResult(bool victory, const MatchEndInfoMessage& matchEndInfo);
    void ShowScoreboard();
    void ShowVictoryScreen();
    /// Opens the settings during a match.
    void OpenSettings();
    void ToggleRanking();

    // ---- What the HUD's parts read ----

    /// Team A's score and team B's, as of the last frame with a player and an objective.
    Vector2 GetScore() const { return _teamScore; }
    Ref<ConsumableFPFXs> ConsumableFPFX() const { return _consumableFpfXs; }
    Ref<Engine::LayoutRect> HealthBarsPanel() const { return _healthBarsPanel; }
    Ref<PopupDialog> GetPopupDialog() const { return _popupDialog; }
    Ref<InGameChat> GetInGameChat() const { return _inGameChat; }
    Ref<Engine::Canvas> GetCanvas() const { return _canvasComponent; }
    Ref<Prematch> GetPrematch() const { return _prematch; }
    bool IsReadingExplanationPopup() const { return _isReadingExplanationPopup; }
    void SetIsReadingExplanationPopup(bool reading) { _isReadingExplanationPopup = reading; }
    void SetShowScore(bool shown);
    void SetShowConsumables(bool shown);
    void SetShowRankingButton(bool shown);
    void SetShowSwitchWeapon(bool shown);
    void SetShowReload(bool shown);
    /// The local player's place in its team, from 1.
    int TeamPlace() const { return _teamPlace; }
    /// The clock's text for so many seconds left: "2:05".
    static std::string MatchTimeText(float secondsLeft);
    /// Moves a point along its direction from the centre onto the border of [-H.x, H.x] x [-H.y, H.y].
    static Vector2 LimitBounds(Vector2 screenPos, Vector2 screenSize);
    /// The place nearest `position` where a marker that draws `shape` (around its anchor) stays clear of `areas`,
    /// within `limits` of the centre; `position` itself when there is none.
    static Vector2 KeptClear(Vector2 position, const Rect& shape, std::span<const Rect> areas, Vector2 limits);

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    // Hud.cpp
    void SetHealth(float fraction);
    void OnHealthChanged(float health, float oldHealth);
    void OnDamageTaken(Vector3 from, float damageTaken, float damagePower, float percent);
    void OnElimination(Ref<Engine::SceneObject>) {}
    void OnEliminated(Ref<Engine::SceneObject> who, Ref<CollectibleItemData> data);
    void OnRespawn();
    void OnLoadoutChanged(const std::shared_ptr<User::Loadout>& loadout);
    void OnAmmoChanged(int ammo, int clipSize);
    void OnWeaponChanged(int weaponIndex);
    void RefreshSwitcher();
    void CreateCrosshair();
    void ShowZoomButton();
    void UnbindPlayer();
    void ShowCharacterLevel();
    void OnLostConnection();
    void OnPlayerEntered(Ref<PlayerController> player);
    void OnPlayerLeft(Ref<PlayerController> player);

    // HudFrame.cpp
    void UpdateUltimate();
    void UpdateScore();
    /// With the markers over the world, once the views have moved their cameras, so that it points from where the
    /// frame is seen.
    void PlaceObjectiveIndicator();
    void UpdateObjectiveIndicator();
    /// `position` kept clear of the parts of the HUD that the objective's marker must not cover.
    Vector2 ClearOfHud(Vector2 position, Vector2 limits) const;
    Vector2 ObjectiveDirection(Vector3 worldPos) const;
    void UpdateReload();
    void UpdateShotDelay();
    void UpdateTeamPlace();
    void OfferUltimateTutorial();
    void CompleteUltimateTip();
    void SetCrosshairShown(bool shown);

    // HudEvents.cpp
    void ListenToGameplay();
    void StopListeningToGameplay();
    void ListenToPlayer(PlayerController& player);
    void OnKillReported(Ref<PlayerController> killer, Ref<PlayerController> killed, Team team, UniqueId item,
                        Ref<PlayerController> assist);

    // HudLog.cpp
    Routine ShowLines();

    // HudResult.cpp
    void OnAfterMatchEnded(const MatchEndInfoMessage& matchEndInfo);
    /// The players and what the HUD hangs over them, once the match is over.
    void HideTheFight();
    /// At the map's place for the winners.
    void PlacePodium();
    void ShowSpawnScreenBeforeDeploy();
    Routine ShowResultIn(bool victory, MatchEndInfoMessage matchEndInfo, bool tie);

    static inline Ref<Hud> _instance;

    Ref<Engine::Canvas> _canvasComponent;
    Ref<DamageIndicator> _damageIndicator;
    Ref<DamageDirectionIndicator> _damageDirectionIndicator;
    /// Health fraction to the faintest the damage vignette becomes.
    Curve _minDamageAlphaCurve;
    Ref<Engine::SceneObject> _ultimateButton;
    Ref<Engine::Image> _reloadImage, _cancelReloadImage;
    Ref<Engine::SceneObject> _reloadIcon, _reloadButton, _leftShootButton;
    Ref<Engine::Label> _ultimateDuration;
    Ref<Engine::SceneObject> _rightBarGroup;
    Ref<ScoreHud> _scoreHud;
    Ref<TopBarPlayersHud> _topBarPlayersHud;
    Ref<Engine::SceneObject> _endTimeOut, _scoreboardEnd;
    Ref<VictoryScreen> _victoryScreen;
    Ref<PopupDialog> _popupDialog;
    Ref<Engine::SceneObject> _consumableVFXs, _healthBars, _damage1, _damage2, _analogInputArea, _analogInputCircle,
        _topBar;
    Ref<Engine::Label> _matchTime, _overtime;
    /// The minutes and whole seconds that the clock shows, so that its text is made only when they change.
    std::pair<int, int> _matchTimeShown{-1, -1};
    Ref<ObjectiveDirectionIndicator> _objectiveIndicator, _objectiveIndicatorTopBar;
    /// What the objective's marker steps off while it shows: the kill feed, the banners, the corner buttons.
    std::vector<Ref<Engine::SceneObject>> _objectiveKeepClear;
    /// Their screen boxes, kept while they stay put.
    mutable KeptBounds _keptClear;
    /// Kept from frame to frame for its room.
    mutable std::vector<Rect> _clearAreas;
    float _objectiveIndicatorBorder = 0, _objectiveIndicatorHeight = 2;
    Ref<Engine::Label> _ammoCounterPrimary, _ammoCounterFull;
    Gradient _ammoGradient;
    Ref<Engine::Label> _currentRank;
    Ref<LocalizationKey> _ordinalFirst, _ordinalSecond, _ordinalThird, _ordinalFourthAndMore;
    Ref<GameRanking> _ranking, _rankingFinal;
    Ref<Engine::SceneObject> _rankingButton;
    /// What else leaves the screen when the result is shown, so that the podium stands clear.
    std::vector<Ref<Engine::SceneObject>> _hiddenAtResult;
    Ref<Engine::SceneObject> _notAtRange, _hitFeedback;
    Ref<WeaponSwitcher> _weaponSwitcher;
    Ref<Prematch> _prematch;
    Ref<Engine::SceneObject> _logAnchor, _logMessage, _logKill;
    /// Stands where the weapon would in the feed's line of a death with nobody behind it (a fall).
    Ref<Engine::Sprite> _noKillerIcon;
    Color _enterFriend, _enterEnemy, _playerLeft;
    /// What a player who has chosen no name is called: the local one, and any other.
    Ref<LocalizationKey> _youKey, _unnamedKey;
    Ref<Engine::SceneObject> _damageTextTemplate;
    Ref<InGameChat> _inGameChat;
    Ref<Engine::SceneObject> _useUltimateTutorial, _useScopeTutorial, _tutorialPressShoot;
    Ref<Engine::SceneObject> _consumableActiveGroup;
    std::array<ConsumableUISlots, 2> _slots;
    Ref<Engine::SceneObject> _zoomButton, _scopeImage;
    Ref<ScopeFader> _scopeFader;
    Ref<Engine::SceneObject> _delayImage;
    Ref<Engine::Image> _delayFill, _delayFillScope;
    Ref<SpawnScreen> _spawnUI;
    /// The banners and the lines of points, which the spawn screen hides: they would show between its cards.
    Ref<Engine::AlphaGroup> _feedback;
    Ref<Engine::LayoutRect> _healthBarsPanel;
    Ref<ConsumableFPFXs> _consumableFpfXs;
    Ref<Engine::SceneObject> _poorConnectionPopUp, _tryingToReconnect;
    Ref<Engine::SceneObject> _shootAutomaticallyPopup, _tapToshootPopup, _chooseShootingMode;
    Ref<Engine::SceneObject> _healthGroup;
    Ref<Engine::Image> _healthBarFill;
    Ref<Engine::Tweener> _bgLowHealth;
    Ref<Engine::Label> _characterLevel, _healthLabel;
    Ref<Engine::Image> _skinIcon, _coolDownTimer;
    Ref<Engine::Tweener> _ultReady;
    /// The crosshair that a weapon without its own gets.
    Ref<Engine::SceneObject> _defaultCrosshair;

    Ref<PlayerController> _player;
    Ref<WeaponManager> _weaponManager;
    Ref<UltimateManager> _ultimateManager;
    Ref<Health> _playerHealh;
    Ref<GameModeController> _objective;
    std::vector<std::pair<UniqueId, int>> _scores;
    std::optional<std::map<UniqueId, int>> _equippedConsumables;
    std::deque<std::shared_ptr<LogMessages>> _logMessagesList;
    std::deque<std::shared_ptr<LogKillInfo>> _logKillList;
    bool _loopingMessages = false;
    bool _dangerZone = false;
    /// The screen rectangles of the canvas and of the objective's marker, taken before the first frame.
    Ref<Engine::LayoutRect> _canvasRect, _objectiveIndicatorRect;
    Ref<Engine::SceneObject> _crossHairInstance;
    Ref<CrosshairController> _crossHairController;
    bool _isReloading = false;
    Vector2 _teamScore;
    Ref<Engine::SceneObject> _overviewCamera;
    bool _isReadingExplanationPopup = false;
    int _teamPlace = 0;
    /// The place and the language that the place's text was made for.
    std::pair<int, std::string> _teamPlaceShown{-1, ""};
};
