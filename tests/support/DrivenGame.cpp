/*
 * Turns a journey's actions and questions into named requests, which Ask passes to the game and
 * answers with JSON. Input methods follow their request with Play, so that at least one frame sees
 * it. The waits share PlayUntil, which looks, lets a little game time pass and looks again; Settle
 * builds on it to find the point that Locate and TryLocate give to clicks and drags. This side
 * remembers the finger and mouse positions, and the options that choose between touch and mouse.
 */
#include "support/DrivenGame.h"

#include "base/Text.h"

#include <gtest/gtest.h>

using Engine::Key;
using Engine::MouseButton;
using Engine::TouchPhase;

namespace {

using SteadyClock = std::chrono::steady_clock;

// Game time between two looks at a condition, and also the real sleep between looks once the game
// time is used up.
constexpr double PollSeconds = 0.1;
/// A busy machine slows other threads and processes, but not the game's clock. So a wait that has used up its game
/// time goes on, at the pace of real time, until this much of that has passed too.
constexpr std::chrono::seconds LeastRealWait{10};
/// A control that moves less than this many pixels between two looks is at rest; one that bobs for ever is pressed
/// all the same after a while.
constexpr float RestingDistance = 1;
constexpr int MostLooksWhileMoving = 15;

} // namespace

// ---- Acting ----

void DrivenGame::ClickAt(Vector2 point) {
    PointerDown(point);
    PointerUp();
}

void DrivenGame::DragAt(Vector2 point, Vector2 offset, double seconds) {
    constexpr int MovesPerSecond = 30;
    // The duration only sets the number of moves, each of which plays at least a frame. Half a
    // second gives 15 moves; 0.05 would give 1 and is raised to 2. The last move lands exactly on
    // point + offset.
    const int moves = std::max(2, static_cast<int>(seconds * MovesPerSecond));
    PointerDown(point);
    for (int move = 1; move <= moves; ++move) PointerMove(point + offset * move / moves);
    PointerUp();
}

void DrivenGame::Scroll(std::string_view target, float notches) {
    constexpr double GlideSeconds = 0.3;
    WaitFor(target);
    const Vector2 point = *Find(target).screen;
    if (_options.touch) {
        constexpr float PixelsPerNotch = 80;
        const Vector2 towardsStart = ScrollsSideways(target) ? Vector2::Right : Vector2::Down;
        PointerDown(point);
        // The finger pulls the content along, so positive notches go right or down to reach the
        // start. Two notches move it 80 pixels, then 160.
        for (const float part : {0.5f, 1.0f}) PointerMove(point + towardsStart * (notches * PixelsPerNotch * part));
        Play(GlideSeconds); // a finger that rests before it lifts does not fling the list
        PointerUp();
    } else {
        MoveMouse(point);
        Ask("wheel", Json::Object({{"by", ToJson(Vector2{0, notches})}}));
    }
    Play(GlideSeconds);
}

bool DrivenGame::ScrollsSideways(std::string_view list) {
    // The list may be the scroll view itself or hold one inside. The first axis found decides, and
    // a list with none counts as vertical.
    for (const std::string_view inside : {"", "/ScrollView"})
        for (const Json& axis : ReadAll(fmt::format("{}{}:ScrollView.axis", list, inside)))
            if (!axis.IsNull()) return axis == Json("Horizontal");
    return false;
}

void DrivenGame::ScrollTo(std::string_view list, std::string_view target) {
    constexpr int MostTurns = 200;
    // Goes up to 200 notches away from the start, then back the other way. The look comes before
    // each turn, so a target that can already be pressed moves nothing.
    for (const float notches : {-1.0f, 1.0f})
        for (int turn = 0; turn < MostTurns; ++turn) {
            if (CanClick(target)) return;
            Scroll(list, notches);
        }
    Fail(fmt::format("Scrolling '{}' never showed '{}'", list, target));
}

void DrivenGame::PointerDown(Vector2 point, int finger) {
    _fingers[finger] = point;
    if (_options.touch) return PostTouch(finger, TouchPhase::Began);
    // The mouse gets there in a frame of its own before the button goes down. Without touch the
    // finger number has no effect on what is sent.
    MoveMouse(point);
    SetMouseButton(MouseButton::Left, true);
}

void DrivenGame::PointerMove(Vector2 point, int finger) {
    _fingers[finger] = point;
    if (_options.touch)
        PostTouch(finger, TouchPhase::Moved);
    else
        MoveMouse(point);
}

void DrivenGame::PointerUp(int finger) {
    if (_options.touch)
        PostTouch(finger, TouchPhase::Ended);
    else
        SetMouseButton(MouseButton::Left, false);
}

void DrivenGame::PostTouch(int finger, TouchPhase phase) {
    // A lifted finger brings no point of its own: it ends where PointerDown or PointerMove last
    // put it, so PointerDown has to come first.
    Ask("touch",
        Json::Object({{"finger", finger}, {"phase", static_cast<int>(phase)}, {"at", ToJson(_fingers[finger])}}));
    Play();
}

void DrivenGame::MoveMouse(Vector2 point) {
    // The exchange stores the new position and gives the old one, so "by" is the movement since
    // the last call: from (100, 100) to (130, 90) it is (30, -10).
    Ask("mouseMove", Json::Object({{"at", ToJson(point)}, {"by", ToJson(point - std::exchange(_mouse, point))}}));
    Play();
}

void DrivenGame::SetMouseButton(MouseButton button, bool down) {
    Ask("mouseButton", Json::Object({{"button", static_cast<int>(button)}, {"down", down}}));
    Play();
}

void DrivenGame::Press(Key key) {
    // Each half plays at least a frame, so the key is down for one before it is released.
    KeyDown(key);
    KeyUp(key);
}

void DrivenGame::Hold(Key key, double seconds) {
    KeyDown(key);
    Play(seconds);
    KeyUp(key);
}

void DrivenGame::KeyDown(Key key) {
    Ask("key", Json::Object({{"key", ToJson(key)}, {"down", true}}));
    Play();
}

void DrivenGame::KeyUp(Key key) {
    Ask("key", Json::Object({{"key", ToJson(key)}, {"down", false}}));
    Play();
}

void DrivenGame::Type(std::string_view text) {
    Ask("text", Json::Object({{"text", text}}));
    Play();
}

// ---- Waiting ----

double DrivenGame::Play(double seconds) {
    return Ask("step", Json::Object({{"seconds", seconds}})).AsDouble();
}

bool DrivenGame::PlayUntil(const std::function<bool()>& condition, double deadline) {
    const auto realDeadline = SteadyClock::now() + LeastRealWait;
    // The condition is tried before any time passes, so one that already holds costs nothing. What
    // counts is the time the game says has passed, not the time asked for.
    for (double played = 0; !condition(); played += Play(PollSeconds)) {
        if (played < deadline) continue;
        // Both limits must be used up. If 30 game seconds take 4 real ones, the wait goes on to
        // 10; even a deadline of 0 can take 10 real seconds to give up.
        if (SteadyClock::now() > realDeadline) return false;
        // Stepped frames can run far faster than real time, so the sleep keeps this extra wait
        // from flooding the game with requests. In real time the frames run by themselves and no
        // sleep is added.
        if (!_options.realTime) std::this_thread::sleep_for(std::chrono::duration<double>(PollSeconds));
    }
    return true;
}

void DrivenGame::WaitUntil(std::string_view what, const std::function<bool()>& condition, double deadline) {
    if (!PlayUntil(condition, deadline)) Fail(fmt::format("Timed out waiting until {}", what));
}

void DrivenGame::WaitFor(std::string_view target, double deadline) {
    WaitUntil(fmt::format("'{}' shows", target), [&] { return Shows(target); }, deadline);
}

void DrivenGame::WaitUntilGone(std::string_view target, double deadline) {
    WaitUntil(fmt::format("'{}' is gone", target), [&] { return !Shows(target); }, deadline);
}

void DrivenGame::WaitForValue(std::string_view member, const Json& value, double deadline) {
    // Kept outside the lambda so that the failure can show the values read last. Only the first
    // match is compared, and no match counts as not yet there.
    Json values;
    const auto isThere = [&] {
        values = AskAbout("read", member);
        return values.Size() > 0 && values.At(0) == value;
    };
    if (!PlayUntil(isThere, deadline))
        Fail(fmt::format("Timed out waiting until {} is {}; found {}", member, value.ToString(), values.ToString()));
}

void DrivenGame::WaitForLog(std::string_view text, double deadline) {
    WaitUntil(fmt::format("'{}' is logged", text), [&] { return Logged(text); }, deadline);
}

Vector2 DrivenGame::Locate(std::string_view target, double deadline) {
    std::string reasons;
    if (const std::optional<Vector2> point = Settle(target, deadline, reasons)) return *point;
    Fail(fmt::format("Cannot press '{}':{}", target, reasons));
}

std::optional<Vector2> DrivenGame::TryLocate(std::string_view target, double deadline) {
    std::string reasons;
    return Settle(target, deadline, reasons);
}

bool DrivenGame::TryClick(std::string_view target, double deadline) {
    const std::optional<Vector2> point = TryLocate(target, deadline);
    if (point) ClickAt(*point);
    return point.has_value();
}

std::optional<Vector2> DrivenGame::Settle(std::string_view target, double deadline, std::string& reasons) {
    std::vector<Found> matches;
    std::optional<Vector2> point;
    int looks = 0;
    const auto isAtRest = [&] {
        matches = FindAll(target);
        // Takes the first match without an obstacle, so a covered one earlier in the list does not
        // block the press.
        const auto free = std::ranges::find(matches, "", &Found::obstacle);
        // Keeps the last look's point for comparison. A look with no free match, or one behind the
        // camera, clears it, so two fresh looks in a row are needed again.
        const auto before = std::exchange(point, free == matches.end() ? std::nullopt : free->screen);
        // The count goes up only when the point has moved too far: (400, 300) then (400.4, 300) is
        // at rest at once, while a control that keeps moving is refused 15 times and taken the
        // 16th.
        return point && before &&
               (Vector2::Distance(*point, *before) < RestingDistance || ++looks > MostLooksWhileMoving);
    };
    if (PlayUntil(isAtRest, deadline)) return point;

    reasons = matches.empty() ? "\n  nothing matches" : "";
    // These are the matches of the last look. One listed without an obstacle was free by then but
    // had not come to rest.
    for (const Found& match : matches) reasons += fmt::format("\n  {} {}", match.path, match.obstacle);
    return std::nullopt;
}

// ---- Looking ----

bool DrivenGame::Shows(std::string_view target) {
    return std::ranges::any_of(FindAll(target), &Found::visible);
}

bool DrivenGame::CanClick(std::string_view target) {
    // A single look, without the wait for rest that Settle makes, so a control still moving
    // counts.
    return std::ranges::any_of(FindAll(target), [](const Found& match) { return match.obstacle.empty(); });
}

std::vector<std::string> DrivenGame::Texts(std::string_view target) {
    return FromJson<std::vector<std::string>>(Ask("texts", Json::Object({{"target", target}})));
}

std::string DrivenGame::TextOf(std::string_view target) {
    const std::vector<std::string> texts = Texts(target);
    if (texts.empty()) Fail(fmt::format("'{}' shows no text", target));
    return texts.front();
}

std::vector<std::string> DrivenGame::LayoutFaults() {
    return FromJson<std::vector<std::string>>(Ask("layout"));
}

void DrivenGame::ExpectTidyLayout(std::string_view screen) {
    const std::vector<std::string> faults = LayoutFaults();
    if (faults.empty()) return;
    // SavePicture and not Screenshot, which may itself call this method when lookOver is set and
    // would then come back here.
    const auto shot = SavePicture(fmt::format("untidy-{}", screen));
    ADD_FAILURE() << fmt::format("The layout of '{}' at {}x{} ({}):\n  {}", screen, _options.width, _options.height,
                                 shot.filename().string(), Text::Join(faults, "\n  "));
}

std::vector<DrivenGame::Found> DrivenGame::FindAll(std::string_view target) {
    const Json matches = Ask("find", Json::Object({{"target", target}}));
    std::vector<Found> found;
    for (const Json& match : matches.Items())
        found.push_back({match["path"].AsText(), FromJson<Vector3>(match["position"]),
                         FromJson<Vector3>(match["angles"]), FromJson<std::optional<Vector2>>(match["screen"]),
                         match["visible"].AsBool(), match["obstacle"].AsText(), match["hiddenBy"].AsText()});
    return found;
}

DrivenGame::Found DrivenGame::Find(std::string_view target) {
    const std::vector<Found> found = FindAll(target);
    if (found.empty()) Fail(fmt::format("Nothing active matches '{}'", target));
    return found.front();
}

Json DrivenGame::AskAbout(std::string_view op, std::string_view member, Json request) {
    // The last colon parts target from member: "/Hud/Ammo:Label.Text" asks "/Hud/Ammo" for
    // "Label.Text". Without a colon the component's name becomes the target and the member stays
    // whole: "Health.Current" asks "/Health" for "Health.Current".
    const size_t colon = member.rfind(':');
    const bool hasTarget = colon != std::string_view::npos;
    request.Set("target", hasTarget ? std::string(member.substr(0, colon))
                                    : fmt::format("/{}", member.substr(0, member.find('.'))));
    request.Set("member", hasTarget ? member.substr(colon + 1) : member);
    return Ask(op, std::move(request));
}

Json DrivenGame::ReadFirst(std::string_view member) {
    const Json values = AskAbout("read", member);
    if (values.Size() == 0) Fail(fmt::format("Nothing has '{}'", member));
    return values.At(0);
}

// ---- Arranging ----

void DrivenGame::Write(std::string_view member, const Json& value) {
    AskAbout("write", member, Json::Object({{"value", value}}));
}

void DrivenGame::Call(std::string_view method, std::vector<Json> arguments) {
    AskAbout("call", method, Json::Object({{"arguments", Json::Array(std::move(arguments))}}));
}

void DrivenGame::Add(std::string_view target, std::string_view type, const std::map<std::string, Json>& fields) {
    Json written = Json::Array();
    // The map is sorted, so the fields are sent in the order of their names, not in the order the
    // caller wrote them.
    for (const auto& [member, value] : fields) written.Add(Json::Object({{"member", member}, {"value", value}}));
    Ask("add", Json::Object({{"target", target}, {"type", type}, {"fields", std::move(written)}}));
}

void DrivenGame::SetRealTime(bool realTime) {
    // PlayUntil reads this option to decide whether to sleep, so it has to change together with
    // the game.
    _options.realTime = realTime;
    Ask("realTime", Json::Object({{"on", realTime}}));
}

void DrivenGame::SetMeasuring(bool measuring) {
    Ask("measure", Json::Object({{"on", measuring}}));
}

DrivenGame::FrameTally DrivenGame::TakeFrameTally() {
    const Json tally = Ask("frames");
    return {.frames = tally.At("frames").AsInt(),
            .seconds = tally.At("seconds").AsDouble(),
            .processorSeconds = tally.At("processorSeconds").AsDouble(),
            .driverSeconds = tally.At("driverSeconds").AsDouble(),
            .otherThreadsSeconds = tally.At("otherThreadsSeconds").AsDouble(),
            .drawCalls = tally.At("drawCalls").AsDouble(),
            .triangles = tally.At("triangles").AsDouble()};
}

void DrivenGame::SetMinimized(bool minimized) {
    Ask("pause", Json::Object({{"on", minimized}}));
}

void DrivenGame::SetReachable(bool reachable) {
    Ask("reachable", Json::Object({{"on", reachable}}));
}

void DrivenGame::Resize(int width, int height) {
    // ScreenCenter and the layout report read the size from the options: after a resize to
    // 2340x1080 the center is (1170, 540).
    _options.width = width;
    _options.height = height;
    Ask("resize", Json::Object({{"width", width}, {"height", height}}));
    Play();
}
