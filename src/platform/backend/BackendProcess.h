#pragma once
#include "engine/system/ChildProcess.h"

#include <memory>

namespace Platform {

/// A `gravik-backend` on loopback that runs as a child of this process.
class BackendProcess {
public:
    enum class Wait { UntilReady, Later };

    /// Returns once it is ready, unless told to wait later; throws with its last words when it fails to start.
    /// `program` is the name of another build of it beside this program, such as the test build.
    explicit BackendProcess(const std::filesystem::path& dataFolder, std::vector<std::string> options = {},
                            Wait wait = Wait::UntilReady, std::string program = "gravik-backend");

    const std::filesystem::path& DataFolder() const { return _dataFolder; }
    std::filesystem::path LogFile() const { return _dataFolder / "backend.log"; }
    Engine::ChildProcess& Process() { return *_process; }

    /// Returns once its addresses are published; throws with its last words when it has failed to start.
    void WaitUntilReady();
    /// Ends it if it runs, and starts it afresh.
    void Restart();
    /// Restarts it if it has died, though not twice in a few seconds, and keeps its log bounded. A failure is logged.
    void KeepRunning();

private:
    void Launch();

    std::filesystem::path _dataFolder;
    std::vector<std::string> _options;
    std::string _program;
    std::unique_ptr<Engine::ChildProcess> _process;
    std::chrono::steady_clock::time_point _started;
    std::chrono::steady_clock::time_point _bounded;
};

} // namespace Platform
