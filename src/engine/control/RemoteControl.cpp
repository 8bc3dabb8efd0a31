#include "engine/control/RemoteControl.h"

#include "base/JsonMapping.h"
#include "base/TypeInfo.h"
#include "engine/control/LayoutCheck.h"
#include "engine/control/Members.h"
#include "engine/control/Targets.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/system/Application.h"
#include "engine/system/ProcessorTime.h"
#include "engine/system/RunLoop.h"

#include <fmt/core.h>

#include <map>

namespace Engine {
namespace {

using namespace std::chrono_literals;

/// A fault in a frame hook repeats for ever, and would fill the socket.
constexpr int MaxFaultsReported = 5;

/// What the real-time frames cost since it was last asked, for benchmarks.
struct FrameTally {
    int frames = 0;
    /// Passed; the processor time of this thread, in all and inside the graphics driver; and that of the others.
    double seconds = 0, processorSeconds = 0, driverSeconds = 0, otherThreadsSeconds = 0;
    int64_t drawCalls = 0, triangles = 0;
} tally;

/// The exact clocks of this thread and of the whole process, which read the kernel's one tally: the other threads'
/// share of the frames comes from them. Each is a system call, that of the process one that visits every thread.
struct ExactClocks {
    double thread = 0, process = 0;

    static ExactClocks Now() { return {ThreadProcessorSeconds(), ProcessProcessorSeconds()}; }
};

/// Where the current run of real-time frames began. Frames that follow each other with nothing asked between them
/// are one run, each starting where the one before ended, so the other threads' share of the run is read once, at
/// its end, and is what the sum of its frames' shares would be.
std::optional<ExactClocks> runStart;

ENGINE_ON_RESET([] {
    tally = {};
    runStart.reset();
})

void EndFrameRun() {
    if (!runStart) return;
    const ExactClocks end = ExactClocks::Now();
    tally.otherThreadsSeconds += end.process - runStart->process - (end.thread - runStart->thread);
    runStart.reset();
}

/// Gives the seconds that it took.
double RunRealFrame() {
    const auto start = std::chrono::steady_clock::now();
    if (!runStart) runStart = ExactClocks::Now();
    // The frame is read on the clock of the driver's spans, so that what is left of it is the game's, and inside the
    // reads of the exact clocks, which are the benchmark's.
    const double frameStart = CheapThreadProcessorSeconds();
    RunLoop::RunFrame();
    const double frameProcessorSeconds = CheapThreadProcessorSeconds() - frameStart;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Rendering::FrameCounts counts = Rendering::LastFrame();
    ++tally.frames;
    tally.seconds += seconds;
    tally.processorSeconds += frameProcessorSeconds;
    tally.driverSeconds += counts.driverSeconds;
    tally.drawCalls += counts.drawCalls;
    tally.triangles += counts.triangles;
    return seconds;
}

/// Gives the seconds that it took on the clock in use.
double RunOneFrame() {
    if (!FrameLoop::IsClockDriven()) return RunRealFrame();
    RunLoop::RunDrivenFrame();
    return RunLoop::DrivenFrameSeconds;
}

Json TakeFrameTally(const Json&) {
    const FrameTally taken = std::exchange(tally, {});
    return Json::Object({{"frames", taken.frames},
                         {"seconds", taken.seconds},
                         {"processorSeconds", taken.processorSeconds},
                         {"driverSeconds", taken.driverSeconds},
                         {"otherThreadsSeconds", taken.otherThreadsSeconds},
                         {"drawCalls", static_cast<double>(taken.drawCalls)},
                         {"triangles", static_cast<double>(taken.triangles)}});
}

/// At least one frame, and as many as it takes for the game to see all the input.
Json Step(const Json& request) {
    constexpr double Rounding = 1e-4;
    double passed = 0;
    do passed += RunOneFrame();
    while (!Application::IsQuitting() && (passed + Rounding < request.At("seconds").AsDouble() ||
                                          (!InputQueue::IsEmpty() && !Application::IsPaused())));
    return passed;
}

Vector2 PointOf(const Json& request, std::string_view name = "at") {
    return FromJson<Vector2>(request.At(name));
}

/// Active matches, or else inactive ones: what is hidden can still be read.
std::vector<Ref<SceneObject>> Matches(const Json& request) {
    const std::string& target = request.At("target").AsText();
    const auto active = Targets::Find(target);
    return active.empty() ? Targets::Find(target, Inactive::Include) : active;
}

SceneObject& FirstMatch(const Json& request) {
    const auto matches = Matches(request);
    if (matches.empty()) throw Error(ErrorKind::KeyNotFound, "nothing matches");
    return *matches.front();
}

/// Gives the target a component of the type, unless it has one, and writes the fields ("member", "value") before the
/// component sees its first frame.
void AddComponent(const Json& request) {
    const std::string& name = request.At("type").AsText();
    const TypeInfo* type = TypeInfo::Find(name);
    if (!type) throw Error(ErrorKind::KeyNotFound, fmt::format("there is no type '{}'", name));
    SceneObject& object = FirstMatch(request);
    if (!object.GetComponent(*type)) object.AddComponent(*type);
    for (const Json& field : request.At("fields").Items())
        Members::Write(object, name + "." + field.At("member").AsText(), field.At("value"));
}

Json Find(const Json& request) {
    Json found = Json::Array();
    for (const Ref<SceneObject> object : Targets::Find(request.At("target").AsText())) {
        const auto point = Targets::ScreenPoint(*object);
        found.Add(Json::Object({{"path", object->Path()},
                                {"position", ToJson(object->Position())},
                                {"angles", ToJson(object->EulerAngles())},
                                {"screen", point ? ToJson(*point) : Json()},
                                {"visible", Targets::IsVisible(*object)},
                                {"obstacle", Targets::Obstacle(*object)},
                                {"hiddenBy", Targets::HiddenBy(*object)}}));
    }
    // The developer interface has no objects, only what it drew.
    for (const Gui::Item& item : Targets::FindGuiItems(request.At("target").AsText()))
        found.Add(Json::Object({{"path", "gui/" + item.text},
                                {"position", ToJson(Vector3::Zero)},
                                {"angles", ToJson(Vector3::Zero)},
                                {"screen", ToJson(item.rect.Center())},
                                {"visible", true},
                                {"obstacle", ""},
                                {"hiddenBy", ""}}));
    return found;
}

Json Read(const Json& request) {
    Json values = Json::Array();
    for (const Ref<SceneObject> object : Matches(request))
        values.Add(Members::Read(*object, request.At("member").AsText()));
    return values;
}

Json Texts(const Json& request) {
    if (request.At("target").AsText().empty()) return ToJson(Targets::VisibleTexts());
    Json texts = Json::Array();
    for (const Ref<SceneObject> scope : Targets::Find(request.At("target").AsText()))
        for (std::string& text : Targets::VisibleTexts(scope)) texts.Add(std::move(text));
    return texts;
}

void MoveMouse(const Json& request) {
    InputQueue::PostMouseMove(PointOf(request), PointOf(request, "by"));
}

void PressMouse(const Json& request) {
    InputQueue::PostMouseButton(static_cast<MouseButton>(request.At("button").AsInt()), request.At("down").AsBool());
}

void PostTouch(const Json& request) {
    InputQueue::PostTouch(request.At("finger").AsInt(), static_cast<TouchPhase>(request.At("phase").AsInt()),
                          PointOf(request));
}

void SetReachable(const Json& request) {
    using Application::Reachability;
    Application::SetNetworkReachability(request.At("on").AsBool() ? Reachability::LocalArea : Reachability::None);
}

const std::map<std::string, Json (*)(const Json&)> Queries = {
    {"step", Step},
    {"find", Find},
    {"read", Read},
    {"texts", Texts},
    {"frames", TakeFrameTally},
    {"layout", [](const Json&) { return ToJson(LayoutCheck::Faults()); }},
};

const std::map<std::string, void (*)(const Json&)> Actions = {
    {"key", [](const Json& r) { InputQueue::PostKey(FromJson<Key>(r.At("key")), r.At("down").AsBool()); }},
    {"text", [](const Json& r) { InputQueue::PostText(r.At("text").AsText()); }},
    {"mouseMove", MoveMouse},
    {"mouseButton", PressMouse},
    {"wheel", [](const Json& r) { InputQueue::PostWheel(PointOf(r, "by")); }},
    {"touch", PostTouch},
    {"write", [](const Json& r) { Members::Write(FirstMatch(r), r.At("member").AsText(), r.At("value")); }},
    {"call", [](const Json& r) { Members::Call(FirstMatch(r), r.At("member").AsText(), r.At("arguments")); }},
    {"add", AddComponent},
    {"screenshot", [](const Json& r) { Rendering::Screenshot().SavePng(r.At("file").AsText()); }},
    {"resize", [](const Json& r) { Screen::SetSize(r.At("width").AsInt(), r.At("height").AsInt()); }},
    {"realTime", [](const Json& r) { FrameLoop::SetDrivenClock(!r.At("on").AsBool()); }},
    {"pause", [](const Json& r) { RunLoop::SetPaused(r.At("on").AsBool()); }},
    {"measure", [](const Json& r) { RunLoop::SetMeasuring(r.At("on").AsBool()); }},
    {"reachable", SetReachable},
};

Json Perform(const Json& request) {
    const std::string& op = request.At("op").AsText();
    if (Queries.contains(op)) return Queries.at(op)(request);
    Actions.at(op)(request);
    return nullptr;
}

} // namespace

RemoteControl::RemoteControl(int descriptor)
    : _socket(descriptor), _listener([this](Log::Level level, std::string_view text) {
          if (level == Log::Level::Fault) ReportFault(text);
      }) {}

void RemoteControl::Run() {
    while (!Application::IsQuitting() && !_socket.IsClosed()) {
        // In real time the short wait lets a run of requests through between two frames; without requests, the frames
        // run at their own pace.
        const bool driven = FrameLoop::IsClockDriven();
        const auto frameDue = std::chrono::steady_clock::now() + 50ms;
        bool answered = false;
        while (const auto line = _socket.Read(driven ? 50ms : answered ? 2ms : 0ms)) {
            Answer(*line);
            answered = true;
            if (Application::IsQuitting() || std::chrono::steady_clock::now() > frameDue) break;
        }
        if (!FrameLoop::IsClockDriven()) RunRealFrame();
    }
}

void RemoteControl::Answer(const std::string& line) {
    // A request ends the frames that ran before it, and a step's frames end with the step.
    EndFrameRun();
    Json answer;
    try {
        answer.Set("result", Perform(Json::Parse(line)));
    } catch (const std::exception& problem) {
        answer.Set("error", problem.what());
    }
    EndFrameRun();
    _socket.Write(answer.ToString());
}

void RemoteControl::ReportFault(std::string_view text) {
    if (++_faults <= MaxFaultsReported) _socket.Write(Json::Object({{"fault", text}}).ToString());
}

} // namespace Engine
