/*
 * Gives a test a fresh world and its own user folder, records the log while it runs, and at the
 * end turns the faults that were not taken into test failures. Current reaches the scope that was
 * made last.
 */
#include "support/TestScope.h"

#include "base/Text.h"
#include "engine/scene/FrameLoop.h"
#include "engine/system/UserFolders.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {
TestScope* current = nullptr;
}

// The lock is there because a line may be logged on another thread. `_listener` is the last
// member, so the mutex and the lists exist before it and outlive it.
TestScope::TestScope()
    : _listener([this](Log::Level level, std::string_view text) {
          const std::scoped_lock lock(_mutex);
          _lines.emplace_back(text);
          if (level == Log::Level::Fault) _faults.emplace_back(text);
      }) {
    current = this;
    Engine::World::Reset();
    Engine::UserFolders::Use(Folder() / "user");
}

TestScope::~TestScope() {
    // Comes before the faults are taken, so that those logged while the world is torn down count.
    Engine::World::Reset();
    for (const std::string& fault : TakeFaults()) ADD_FAILURE() << fault;
    std::error_code ignored;
    if (!_folder.empty()) std::filesystem::remove_all(_folder, ignored);
    current = nullptr;
}

TestScope& TestScope::Current() {
    return Require(current);
}

// Empties the list, so a test that expects a fault takes it here and does not fail for it.
std::vector<std::string> TestScope::TakeFaults() {
    const std::scoped_lock lock(_mutex);
    return std::exchange(_faults, {});
}

bool TestScope::WasLogged(std::string_view text) {
    const std::scoped_lock lock(_mutex);
    return std::ranges::any_of(_lines, [text](const std::string& line) { return Text::Contains(line, text); });
}

int TestScope::TimesLogged(std::string_view text) {
    const std::scoped_lock lock(_mutex);
    return static_cast<int>(
        std::ranges::count_if(_lines, [text](const std::string& line) { return Text::Contains(line, text); }));
}

const std::filesystem::path& TestScope::Folder() {
    if (_folder.empty()) {
        // mkdtemp replaces the X's in place, so `pattern` then holds the folder's real name.
        std::string pattern = std::filesystem::temp_directory_path() / "gravik-test-XXXXXX";
        if (!mkdtemp(pattern.data())) throw Error(ErrorKind::Io, "Cannot create " + pattern);
        _folder = pattern;
    }
    return _folder;
}
