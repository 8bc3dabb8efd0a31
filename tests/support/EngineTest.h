#pragma once
#include "engine/scene/SceneObject.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Every test starts in an empty world on a driven clock, with the packed content at hand (`Engine::Resources`), and
// fails if a fault is logged that it did not expect.

inline constexpr double TestFrameSeconds = 0.02;

void StepFrames(int count = 1);
void StepSeconds(double seconds);
/// Steps until the condition holds; false if it does not within `seconds` of game time.
[[nodiscard]] bool StepUntil(const std::function<bool()>& condition, double seconds = 10);
/// The same for work on other threads or sockets: the deadline is in real time.
[[nodiscard]] bool StepUntilReal(const std::function<bool()>& condition, double seconds = 30);

/// A `T` on a new object of its own.
template <class T> Ref<T> Spawn(Ref<Engine::SceneObject> parent = nullptr) {
    return Engine::SceneObject::Create("Test", parent)->AddComponent<T>();
}

/// Takes the faults logged so far, which then do not fail the test.
std::vector<std::string> TakeFaults();
/// Whether a line with this text was logged during the test, at any level.
bool WasLogged(std::string_view text);
/// How many lines with this text were logged during the test.
int TimesLogged(std::string_view text);

/// An empty folder that lasts until the test ends.
std::filesystem::path TestFolder();
/// The root of the checkout.
std::filesystem::path SourceFolder();

/// Content files by name ("a.yaml") and text.
using TestContent = std::map<std::string, std::string>;
/// Compiles the files and uses them in place of the packed content until the test ends. A problem fails the test.
void UseContent(const TestContent& files);
/// The problems that the content compiler reports for the files, one a line: "a.yaml:3: ...".
std::string ContentProblems(const TestContent& files);
