#pragma once
#include "core/Team.h"
#include "engine/math/Curve.h"
#include "presentation/shell/UiTypes.h"

class PlayerController;
namespace Engine {
class TweenColor;
class TweenScale;
} // namespace Engine

/// The crosshair of a weapon: it widens while the player runs and jumps with each shot.
class CrosshairController final : public Engine::Component {
    ENGINE_COMPONENT(CrosshairController)

public:
    void Setup(float weaponSpread, Ref<PlayerController> player);
    void Shoot();

    void OnFrame() override;

private:
    void SetSize(Vector2 size);

    float _prevVelocity = 0;
    Ref<Engine::LayoutRect> _rect;
    Vector2 _rectInitialSize;
    float _initialSize = 1, _movingSize = 2;
    float _shootSizeIncrease = 0.2f;
    Ref<PlayerController> _player;
    /// Grows by each shot, and never shrinks: a new weapon makes a new crosshair.
    float _shootSize = 0;
};

/// The red vignette of taking damage, which fades to a floor that depends on the health left.
class DamageIndicator final : public Engine::Component {
    ENGINE_COMPONENT(DamageIndicator)

public:
    /// `damage` is the lost share of the maximum health.
    void TakeRelativeDamage(float damage, float minAlpha);
    void Reset();
    float CurrentAlpha() const { return _currentAlpha; }

    void OnFrame() override;

private:
    Ref<Engine::Image> _image;
    float _maxAlpha = 0.8f;
    /// Lost per second.
    float _alphaDecay = 0.6f;
    /// Added per unit of relative damage.
    float _alphaAddIntencity = 2;
    float _currentAlpha = 0, _minAlpha = 0;
};

/// Marks that point to where damage came from, each for a while.
class DamageDirectionIndicator final : public Engine::Component {
    ENGINE_COMPONENT(DamageDirectionIndicator)

public:
    /// The direction to the attacker, in the player's own axes.
    void ShowDamageDirection(Vector3 localDirection);
    /// Degrees about the screen axis that turn "up" toward `d`.
    static float AngleTo(Vector2 d);

private:
    Ref<Engine::SceneObject> _damageElement;
    float _damageFadeDuration = 1;
};

/// A floating damage number, taken from the scene's pool at the hit.
class DamageFeedback final : public Engine::Component {
    ENGINE_COMPONENT(DamageFeedback)

public:
    /// Turned to the camera once the views have moved it.
    static constexpr bool LateFrameLast = true;

    void EnterText(const std::string& text, float rampValue);

    void OnCreated() override;
    void OnLateFrame() override;

private:
    void FaceTheCamera();

    float _lifeTime = 1;
    Ref<Engine::SceneObject> _number;
    Ref<Engine::Label> _text;
    /// The range of the random offsets, on both axes.
    Vector2 _randomPos{-40, 40};
    Ref<Engine::TweenColor> _tweenColor;
    Ref<Engine::TweenScale> _tweenScale;
    Gradient _colorGradient;
    /// The number's box, as a share of the screen's height, at any distance.
    float _heightOnScreen = 0.06f;
    /// Where the template puts the number, and the height of its box.
    Vector3 _home;
    float _boxHeight = 1;
};

/// The two flag icons of one side in capture the flag.
class UITeamFlags final : public Engine::Component {
    ENGINE_COMPONENT(UITeamFlags)

public:
    void SetFlags(bool team, bool enemy);

private:
    Ref<Engine::SceneObject> _teamFlag, _enemyFlag;
};

/// The score bar at the top: both scores, their bars, the clock's last-seconds pulse and the mode's messages.
class ScoreHud final : public Engine::Component {
    ENGINE_COMPONENT(ScoreHud)

public:
    /// A positive weight means that the local side holds the advantage.
    void UpdateScore(int leftScore, int rightScore, float weight, float time, bool playerInArea, int neededScore);
    void SetFlags(bool localPlayerTeam, bool team, bool enemy);

    void OnStarted() override;

private:
    Ref<Engine::SceneObject> _leftScore, _rightScore;
    Ref<Engine::Image> _localTeamScoreBar, _enemyTeamScorBar;
    Ref<Engine::Label> _timer;
    Ref<Engine::Label> _dominatingMsg, _defendMsg, _disputedMsg, _dominateMsg, _attackMsg, _carryingEnemyFlagMsg;
    Ref<UITeamFlags> _localTeamFlags, _enemyTeamFlags;

    Ref<Engine::Label> _leftScoreTxt, _rightScoreTxt;
    bool _initialized = false;
    int _lastLeftScore = -1, _lastRightScore = -1;
    bool _matchWillEnd = false;
};

/// The two weapon thumbnails, the one in hand bright.
class WeaponSwitcher final : public Engine::Component {
    ENGINE_COMPONENT(WeaponSwitcher)

public:
    void SetThumbs(std::vector<Ref<Engine::Sprite>> thumbs) { _sprites = std::move(thumbs); }
    void SwitchTo(int to);

private:
    Ref<Engine::Image> _primary, _secondary;
    Ref<Engine::AlphaGroup> _primaryCanvasGroup, _secondaryCanvasGroup;
    Ref<Engine::SceneObject> _primaryBgStripes, _secondaryBgStripes;
    float _equippedAlpha = 1, _notEquippedAlpha = 0.4f;
    std::vector<Ref<Engine::Sprite>> _sprites;
};

/// One line of the kill feed.
class LogKill final : public Engine::Component {
    ENGINE_COMPONENT(LogKill)

public:
    /// `ally`: the killer is on the local player's side.
    void Init(const std::string& who, Ref<Engine::Sprite> weapon, const std::string& target, bool ally,
              const std::string& assist);

private:
    Ref<Engine::Label> _who, _assist, _target;
    Ref<Engine::Image> _weapon;
    Color _ally, _enemy;
};

/// The badge over a zone, which slides to the screen's border and points when the zone is out of sight.
class ObjectiveDirectionIndicator final : public Engine::Component {
    ENGINE_COMPONENT(ObjectiveDirectionIndicator)

public:
    enum class State { ALLY = 0, NEUTRAL = 1, ENEMY = 2 };

    void SetAlly();
    void SetNeutral();
    void SetEnemy();
    void SetColor(Color color);
    void SetDirection(Vector2 direction);
    void ResetDirection();
    /// `timer` from -1 to 1: positive while team A conquers.
    void SetConquest(float timer, Team conqueringTeam, Team localPLayerTeam);
    void ShowCapturing(bool shown);
    void ShowTutorialIndicator(bool active);
    void ShowTutorialIndicatorAgressive();
    Ref<Engine::AlphaGroup> canvasGroup() const { return _canvasGroup; }
    State GetState() const { return _state; }
    bool IsAlly() const { return _state == State::ALLY; }

    void OnCreated() override;
    void OnStarted() override;

private:
    Ref<Engine::SceneObject> _arrowGroup, _arrow;
    Ref<Engine::Label> _label;
    Color _allyColor, _neutralColor, _enemyColor;
    Ref<Engine::SceneObject> _tutorialindicatorFlash, _tutorialindicatorAgressive, _capturing;
    Ref<LocalizationKey> _keyAttack, _keyDefend;
    Ref<Engine::Image> _bgImage, _arrowImage, _fillImage;
    Ref<Engine::AlphaGroup> _canvasGroup;
    std::vector<Ref<Engine::Graphic>> _graphics;
    State _state = State::NEUTRAL;
};
