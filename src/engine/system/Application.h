#pragma once
#include <cstdint>
#include <string_view>

/// The running program, as the game sees it.
namespace Engine::Application {

/// Ends the program after this frame.
void Quit(int exitCode = 0);
bool IsQuitting();

/// Sends the window to the background, which pauses the application.
void Minimize();
/// While paused no frames run, as on a phone; only real time goes on. Losing the focus is not a pause.
bool IsPaused();

/// Frames a second at most. Zero or less asks for the default of 60.
void SetTargetFrameRate(int rate);
int TargetFrameRate();
/// On by default.
void SetVerticalSync(bool on);
bool VerticalSync();

/// The game runs as on a device: not in an editor, and playing. Only tests and tools say otherwise.
bool IsEditor();
bool IsPlaying();
void SetEditorState(bool isEditor, bool isPlaying);

/// Opens an http or https link in the browser, and refuses anything else.
bool OpenLink(std::string_view link);

enum class Reachability { None, CarrierData, LocalArea };
/// A desktop is always on a local network; tests may say otherwise.
Reachability NetworkReachability();
void SetNetworkReachability(Reachability reachability);

/// When the machine started, in milliseconds since 1970 UTC: the wall clock less the time it has been up or asleep.
int64_t BootTimeMilliseconds();

/// 160 times the number of pixels to each of the desktop's points, so that a drag means the same on any display.
float ScreenDpi();

} // namespace Engine::Application
