#pragma once
#include "support/MatchJourney.h"

/// Plays the local player of a match in a `DrivenGame` with its real controls: the keys and the mouse, or the move
/// stick and a second finger. It walks in straight lines, so give it the corners.
class Pilot {
public:
    static inline const std::string Own = LocalPlayer;

    explicit Pilot(DrivenGame& game) : _game(game) {}

    /// Waits until the player is deployed, alive, free to move, and looks through its own eyes.
    void WaitUntilInControl(double deadline = DrivenGame::DefaultDeadline);
    /// Of the feet.
    Vector3 Position() { return _game.Find(Own).position; }
    /// A member of the player's components: `Read<int>("WeaponManager.CurrentAmmo")`.
    template <class T> T Read(const std::string& member) { return _game.Read<T>(Own + ":" + member); }

    /// Turns until the crosshair is on the point.
    void AimAt(Vector3 point);
    /// At an object, or `offset` from it.
    void AimAt(std::string_view target, Vector3 offset = {}) { AimAt(_game.Find(target).position + offset); }
    /// Keeps the crosshair on a point that moves, until the condition holds. The mode decides whether that shoots.
    void Track(std::string_view what, const std::function<Vector3()>& point, const std::function<bool()>& done,
               double deadline = DrivenGame::DefaultDeadline);
    /// Faces the point and walks until it is within `tolerance` metres, whatever the height.
    void WalkTo(Vector3 point, float tolerance = 0.6f);
    void WalkAlong(const std::vector<Vector3>& corners);
    /// One frame of `WalkTo`, so that several players can walk at once. Gives whether it is there, and then stands.
    bool StepTowards(Vector3 point, float tolerance = 0.6f);

    /// The pieces of those. `direction` is the stick's: x right, y forward, each -1, 0 or 1; zero lets go.
    void Move(Vector2 direction);
    /// One frame of turning towards the point. Gives the degrees that were left to turn.
    float TurnTowards(Vector3 point);
    void LetGoOfAim();

private:
    /// Repeats a step that takes a frame, until it returns true.
    void EachFrame(std::string_view what, const std::function<bool()>& step,
                   double deadline = DrivenGame::DefaultDeadline);
    void Drag(Vector2 pixels);

    DrivenGame& _game;
    Vector2 _direction;
    /// Where the aiming finger or the mouse is, while it is down.
    std::optional<Vector2> _aimPoint;
    /// The walk under way: how near it came, and whether it is stepping round what stopped it.
    struct Walk {
        std::optional<Vector3> target;
        float closest = 0;
        int framesWithoutHeadway = 0, sidestep = 0, sidesteps = 0;
    } _walk;
};
