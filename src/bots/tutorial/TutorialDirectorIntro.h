#pragma once
#include "core/Team.h"
#include "engine/math/Vector.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class BotController;
class CharacterData;
class PlayerController;
class TutoritalShootTarget;
namespace Engine {
class ClipPlayer;
class Collider;
} // namespace Engine
namespace Vexlo::Modules {
class LocalizationKey;
}

/// A lesson in a conquest match: shoot down the practice targets, follow a teammate along a route, defeat an enemy,
/// then take the area and hold it. The player cannot die, and the lesson ends by itself after `_maxTime` seconds.
class TutorialDirectorIntro final : public Engine::Component {
    ENGINE_COMPONENT(TutorialDirectorIntro)

public:
    /// The lost-player thumb needs at least this many targets.
    static constexpr size_t ThumbTargets = 3;

    void TargetKilled();
    void ArrowsState(bool active);

    void OnStarted() override;
    void OnFrame() override;

private:
    Ref<PlayerController> AddBot(Team team, const Engine::SceneObject& spawn, const Ref<CharacterData>& character);
    Ref<PlayerController> AddBot(Team team, const Ref<CharacterData>& character);
    void Display(const Ref<Vexlo::Modules::LocalizationKey>& key,
                 const Ref<Vexlo::Modules::LocalizationKey>& withKeys = nullptr);
    static void SetPlayerControls(bool move, bool aim);

    Routine TutorialProcess();
    Routine MoveTeammate(Ref<BotController> bot, Ref<PlayerController> player);
    Routine KeepTeamWinning(Team team);
    Routine WaitGetCloseBase(int targetIndex);
    Routine WaitForMove(Ref<PlayerController> player);
    Routine WaitForEnterArea();
    Routine WaitForDominateArea(Team localPlayerTeam);
    Routine WaitForKillEnemy(Ref<PlayerController> bot1);
    Routine ShowTutorialEndScreen();

    Ref<Engine::ClipPlayer> _wall;
    Ref<Engine::SceneObject> _teammateSpawn, _enemySpawn;
    /// The teammate's route, in order. Each faces the way the player goes on from it.
    std::vector<Ref<Engine::SceneObject>> _teammateDestinations;
    std::vector<Ref<Engine::SceneObject>> _arrows;
    /// Seconds for the whole lesson.
    float _maxTime = 300;
    Ref<CharacterData> _friendCharacterData, _enemy2CharacterData;
    Ref<Vexlo::Modules::LocalizationKey> _keyWelcome, _keyJoystick, _keyDrag, _keyExcellent, _keyMoveToArea,
        _keyEnterArea, _keyStayArea, _killEnemy, _teammateName, _enemyName, _openWall;
    /// The same lessons told with the keys and the mouse, for a player who uses them.
    Ref<Vexlo::Modules::LocalizationKey> _keyJoystickKeys, _keyDragMouse;
    std::vector<Ref<TutoritalShootTarget>> _shootTarget;
    /// What the thumb points at when the player seems lost.
    Ref<Engine::Collider> _helperCollider;

    float _remaningTime = 0;
    bool _finished = false;
    int _currentDestinationIndex = 0;
    int targetsKilled = 0;
    RoutineHandle _tutorialProcess;
};
