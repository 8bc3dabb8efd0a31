/*
 * Holds the settings that the game or its tools can change, passes window and link requests to the
 * current display, and derives the boot time and screen density on demand. The setters only store
 * their value; a reset puts back the defaults.
 */
#include "engine/system/Application.h"

#include "base/DateTime.h"
#include "base/Log.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"
#include "engine/system/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace Engine::Application {
namespace {

constexpr float DpiOfOnePoint = 160;

struct Settings {
    int targetFrameRate = 0;
    bool verticalSync = true;
    bool isEditor = false;
    bool isPlaying = true;
    Reachability reachability = Reachability::LocalArea;
} settings;

bool IsWebLink(std::string_view link) {
    // Bytes are compared unsigned, so the bytes of UTF-8 text, 128 and up, do not count as control
    // characters.
    const bool hasControls = std::ranges::any_of(link, [](unsigned char byte) { return byte < ' '; });
    return !hasControls && (link.starts_with("http://") || link.starts_with("https://"));
}

double UptimeSeconds() {
    timespec uptime{};
    // Unlike the monotonic clock, this one also counts the time the machine was suspended.
    clock_gettime(CLOCK_BOOTTIME, &uptime);
    return uptime.tv_sec + uptime.tv_nsec * 1e-9;
}

} // namespace

ENGINE_ON_RESET([] { settings = {}; })

void Minimize() {
    Log::Info("Minimizing");
    RunLoop::CurrentDisplay().Minimize();
}

void SetTargetFrameRate(int rate) {
    settings.targetFrameRate = rate;
}

int TargetFrameRate() {
    return settings.targetFrameRate;
}

void SetVerticalSync(bool on) {
    settings.verticalSync = on;
}

bool VerticalSync() {
    return settings.verticalSync;
}

bool IsEditor() {
    return settings.isEditor;
}

bool IsPlaying() {
    return settings.isPlaying;
}

void SetEditorState(bool isEditor, bool isPlaying) {
    settings.isEditor = isEditor;
    settings.isPlaying = isPlaying;
}

bool OpenLink(std::string_view link) {
    if (!IsWebLink(link)) {
        Log::Warning("Refused to open a link that is not http or https");
        return false;
    }
    // The query may hold the player's ids.
    Log::Info("Opening {}", link.substr(0, link.find('?')));
    RunLoop::CurrentDisplay().OpenLink(std::string(link));
    return true;
}

Reachability NetworkReachability() {
    return settings.reachability;
}

void SetNetworkReachability(Reachability reachability) {
    settings.reachability = reachability;
}

int64_t BootTimeMilliseconds() {
    // A driven wall clock runs ahead of the machine's, so the uptime must follow the same clock.
    static const double uptimeAtStart = UptimeSeconds() - Time::RealNow();
    const double uptime = FrameLoop::IsClockDriven() ? uptimeAtStart + Time::RealNow() : UptimeSeconds();
    return Clock::UtcNow().UnixMilliseconds() - std::llround(uptime * 1000);
}

float ScreenDpi() {
    // Two pixels to a point give 320.
    return DpiOfOnePoint * RunLoop::CurrentDisplay().PixelsPerPoint();
}

} // namespace Engine::Application
