#pragma once
#include "base/JsonMapping.h"
#include "engine/input/Input.h"

#include <filesystem>
#include <functional>
#include <map>

namespace Engine {
class ChildProcess;
class LineSocket;
} // namespace Engine

/// A real `gravik` process that a journey plays as a player would. See docs/testing.md.
///
/// A *target* is a text on the screen ("Play", "Level *"), a path of object names or component types
/// ("/Shop/OfferCard[2]"), or a text inside a path ("/Shop > Buy"). Whatever cannot be done throws, which ends the
/// test with the texts on the screen, the end of the log and a screenshot. A logged fault or a crash fails it too.
class DrivenGame {
public:
    enum class Picture { Offscreen, None, Window };

    struct Options {
        /// Tells several clients' logs and screenshots apart.
        std::string name;
        /// By default the game's first.
        std::string scene;
        /// The public folder of a back end to join.
        std::filesystem::path backend;
        /// Frames run by themselves, as online play needs. Otherwise they run only while the journey acts or waits.
        bool realTime = false;
        /// The touch controls; clicks and drags are then made with a finger.
        bool touch = false;
        Picture picture = Picture::Offscreen;
        /// Each screenshot also looks the screen over, as `ExpectTidyLayout` does.
        bool lookOver = false;
        int width = 1280;
        int height = 720;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
    };

    /// An active object that a target names.
    struct Found {
        std::string path;
        Vector3 position;
        /// Euler angles in degrees.
        Vector3 angles;
        /// Pixels from the bottom left; nothing when it is behind the camera.
        std::optional<Vector2> screen;
        bool visible = false;
        /// Why it cannot be pressed; empty when it can.
        std::string obstacle;
        /// For an object of the world, what stands between the eye and it; empty when nothing does.
        std::string hiddenBy;
    };

    /// In seconds of the game's clock.
    static constexpr double DefaultDeadline = 30;

    /// Starts it with an empty data folder, and runs its first frame.
    explicit DrivenGame(Options options);
    ~DrivenGame();

    // ---- Acting. The game has seen each action by the time it returns. ----

    /// Waits until the target is at rest, on the screen, enabled and uncovered, then presses and releases it.
    void Click(std::string_view target) { ClickAt(Locate(target)); }
    /// The same for a control that may go away by itself first: false, with nothing pressed and no failure, where
    /// `Click` would fail.
    bool TryClick(std::string_view target, double deadline = DefaultDeadline);
    void ClickAt(Vector2 point);
    /// Offsets are pixels, y up.
    void Drag(std::string_view target, Vector2 offset, double seconds = 0.3) {
        DragAt(Locate(target), offset, seconds);
    }
    void DragAt(Vector2 point, Vector2 offset, double seconds = 0.3);
    /// Turns the wheel over the target, or swipes it with a finger; positive notches scroll towards the start.
    void Scroll(std::string_view target, float notches);
    /// Scrolls the list, either way, until the target can be pressed.
    void ScrollTo(std::string_view list, std::string_view target);

    /// The pieces of a gesture. With `touch` each finger number is another finger; else there is only the mouse.
    void PointerDown(Vector2 point, int finger = 0);
    void PointerMove(Vector2 point, int finger = 0);
    void PointerUp(int finger = 0);
    void SetMouseButton(Engine::MouseButton button, bool down);

    void Press(Engine::Key key);
    void Hold(Engine::Key key, double seconds);
    void KeyDown(Engine::Key key);
    void KeyUp(Engine::Key key);
    void Type(std::string_view text);

    // ---- Waiting ----

    /// Lets this much of the game's time pass, and at least one frame. Gives the time that passed.
    double Play(double seconds = 0);
    /// Plays until the condition holds. `what` completes "Timed out waiting until ...".
    void WaitUntil(std::string_view what, const std::function<bool()>& condition, double deadline = DefaultDeadline);
    void WaitFor(std::string_view target, double deadline = DefaultDeadline);
    void WaitUntilGone(std::string_view target, double deadline = DefaultDeadline);
    void WaitForValue(std::string_view member, const Json& value, double deadline = DefaultDeadline);
    void WaitForLog(std::string_view text, double deadline = DefaultDeadline);
    /// Waits as `Click` does, and gives the point that it would press.
    Vector2 Locate(std::string_view target, double deadline = DefaultDeadline);
    /// The same for a control that may go away by itself first: nothing, and no failure, where `Locate` would fail.
    std::optional<Vector2> TryLocate(std::string_view target, double deadline = DefaultDeadline);

    // ---- Looking ----

    /// On the screen, if perhaps behind a popup.
    bool Shows(std::string_view target);
    bool CanClick(std::string_view target);
    /// The texts that can be seen, inside the target or everywhere.
    std::vector<std::string> Texts(std::string_view target = "");
    /// The first of those.
    std::string TextOf(std::string_view target);
    std::vector<Found> FindAll(std::string_view target);
    Found Find(std::string_view target);
    int Count(std::string_view target) { return static_cast<int>(FindAll(target).size()); }
    /// What a player would see wrong with the interface on show: texts cut short or over each other, controls off
    /// the screen or too small, raw text keys (`Engine::LayoutCheck`). Empty when nothing is.
    std::vector<std::string> LayoutFaults();
    /// Fails the test, and goes on, if there are any, with a screenshot named after the screen.
    void ExpectTidyLayout(std::string_view screen);
    /// Whether its log has this text, from this run or an earlier one.
    bool Logged(std::string_view text) const;
    /// How many lines of its log, from this run and earlier ones, have this text.
    int TimesLogged(std::string_view text) const;

    /// A described field or property. "Health.Current" is of the first `Health` component anywhere;
    /// "/Hud/Ammo:Label.Text" starts from a target. More names lead on through references, records and lists.
    template <class T = Json> T Read(std::string_view member) { return FromJson<T>(ReadFirst(member)); }
    /// The same of every match.
    template <class T = Json> std::vector<T> ReadAll(std::string_view member) {
        return FromJson<std::vector<T>>(AskAbout("read", member));
    }

    /// Saves build/shots/<journey>/NN-<name>.png, after `ExpectTidyLayout` where the options ask for it.
    std::filesystem::path Screenshot(std::string_view name);
    /// The same on a wide phone's screen (2340x1080), once `settleSeconds` have passed there; then back at 1280x720.
    void ScreenshotOnAPhone(std::string_view name, double settleSeconds = 0.5);

    // ---- What no player can do: for arranging a developer scene, never for skipping a step of a journey ----

    void Write(std::string_view member, const Json& value);
    void Call(std::string_view method, std::vector<Json> arguments = {});
    /// Gives the target a component of the type, unless it has one, with these fields set before its first frame.
    void Add(std::string_view target, std::string_view type, const std::map<std::string, Json>& fields = {});

    // ---- The device and the process ----

    void SetRealTime(bool realTime);
    /// In real time: frames as fast as they can, each one drawn, for benchmarks.
    void SetMeasuring(bool measuring);
    /// What the real-time frames since the last call cost.
    struct FrameTally {
        int frames = 0;
        /// Passed; the processor time of its main thread, in all and inside the graphics driver; and that of its
        /// other threads, which with a software renderer are mostly the rasterizer's.
        double seconds = 0, processorSeconds = 0, driverSeconds = 0, otherThreadsSeconds = 0, drawCalls = 0,
               triangles = 0;
    };
    FrameTally TakeFrameTally();
    void SetMinimized(bool minimized);
    void SetReachable(bool reachable);
    void Resize(int width, int height);
    Vector2 ScreenCenter() const { return Vector2(_options.width, _options.height) / 2; }
    bool UsesTouch() const { return _options.touch; }

    /// Asks it to stop and expects a clean exit.
    void Quit();
    /// Waits until it stops by itself (its window was closed, say), and expects a clean exit.
    void WaitForExit(double seconds = DefaultDeadline);
    /// Gives it no chance to save or to say goodbye.
    void Kill();
    /// Of the running process; 0 when there is none.
    int ProcessId() const;
    /// Quits if it still runs, and starts it again on the same data folder.
    void Restart();
    /// The same, in another first scene; an empty name is the game's own start.
    void Restart(std::string scene);
    const std::filesystem::path& DataFolder() const { return _dataFolder; }

    /// Ends the test with the usual report.
    [[noreturn]] void Fail(std::string_view message);

private:
    void Start();
    /// Reports the faults that it sent last and an unclean exit.
    void Ended(int exitCode);
    std::vector<std::string> Arguments() const;
    std::string Label() const;
    Json Ask(std::string_view op, Json request = Json::Object());
    Json AskAbout(std::string_view op, std::string_view member, Json request = Json::Object());
    std::optional<Json> NextAnswer();
    Json ReadFirst(std::string_view member);
    void PostTouch(int finger, Engine::TouchPhase phase);
    void MoveMouse(Vector2 point);
    bool ScrollsSideways(std::string_view list);
    bool PlayUntil(const std::function<bool()>& condition, double deadline);
    /// Where the target rests, free to be pressed; otherwise nothing, with why not in `reasons`.
    std::optional<Vector2> Settle(std::string_view target, double deadline, std::string& reasons);
    std::string LogTail() const;
    std::filesystem::path SavePicture(std::string_view name);

    Options _options;
    std::filesystem::path _dataFolder;
    std::filesystem::path _logFile;
    std::unique_ptr<Engine::ChildProcess> _process;
    std::unique_ptr<Engine::LineSocket> _socket;
    std::map<int, Vector2> _fingers;
    Vector2 _mouse;
    bool _failing = false;
};

/// build/shots/<journey>/, emptied when a test first asks for it.
std::filesystem::path ShotsFolder();
