/*
 * Drives the parts of the HUD that show a fight: crosshair, damage effects, score bar, weapon
 * slots, kill lines and objective markers. Game code pushes events and values in through methods
 * such as Shoot, TakeRelativeDamage, UpdateScore and SetConquest, and the widgets write them to
 * labels, images and transforms. The crosshair, the vignette and the damage numbers also have
 * frame hooks, which ease, fade or turn them between those calls. Damage marks and objective
 * arrows share AngleTo, so both read a direction the same way.
 */
#include "hud/CombatWidgets.h"

#include "core/pools/SceneSceneObjectPool.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/LayoutRect.h"
#include "hud/HudAudioPlayer.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "presentation/shell/UiKit.h"

#include <cmath>

using namespace Engine;

DESCRIBE(CrosshairController, FIELDS(_shootSizeIncrease))
DESCRIBE(DamageIndicator, FIELDS(_image, _maxAlpha, _alphaDecay, _alphaAddIntencity), PROPERTIES(CurrentAlpha))
DESCRIBE(DamageDirectionIndicator, FIELDS(_damageElement, _damageFadeDuration))
DESCRIBE(DamageFeedback,
         FIELDS(_lifeTime, _number, _text, _randomPos, _tweenColor, _tweenScale, _colorGradient, _heightOnScreen))
DESCRIBE(UITeamFlags, FIELDS(_teamFlag, _enemyFlag))
DESCRIBE(ScoreHud,
         FIELDS(_leftScore, _rightScore, _localTeamScoreBar, _enemyTeamScorBar, _timer, _dominatingMsg, _defendMsg,
                _disputedMsg, _dominateMsg, _attackMsg, _carryingEnemyFlagMsg, _localTeamFlags, _enemyTeamFlags))
DESCRIBE(WeaponSwitcher, FIELDS(_primary, _secondary, _primaryCanvasGroup, _secondaryCanvasGroup, _primaryBgStripes,
                                _secondaryBgStripes, _equippedAlpha, _notEquippedAlpha))
DESCRIBE(LogKill, FIELDS(_who, _assist, _target, _weapon, _ally, _enemy))
DESCRIBE(ObjectiveDirectionIndicator,
         FIELDS(_arrowGroup, _arrow, _label, _allyColor, _neutralColor, _enemyColor, _keyAttack, _keyDefend, _bgImage,
                _arrowImage, _fillImage),
         OPTIONAL(_tutorialindicatorFlash, _tutorialindicatorAgressive, _capturing), PROPERTIES(IsAlly))

namespace {

/// Above this speed the crosshair opens; below the lower one it closes; between them it stays.
constexpr float RunningSpeed = 3, RestingSpeed = 2.8f;
// Share of the remaining gap that closes per second: a frame of 0.02 s covers a tenth of it.
constexpr float CrosshairSharpness = 5;
constexpr float TutorialAggressiveSeconds = 20;

// Zero counts as positive, so a direction straight back still gets a half turn in AngleTo instead
// of none.
float SignOf(float value) {
    return value < 0 ? -1.0f : 1.0f;
}

Color WithAlpha(Color color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

} // namespace

// ---- Crosshair ----

void CrosshairController::Setup(float weaponSpread, Ref<PlayerController> player) {
    _shootSizeIncrease = 0.2f;
    _player = player;
    // Both sizes are factors on the widget's own size: a spread of 5 gives 2 at rest and 3 on the
    // move.
    _initialSize = weaponSpread / 5 + 1;
    _movingSize = _initialSize + 1;
    _rect = &LayoutRect::Of(GetObject());
    // Read before SetSize changes it, because all later sizes are multiples of this one.
    _rectInitialSize = _rect->Size();
    SetSize(_rectInitialSize * _initialSize);
    _prevVelocity = 0;
}

void CrosshairController::Shoot() {
    if (!_rect) return;
    // With a moving size of 3 and an increase of 0.2, the value stops at 3.2 and the crosshair at
    // 4.2 times its own size. The widening is written at once; OnFrame then eases it away.
    _shootSize = std::min(_shootSize + _shootSizeIncrease, _movingSize + _shootSizeIncrease);
    SetSize(_rectInitialSize * (1 + _shootSize));
}

void CrosshairController::OnFrame() {
    if (!_player || !_rect) return;
    const float speed = _player->Velocity().Length();
    // Stays empty between the two speeds. The size is then left alone, including what a shot has
    // just added.
    std::optional<float> factor;
    if (speed > RunningSpeed) factor = _movingSize;
    if (speed < RestingSpeed) factor = _initialSize;
    if (factor) {
        // Once the easing has come as close as floats allow, it gives the size it starts from: nothing to write.
        const Vector2 size = _rect->Size();
        // A width of 100 on its way to 150 becomes 105 in a frame of 0.02 s.
        const Vector2 eased =
            Vector2::LerpUnclamped(size, _rectInitialSize * *factor, Time::Delta() * CrosshairSharpness);
        if (eased != size) SetSize(eased);
    }
    _prevVelocity = speed;
}

void CrosshairController::SetSize(Vector2 size) {
    _rect->SetSize(size);
}

// ---- Damage vignette ----

void DamageIndicator::TakeRelativeDamage(float damage, float minAlpha) {
    // The level at which the fade stops. Above zero it keeps the vignette visible after the hit
    // itself has faded.
    _minAlpha = minAlpha;
    _currentAlpha = std::min(_maxAlpha, _currentAlpha + _alphaAddIntencity * damage);
    // OnFrame puts its own hook to sleep once the vignette is gone, so each hit has to wake it.
    WakeHooks(HasFrame);
}

void DamageIndicator::Reset() {
    // The hook needs no call here: if it is awake, its next run finds both values at zero and goes
    // idle.
    _currentAlpha = _minAlpha = 0;
    _image->SetColor({1, 1, 1, 0});
    _image->SetEnabled(false);
}

void DamageIndicator::OnFrame() {
    // The test comes before the step, so the last step may end slightly below the minimum, where
    // the value then rests.
    if (_currentAlpha > _minAlpha) _currentAlpha -= Time::Delta() * _alphaDecay;
    if (_currentAlpha <= 0) {
        _image->SetEnabled(false);
        // Faded out, it stays so until the next hit.
        if (!(_currentAlpha > _minAlpha)) IdleHooks(HasFrame);
        return;
    }
    _image->SetEnabled(true);
    _image->SetColor(WithAlpha(_image->GetColor(), _currentAlpha));
}

// ---- Damage direction ----

float DamageDirectionIndicator::AngleTo(Vector2 d) {
    const float length = d.Length();
    // No direction, no turn; this also keeps the division below from dividing by zero.
    if (length == 0) return 0;
    // Rounding can push the quotient just past 1, for which acos would give NaN.
    const float cosine = std::clamp(d.y / length, -1.0f, 1.0f);
    const float degrees = std::acos(cosine) * Math::RadiansToDegrees;
    // acos tells only how far from +y the direction lies, 0 to 180 degrees; the sign of x adds the
    // side. (0, 1) gives 0, (1, 0) gives -90 and (-1, 0) gives 90.
    return -(SignOf(d.x) * degrees);
}

void DamageDirectionIndicator::ShowDamageDirection(Vector3 localDirection) {
    const Ref<SceneObject> mark = Instantiate(_damageElement, GetObject());
    mark->SetActive(true);
    // The ground plane counts and height is dropped: x stays x, and forward (z) becomes up on the
    // screen.
    mark->SetLocalEulerAngles({0, 0, AngleTo({localDirection.x, localDirection.z})});
    // Every hit has a mark with its own lifetime, so several can be on show at once.
    Destroy(mark, _damageFadeDuration);
}

// ---- Damage number ----

void DamageFeedback::EnterText(const std::string& text, float rampValue) {
    _text->SetText(text);
    // The offset is from the template's own place: a reused number would otherwise drift on with every hit.
    const Vector3 home = _home;
    // _randomPos holds the lower and upper bound of one range, from which both axes draw
    // separately.
    const float r1 = Random::Range(_randomPos.x, _randomPos.y), r2 = Random::Range(_randomPos.x, _randomPos.y);
    _number->SetLocalPosition({home.x + r1, home.y + r2, 0});

    const Color end = _colorGradient.Evaluate(rampValue);
    _tweenColor->to = end;
    // The start is the same colour made transparent, so only the alpha changes while the number
    // appears.
    _tweenColor->from = WithAlpha(end, 0);
    for (const Ref<Tweener> tween : {Ref<Tweener>(_tweenColor), Ref<Tweener>(_tweenScale)}) {
        tween->SetEnabled(true);
        // A reused number has tweens that already ran for an earlier hit, so they must be started
        // over.
        tween->Replay();
    }
    Framework::SceneSceneObjectPool::Pool().Destroy(GetObject(), _lifeTime);
    // Before it is first drawn.
    FaceTheCamera();
}

void DamageFeedback::OnCreated() {
    // Taken once, before EnterText first moves the number.
    _home = _number->LocalPosition();
    // FaceTheCamera divides by this height, hence the minimum of 1.
    if (const Ref<LayoutRect> box = GetComponent<LayoutRect>()) _boxHeight = std::max(box->Height(), 1.0f);
}

void DamageFeedback::OnLateFrame() {
    FaceTheCamera();
}

void DamageFeedback::FaceTheCamera() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    // A number in the world reads the same from wherever it is seen, and at one size: sized by the world, the number
    // on an enemy close by swelled over the points and the banner of the kill above the crosshair.
    const SceneObject& eye = camera->GetObject();
    GetObject().SetRotation(eye.Rotation());
    // Measured along the view direction rather than straight to the eye, so that numbers at the
    // edge of the screen are as large as those in the middle. If the view is 10 high at this
    // depth, a share of 0.05 and a box of 50 give a scale of 0.01.
    const float depth = Vector3::Dot(GetObject().Position() - eye.Position(), eye.Forward());
    // At the near plane or behind the eye the scale stays as it was; a depth below zero gives no
    // usable size.
    if (depth > camera->NearPlane())
        GetObject().SetLocalScale(Vector3::One * (camera->ViewHeightAt(depth) * _heightOnScreen / _boxHeight));
}

// ---- Score bar ----

void UITeamFlags::SetFlags(bool team, bool enemy) {
    _teamFlag->SetActive(team);
    _enemyFlag->SetActive(enemy);
}

void ScoreHud::OnStarted() {
    _leftScoreTxt = _leftScore->GetComponentInChildren<Label>();
    _rightScoreTxt = _rightScore->GetComponentInChildren<Label>();
    // UpdateScore returns early until this is set, because it needs the two labels found above. It
    // must therefore come before the call at the end.
    _initialized = true;
    for (const Ref<Label> message : {_dominatingMsg, _disputedMsg, _attackMsg, _defendMsg, _dominateMsg})
        SetShown(message, false);
    // A needed score of 1 keeps the bars at 0 / 1; with 0 they would divide zero by zero.
    UpdateScore(0, 0, 0, 0, false, 1);
}

void ScoreHud::UpdateScore(int leftScore, int rightScore, float weight, float time, bool playerInArea,
                           int neededScore) {
    if (!_initialized) return;
    if (leftScore != _lastLeftScore) SetNumber(_leftScoreTxt, leftScore);
    if (rightScore != _lastRightScore) SetNumber(_rightScoreTxt, rightScore);
    // Converted before the division, since whole numbers would give 0 until the goal is reached:
    // 30 of 120 fills 0.25.
    _localTeamScoreBar->SetFillAmount(static_cast<float>(leftScore) / static_cast<float>(neededScore));
    _enemyTeamScorBar->SetFillAmount(static_cast<float>(rightScore) / static_cast<float>(neededScore));
    _lastLeftScore = leftScore;
    _lastRightScore = rightScore;

    // The flag makes the pulse and the sound start once, although the time stays in this range
    // over many calls. The time of 0 passed by OnStarted lies outside it.
    if (!_matchWillEnd && time > 10 && time < 20) {
        _matchWillEnd = true;
        if (const auto pulse = _timer->GetComponent<Tweener>()) pulse->SetEnabled(true);
        HudAudioPlayer::CountdownStinger();
    }

    // Scores and bars are up to date by now; only the messages depend on the match's mode.
    if (!MatchManager::IsValid()) return;
    const GameMode mode = MatchManager::Instance()->CurrentGameMode();
    if (mode == GameMode::Domination || mode == GameMode::Conquest) {
        // The sign of `weight` and the player's place choose one of these five messages. A
        // negative weight asks for an attack wherever the player stands; the other two cases have
        // one wording inside the area and one outside.
        SetShown(_dominatingMsg, weight > 0 && playerInArea);
        SetShown(_disputedMsg, weight == 0 && playerInArea);
        SetShown(_attackMsg, weight < 0);
        SetShown(_defendMsg, weight > 0 && !playerInArea);
        SetShown(_dominateMsg, weight == 0 && !playerInArea);
    } else if (mode == GameMode::CaptureTheFlag) {
        SetShown(_localTeamFlags, true);
        SetShown(_enemyTeamFlags, true);
        // In this mode `playerInArea` decides whether the message about the carried flag shows.
        SetShown(_carryingEnemyFlagMsg, playerInArea);
    }
}

void ScoreHud::SetFlags(bool localPlayerTeam, bool team, bool enemy) {
    (localPlayerTeam ? _localTeamFlags : _enemyTeamFlags)->SetFlags(team, enemy);
}

// ---- Weapon switcher ----

void WeaponSwitcher::SwitchTo(int to) {
    // With fewer than two sprites, both slots keep the pictures they have.
    if (_sprites.size() >= 2) {
        _primary->SetSprite(_sprites[0]);
        _secondary->SetSprite(_sprites[1]);
    }
    // Any index other than 0 means the second slot.
    const bool first = to == 0;
    _primaryCanvasGroup->SetAlpha(first ? _equippedAlpha : _notEquippedAlpha);
    _secondaryCanvasGroup->SetAlpha(first ? _notEquippedAlpha : _equippedAlpha);
    // The stripes mark the slot that is not in hand, the reverse of the higher alpha.
    _primaryBgStripes->SetActive(!first);
    _secondaryBgStripes->SetActive(first);
}

// ---- Kill line ----

void LogKill::Init(const std::string& who, Ref<Sprite> weapon, const std::string& target, bool ally,
                   const std::string& assist) {
    _who->SetText(who);
    _target->SetText(target);
    _assist->SetText(assist.empty() ? "" : "+ " + assist);
    _weapon->SetSprite(weapon);
    // Without a sprite the image is switched off, so that no blank picture is drawn.
    _weapon->SetEnabled(weapon != nullptr);
    _who->SetColor(ally ? _ally : _enemy);
    _assist->SetColor(ally ? _ally : _enemy);
    // `ally` describes the killer and the assistant; the target gets the opposite colour.
    _target->SetColor(ally ? _enemy : _ally);
}

// ---- Objective marker ----

void ObjectiveDirectionIndicator::OnCreated() {
    _canvasGroup = GetComponent<AlphaGroup>();
}

void ObjectiveDirectionIndicator::OnStarted() {
    _arrow->SetActive(true);
    // Parts that are hidden now are included, so they have the right colour once they are shown.
    // SetColor walks this list, so it has to be filled first.
    _graphics = GetComponentsInChildren<Graphic>(Inactive::Include);
    // Painted directly, since SetNeutral would do nothing if the state were already neutral.
    SetColor(_neutralColor);
    _label->SetText(_keyAttack->GetLocalized());
    _fillImage->GetObject().SetActive(false);
    ShowCapturing(false);
}

void ObjectiveDirectionIndicator::SetColor(Color color) {
    // Each graphic keeps its own alpha, so translucent parts stay translucent; entries that have
    // become null are skipped.
    for (const Ref<Graphic> graphic : _graphics)
        if (graphic) graphic->SetColor(WithAlpha(color, graphic->GetColor().a));
}

void ObjectiveDirectionIndicator::SetAlly() {
    // Callers may repeat this freely: the graphics and the label are touched only when the state
    // changes.
    if (_state == State::ALLY) return;
    _state = State::ALLY;
    SetColor(_allyColor);
    _label->SetText(_keyDefend->GetLocalized());
}

void ObjectiveDirectionIndicator::SetNeutral() {
    if (_state == State::NEUTRAL) return;
    _state = State::NEUTRAL;
    SetColor(_neutralColor);
    // Neutral and enemy objectives carry the same text, as both are still to be taken.
    _label->SetText(_keyAttack->GetLocalized());
}

void ObjectiveDirectionIndicator::SetEnemy() {
    if (_state == State::ENEMY) return;
    _state = State::ENEMY;
    SetColor(_enemyColor);
    _label->SetText(_keyAttack->GetLocalized());
}

void ObjectiveDirectionIndicator::SetDirection(Vector2 direction) {
    _arrow->SetActive(true);
    // The direction uses the axes of AngleTo: (0, 1) leaves the arrow group unturned.
    _arrowGroup->SetLocalEulerAngles({0, 0, DamageDirectionIndicator::AngleTo(direction)});
}

void ObjectiveDirectionIndicator::ResetDirection() {
    _arrow->SetActive(false);
    GetObject().SetLocalRotation(Quaternion::Identity);
}

void ObjectiveDirectionIndicator::ShowCapturing(bool shown) {
    SetShown(_capturing, shown);
}

void ObjectiveDirectionIndicator::SetConquest(float timer, Team conqueringTeam, Team localPLayerTeam) {
    _fillImage->GetObject().SetActive(true);
    // The sign of `timer` names a side and its size is the progress, so -0.4 fills 0.4 of the
    // image.
    _fillImage->SetFillAmount(std::abs(timer));
    // `fill` colours the progress and `rest` the arrow and background; each image keeps its own
    // alpha.
    const auto paint = [this](Color fill, Color rest) {
        _fillImage->SetColor(WithAlpha(fill, _fillImage->GetColor().a));
        _arrowImage->SetColor(WithAlpha(rest, _arrowImage->GetColor().a));
        _bgImage->SetColor(WithAlpha(rest, _bgImage->GetColor().a));
    };
    // Once a team is named, the whole marker takes that team's colour, whatever the timer's sign.
    if (conqueringTeam != Team::None) {
        const bool ours = conqueringTeam == localPLayerTeam;
        _label->SetText((ours ? _keyDefend : _keyAttack)->GetLocalized());
        return paint(ours ? _allyColor : _enemyColor, ours ? _allyColor : _enemyColor);
    }
    _label->SetText(_keyAttack->GetLocalized());
    // Positive: team A conquers.
    const float forUs = localPLayerTeam == Team::A ? timer : -timer;
    const Color fill = forUs > 0 ? _allyColor : forUs < 0 ? _enemyColor : _fillImage->GetColor();
    paint(fill, _neutralColor);
}

void ObjectiveDirectionIndicator::ShowTutorialIndicator(bool active) {
    if (active) {
        // The flash shows at once, and the stronger sign joins it after 20 seconds if the call has
        // not been cancelled by then.
        CallAfter(TutorialAggressiveSeconds, &ObjectiveDirectionIndicator::ShowTutorialIndicatorAgressive);
    } else {
        SetShown(_tutorialindicatorAgressive, false);
        // Without this, a pending call would bring the stronger sign up after the indicator was
        // switched off.
        CancelCall(&ObjectiveDirectionIndicator::ShowTutorialIndicatorAgressive);
    }
    SetShown(_tutorialindicatorFlash, active);
}

void ObjectiveDirectionIndicator::ShowTutorialIndicatorAgressive() {
    SetShown(_tutorialindicatorAgressive, true);
}
