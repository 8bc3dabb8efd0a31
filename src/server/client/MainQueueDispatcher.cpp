/*
 * Collects actions from other threads in a locked list and runs them in the component's frame
 * call. Dispatch works before Create, and its actions then wait for the first frame. DispatchAfter
 * bypasses the list and starts a routine on the instance, so Create must come first.
 */
#include "server/client/MainQueueDispatcher.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/scene/FrameLoop.h"

namespace Quillit {
namespace {

using Actions = std::vector<std::function<void()>>;

Ref<MainQueueDispatcher> instance;
std::mutex mutex;
Actions actions;

Actions TakeActions() {
    const std::lock_guard lock(mutex);
    // Only the swap holds the lock. An action may therefore call Dispatch without a deadlock, and
    // what it posts runs in a later frame.
    return std::exchange(actions, {});
}

ENGINE_ON_RESET([] { TakeActions(); })

Routine RunAfter(float seconds, std::function<void()> action) {
    co_await Seconds{seconds};
    action();
}

} // namespace

DESCRIBE(MainQueueDispatcher, ADDED_BY_CODE)

void MainQueueDispatcher::Create() {
    if (instance) return;
    const Ref<Engine::SceneObject> object = Engine::SceneObject::Create(TypeOf<MainQueueDispatcher>().fullName);
    object->KeepAcrossScenes();
    instance = object->AddComponent<MainQueueDispatcher>();
}

void MainQueueDispatcher::Dispatch(std::function<void()> action) {
    const std::lock_guard lock(mutex);
    actions.push_back(std::move(action));
}

void MainQueueDispatcher::DispatchAfter(float seconds, std::function<void()> action) {
    instance->StartRoutine(RunAfter(seconds, std::move(action)));
}

void MainQueueDispatcher::OnFrame() {
    for (const auto& action : TakeActions()) {
        // One failing action does not stop those behind it.
        try {
            action();
        } catch (...) {
            Log::Write(Log::Level::Fault, "Exception ocurred on dispatcher list: " + Explain(std::current_exception()));
        }
    }
}

} // namespace Quillit
