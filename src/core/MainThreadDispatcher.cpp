/*
 * Queues actions from any thread and runs them from the component's frame callback. `Dispatch`
 * appends under the lock and raises a flag; `OnFrame` tests the flag, swaps the list out under the
 * lock and runs it unlocked. Actions may be queued before `Initialize`, but they wait until it has
 * made the component.
 */
#include "core/MainThreadDispatcher.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "core/Singleton.h"
#include "engine/scene/FrameLoop.h"

#include <atomic>
#include <mutex>

namespace Vexlo::Modules {
namespace {

Ref<Engine::Component> instance;
std::mutex actionsLock;
std::vector<std::function<void()>> actions;
/// Whether `actions` may hold any: most frames find none, and need not take the lock to learn it.
std::atomic<bool> pending = false;

// The action is taken by value so that the routine itself owns it during the wait.
Routine RunAfter(float seconds, std::function<void()> action) {
    co_await Seconds{seconds};
    if (action) action();
}

} // namespace

DESCRIBE(MainThreadDispatcher, ADDED_BY_CODE)

ENGINE_ON_RESET([] {
    const std::scoped_lock lock(actionsLock);
    actions.clear();
    pending.store(false, std::memory_order_relaxed);
})

void MainThreadDispatcher::Initialize() {
    if (instance) return;
    instance = Framework::Singletons::CreateEmpty(RecordType<MainThreadDispatcher>());
    instance->GetObject().KeepAcrossScenes();
}

void MainThreadDispatcher::Dispatch(std::function<void()> action) {
    const std::scoped_lock lock(actionsLock);
    actions.push_back(std::move(action));
    pending.store(true, std::memory_order_release);
}

void MainThreadDispatcher::DispatchAfter(float seconds, std::function<void()> action) {
    Initialize();
    instance->StartRoutine(RunAfter(seconds, std::move(action)));
}

void MainThreadDispatcher::OnFrame() {
    if (!pending.load(std::memory_order_acquire)) return;
    {
        const std::scoped_lock lock(actionsLock);
        // The flag is lowered and the list taken under one lock, so a later `Dispatch` raises the
        // flag again and its action is not missed.
        pending.store(false, std::memory_order_relaxed);
        _actionsCopy.swap(actions);
    }
    // With the lock released, an action may call `Dispatch` itself; what it queues runs in a later
    // frame.
    for (const auto& action : _actionsCopy) {
        try {
            // Catching per action lets the rest of the batch run after one throws.
            action();
        } catch (...) {
            Log::Error("Exception occurred on dispatcher list: {}", Explain(std::current_exception()));
        }
    }
    // Without this, the next swap would put these finished actions back into the queue.
    _actionsCopy.clear();
}

} // namespace Vexlo::Modules
