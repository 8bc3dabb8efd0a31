#include "core/tasks/TaskUpdater.h"

#include "base/Fields.h"

DESCRIBE(TaskUpdater, ADDED_BY_CODE)

void TaskUpdater::Register(Framework::IUpdatableTask& task) {
    if (const Ref<TaskUpdater> updater = Instance()) {
        updater->_invokeList.push_back(task);
        updater->WakeHooks(HasFrame);
    }
}

void TaskUpdater::OnFrame() {
    // By index: a continuation may register another task, which is polled in the same pass.
    for (size_t i = 0; i < _invokeList.size(); ++i)
        if (const auto task = _invokeList[i]; task && !task->Update()) _invokeList[i] = nullptr;
    std::erase(_invokeList, nullptr);
    // With nothing to poll it rests until the next task comes.
    if (_invokeList.empty()) IdleHooks(HasFrame);
}
