#pragma once
#include "engine/math/Vector.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class CharacterData;
class FlyPath;
class HudTutorial;
class NewKillCam;
class WeaponDataItem;
namespace Engine {
class Collider;
}
namespace Vexlo::Modules {
class LocalizationKey;
}
class PlayerController;

/// The clock of the whole intro. It fires once when the time runs out, and never after it has been disarmed.
class IntroTimeLimit {
public:
    void Arm(float seconds) {
        _remaining = seconds;
        _armed = true;
    }
    void Disarm() { _armed = false; }
    /// True in the one frame in which the time runs out.
    bool Tick(float seconds);
    bool Armed() const { return _armed; }

private:
    float _remaining = 0;
    bool _armed = false;
};

/// The scripted first match of every new player: a look-and-move lesson, three frozen enemies to shoot (with automatic
/// fire, by hand, then in the mode the player chooses), a group to sweep with the ultimate, a sniper duel through the
/// scope that ends in a kill cam, and the victory that takes the player to the menu. The player cannot die, and the
/// match ends only here: when the lesson is done or its time runs out.
class TutorialIntroScript final : public Engine::Component {
    ENGINE_COMPONENT(TutorialIntroScript)

public:
    /// The rifle of the sniper duel, which every new player holds.
    static constexpr const char* SniperRifleId = "1bd1d68a-4a43-7498-694f-6d6402e88f23";

    void FlypathFinished() { _flyPathFinished = true; }
    void KillCamOver() { _killCamOver = true; }
    void EnteredArea(int area);
    void LockAfterDeath(Ref<PlayerController> player);
    static bool CheckArrival(Vector3 pos, Vector3 arrivalPos);
    /// Whether the point lies over the collider's box, seen from above.
    static bool IsPointWithinCollider(const Engine::Collider& collider, Vector3 point);

    void OnStarted() override;
    void OnFrame() override;

private:
    Ref<PlayerController> AddBot(const Engine::SceneObject& spawn, const Ref<CharacterData>& character);
    void Freeze(const Ref<PlayerController>& bot, bool healthBar = true);
    void SetPlayerControls(bool move, bool aim);
    void SetActive(const Ref<Engine::SceneObject>& object, bool active);
    void ShowBlockShooting(bool shown);
    void GiveWeapon(PlayerController& player, const std::shared_ptr<WeaponDataItem>& weapon);
    static std::shared_ptr<WeaponDataItem> FindSniperRifle();
    /// Lets a frozen enemy walk, to `destination`.
    void Release(const Ref<PlayerController>& bot, const Ref<Engine::SceneObject>& destination);
    void LetShoot(const Ref<PlayerController>& bot);
    Routine ShowArrowHint(Ref<PlayerController> enemy, float delay);
    void DisableArrowHint();
    void Display(const Ref<Vexlo::Modules::LocalizationKey>& key,
                 const Ref<Vexlo::Modules::LocalizationKey>& withKeys = nullptr);
    void ShowMessagePanel(bool shown);

    Routine TutorialProcess();
    Routine WaitForMove(Ref<PlayerController> player);
    Routine WaitForKillEnemy(Ref<PlayerController> bot);
    Routine WaitWhileReadingExplanation();
    Routine StopAfterArrival(std::vector<Ref<PlayerController>> bots);
    Routine WaitForUltimate(Ref<PlayerController> player);
    Routine ScopeTip(Ref<PlayerController> player);
    Routine FollowPathThanStop(Ref<PlayerController> bot, std::vector<Ref<Engine::SceneObject>> arrivalTransforms);
    Routine WaitForEnterArea(Ref<Engine::Collider> area, Ref<PlayerController> player);
    Routine ShowTutorialEndScreen();

    Ref<FlyPath> _flypathIntro;
    /// Carried by the fly path, over the player's own view until the flight ends.
    Ref<Engine::SceneObject> _flypathCamera;
    /// Seconds for the whole lesson.
    float _maxTime = 40;
    /// Shown during the ultimate lesson only.
    Ref<Engine::Collider> _aimUpCollider;
    Ref<NewKillCam> _killCam;
    Ref<Engine::SceneObject> _bloodParticle;
    Ref<Engine::SceneObject> _hintEnemyArrow, _firstBlocker, _firstArea, _firstAreaBounds;
    /// Keeps shots off the enemies whose lesson has not begun.
    Ref<Engine::Collider> _firstAreaBlockShooting;
    /// The part of that blocker that hides the second enemy from the start: down once that enemy's lesson begins, since
    /// from the first area's far corner it stands in the line of fire too.
    Ref<Engine::SceneObject> _secondEnemyBlockShooting;
    /// Walls that hold the player in an area once there; shots pass them.
    Ref<Engine::SceneObject> _firstAreaColliders;
    Ref<Engine::SceneObject> _sniperArea, _sniperAreaBounds, _sniperAreaColliders;
    Ref<Engine::SceneObject> _arrowsFirst, _arrowsSecond, _arrowsThird;
    Ref<Engine::SceneObject> _spawnBase, _endPositionBase, _spawnBase2, _endPositionBase2, _spawnContainer;
    /// Paired by index: where each of the ultimate lesson's enemies appears, and where it walks.
    std::vector<Ref<Engine::SceneObject>> _spawnsUltimate, _endPositionsUltimate;
    Ref<Engine::SceneObject> _sniperSpawn, _sniperFirstPosition, _sniperEndPosition;
    Ref<Vexlo::Modules::LocalizationKey> _keyWelcome, _keyJoystick, _keyDrag, _keyMoveToArea, _killEnemy,
        _killEnemySniper, _excelent;
    /// The same lessons told with the keys and the mouse, for a player who uses them.
    Ref<Vexlo::Modules::LocalizationKey> _keyJoystickKeys, _keyDragMouse, _killEnemyMouse, _killEnemySniperMouse;
    Ref<CharacterData> _baseEnemyData, _containerEnemyData, _sniperData;
    /// Taken in turn by the ultimate lesson's enemies.
    std::vector<Ref<CharacterData>> _enemiesUltimateData;

    IntroTimeLimit _remaningTime;
    bool _finished = false;
    bool _flyPathFinished = false;
    bool _eneteredArea1 = false, _eneteredArea2 = false;
    RoutineHandle _tutorialProcess;
    Ref<HudTutorial> tutorial;
    bool _killCamOver = false;
    /// The player has answered how to shoot; until then the lesson by hand has the automatic fire off.
    bool _shootingModeChosen = false;
};
