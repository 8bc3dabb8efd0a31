#include "support/Pilot.h"

#include "engine/math/Quaternion.h"

#include <fmt/core.h>

using Engine::Key;

namespace {

constexpr int AimFinger = 0, MoveFinger = 1;
/// Degrees for each pixel. They need only be about right, since every frame corrects the last.
constexpr Vector2 MouseTurn{0.14f, 0.14f}, FingerTurn{0.22f, 0.154f};
/// A drag shows a frame later, so correcting all of the error at once would swing.
constexpr float TurnGain = 0.35f;
constexpr float AimTolerance = 0.3f;
/// The most that it is off course before it walks.
constexpr float WalkingTolerance = 20;
constexpr int MostFramesPerSecond = 60;
constexpr float EyeHeight = 1.6f;
/// In halves of the screen: places that the HUD leaves free.
constexpr Vector2 AimRest{1.15f, 1.1f}, StickRest{0.4f, 0.7f};
constexpr float LongestStroke = 150, StickReach = 50;
/// Frames without this much headway mean that someone stands in the way: it steps aside for a while.
constexpr int StuckFrames = 45, SidestepFrames = 25;
constexpr float Headway = 0.15f;

} // namespace

void Pilot::WaitUntilInControl(double deadline) {
    const auto ready = [this] {
        return _game.Count(Own) > 0 && Read<bool>("PlayerController.IsInitialized") &&
               Read<bool>("PlayerController.IsAlive") && Read<bool>("PlayerController.IsMovingEnable") &&
               Read<std::string>("PerspectiveControl.CurrentPerspective") == "FirstPerson";
    };
    _game.WaitUntil("the player is in control", ready, deadline);
}

void Pilot::EachFrame(std::string_view what, const std::function<bool()>& step, double deadline) {
    for (int frame = 0; !step(); ++frame)
        if (frame > deadline * MostFramesPerSecond)
            _game.Fail(fmt::format("Timed out at {}, steering until {}", Position().ToString(), what));
}

// ---- Aiming ----

void Pilot::AimAt(Vector3 point) {
    int steadyFrames = 0;
    EachFrame(fmt::format("the crosshair is on {}", point.ToString()), [&] {
        steadyFrames = TurnTowards(point) < AimTolerance ? steadyFrames + 1 : 0;
        return steadyFrames == 3;
    });
    LetGoOfAim();
}

void Pilot::Track(std::string_view what, const std::function<Vector3()>& point, const std::function<bool()>& done,
                  double deadline) {
    const auto step = [&] {
        if (done()) return true;
        TurnTowards(point());
        return false;
    };
    EachFrame(what, step, deadline);
    LetGoOfAim();
}

float Pilot::TurnTowards(Vector3 point) {
    const DrivenGame::Found eye = _game.Find(Own + "/ShootPoint");
    const Vector3 wanted = Quaternion::LookRotation(point - eye.position).EulerAngles();
    const Vector2 error{Math::DeltaAngle(eye.angles.y, wanted.y), Math::DeltaAngle(wanted.x, eye.angles.x)};
    const Vector2 turn = _game.UsesTouch() ? FingerTurn : MouseTurn;
    Drag(Vector2{error.x / turn.x, error.y / turn.y} * TurnGain);
    return error.Length();
}

void Pilot::Drag(Vector2 pixels) {
    const Vector2 rest = _game.ScreenCenter() * AimRest;
    // A finger runs out of screen; the hidden mouse does not.
    if (_game.UsesTouch()) {
        pixels = pixels.ClampedTo(LongestStroke);
        if (_aimPoint && Vector2::Distance(*_aimPoint, rest) > LongestStroke) LetGoOfAim();
    }
    if (!_aimPoint) {
        _game.PointerDown(rest, AimFinger);
        _aimPoint = rest + Vector2::Right;
        _game.PointerMove(*_aimPoint, AimFinger);
        // Something covers the view for now, such as the loading screen.
        if (!_game.Read<bool>("TouchDrag.IsDragging")) return LetGoOfAim();
    }
    *_aimPoint += pixels;
    _game.PointerMove(*_aimPoint, AimFinger);
}

void Pilot::LetGoOfAim() {
    if (std::exchange(_aimPoint, std::nullopt)) _game.PointerUp(AimFinger);
}

// ---- Walking ----

void Pilot::WalkTo(Vector3 point, float tolerance) {
    EachFrame(fmt::format("the player has walked to {}", point.ToString()),
              [&] { return StepTowards(point, tolerance); });
}

bool Pilot::StepTowards(Vector3 point, float tolerance) {
    const Vector3 position = Position();
    const float distance = Vector2::Distance(position.Xz(), point.Xz());
    if (distance < tolerance) {
        Move({});
        LetGoOfAim();
        _walk = {};
        return true;
    }
    if (!_walk.target || *_walk.target != point) _walk = {.target = point, .closest = distance};
    if (distance < _walk.closest - Headway) {
        _walk.closest = distance;
        _walk.framesWithoutHeadway = 0;
    } else if (++_walk.framesWithoutHeadway > StuckFrames) {
        // A bot or a crate in the way: forward and to one side, then the other side the next time.
        _walk.sidestep = SidestepFrames;
        _walk.framesWithoutHeadway = 0;
        ++_walk.sidesteps;
    }
    const bool onCourse = TurnTowards(point.WithY(position.y + EyeHeight)) < WalkingTolerance;
    const Vector2 aside = _walk.sidesteps % 2 == 1 ? Vector2::Left : Vector2::Right;
    Move(!onCourse ? Vector2::Zero : _walk.sidestep-- > 0 ? (Vector2::Up + aside).Normalized() : Vector2::Up);
    return false;
}

void Pilot::WalkAlong(const std::vector<Vector3>& corners) {
    for (const Vector3 corner : corners) WalkTo(corner);
}

void Pilot::Move(Vector2 direction) {
    const Vector2 before = std::exchange(_direction, direction);
    if (direction == before) return;
    if (_game.UsesTouch()) {
        const Vector2 rest = _game.ScreenCenter() * StickRest;
        if (direction == Vector2::Zero) return _game.PointerUp(MoveFinger);
        if (before == Vector2::Zero) _game.PointerDown(rest, MoveFinger);
        return _game.PointerMove(rest + direction * StickReach, MoveFinger);
    }
    for (const auto& [key, way] :
         {std::pair{Key::W, Vector2::Up}, {Key::S, Vector2::Down}, {Key::A, Vector2::Left}, {Key::D, Vector2::Right}}) {
        const bool held = Vector2::Dot(direction, way) > 0;
        if (held == (Vector2::Dot(before, way) > 0)) continue;
        if (held)
            _game.KeyDown(key);
        else
            _game.KeyUp(key);
    }
}
