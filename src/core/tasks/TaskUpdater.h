#pragma once
#include "core/Singleton.h"

namespace Framework {

/// A task that learns of its end only by asking.
class IUpdatableTask : public Tracked {
public:
    /// Looks at the work once. False when there is no need to look again.
    virtual bool Update() = 0;
};

} // namespace Framework

/// Polls tasks once a frame. It does not keep them alive: one that nobody holds is dropped unfinished.
class TaskUpdater final : public Framework::AutoCreateManager<TaskUpdater> {
    ENGINE_COMPONENT(TaskUpdater)

public:
    static void Register(Framework::IUpdatableTask& task);

    void OnFrame() override;

private:
    std::vector<Ref<Framework::IUpdatableTask>> _invokeList;
};
