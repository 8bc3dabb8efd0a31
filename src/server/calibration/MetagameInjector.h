#pragma once
#include "core/tasks/Task.h"
#include "engine/scene/Component.h"

namespace Calibration {
struct File;
}

/// Hands the game's definitions their balance. For each calibration file the server names the current hash, and the
/// copy that has it is used: the packaged one, else the cached one, else a download.
class MetagameInjector : public Engine::Component {
    ENGINE_COMPONENT(MetagameInjector)

public:
    /// Loads all files at once. It faults with the failure of the first file in their order that fails, and does not
    /// retry. With `builtinOnly` nothing is asked of the server.
    Framework::TaskPtr StartInjection(bool builtinOnly);

protected:
    /// Starts the loads.
    virtual std::vector<Framework::TaskPtr> RetrieveInjectionTaskList() = 0;
    virtual void PostInjection() {}
    virtual Framework::TaskPtrOf<std::string> RequestRemoteHash(const std::string& fileName) = 0;

    Routine Inject(const Calibration::File* file);

private:
    Routine StartInjectionTask();
    RoutineOf<std::string> LoadValidMetagame(const Calibration::File* file, bool builtinOnly);

    bool _builtInOnly = false;
};

/// The game's injector. It asks whichever game-server client on its object is connected: the match server's, else
/// the player's.
class FpsMetagameInjector final : public MetagameInjector {
    ENGINE_COMPONENT(FpsMetagameInjector)

protected:
    std::vector<Framework::TaskPtr> RetrieveInjectionTaskList() override;
    Framework::TaskPtrOf<std::string> RequestRemoteHash(const std::string& fileName) override;
};
