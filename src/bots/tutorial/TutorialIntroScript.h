#pragma once
#include "engine/math/Vector.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class FlyPath;
class HudTutorial;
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
/// fire, by hand, then in the mode the player chooses), a group to sweep with the ultimate, and the victory that takes
/// the player to the menu. The player cannot die, and the
/// match ends only here: when the lesson is done or its time runs out.
class TutorialIntroScript final : public Engine::Component {
    ENGINE_COMPONENT(TutorialIntroScript)

public:
    void FlypathFinished() { _flyPathFinished = true; }
    void EnteredArea(int area);
    void LockAfterDeath(Ref<PlayerController> player);
    static bool CheckArrival(Vector3 pos, Vector3 arrivalPos);

    void OnStarted() override;
    void OnFrame() override;

private:
    Ref<PlayerController> AddBot(const Engine::SceneObject& spawn);
    void Freeze(const Ref<PlayerController>& bot, bool healthBar = true);
    void SetPlayerControls(bool move, bool aim);
    void ShowArrowHint(const Ref<PlayerController>& enemy);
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
    Routine ShowTutorialEndScreen();

    Ref<FlyPath> _flypathIntro;
    /// Carried by the fly path, over the player's own view until the flight ends.
    Ref<Engine::SceneObject> _flypathCamera;
    float _maxTime = 40;
    Ref<Engine::SceneObject> _hintEnemyArrow, _firstBlocker, _firstArea, _firstAreaBounds, _arrowsFirst;
    Ref<Engine::SceneObject> _spawnBase, _endPositionBase, _spawnBase2, _endPositionBase2, _spawnContainer;
    /// Paired by index: where each of the ultimate lesson's enemies appears, and where it walks.
    std::vector<Ref<Engine::SceneObject>> _spawnsUltimate, _endPositionsUltimate;
    Ref<Vexlo::Modules::LocalizationKey> _keyWelcome, _keyJoystick, _keyDrag, _keyMoveToArea, _killEnemy, _excelent;
    /// The same lessons told with the keys and the mouse, for a player who uses them.
    Ref<Vexlo::Modules::LocalizationKey> _keyJoystickKeys, _keyDragMouse, _killEnemyMouse;

    IntroTimeLimit _remaningTime;
    bool _finished = false;
    bool _eneteredArea1 = false;
    bool _flyPathFinished = false;
    RoutineHandle _tutorialProcess;
    Ref<HudTutorial> tutorial;
};
