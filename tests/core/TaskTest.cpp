/*
 * Checks the life of tasks: how they finish, fail or are cancelled, and what becomes of a failure
 * that nobody reads. Doubled and FailWith are the routines that get wrapped into tasks; a shared
 * trace string records the order of clean-up, results and continuations. The later tests cover a
 * lock shared by routines and the loading tasks that TaskUpdater polls. Routines and polled tasks
 * advance as frames are stepped, whereas Complete and Cancel run continuations within the call.
 */
#include "base/Fields.h"
#include "base/ScopeExit.h"
#include "core/tasks/Lock.h"
#include "core/tasks/OperationTasks.h"
#include "core/tasks/StartedRoutine.h"
#include "support/EngineTest.h"
#include "support/FailureOf.h"

using namespace Framework;

namespace {

struct TaskOwner final : Engine::Component {
    ENGINE_COMPONENT(TaskOwner)
};
DESCRIBE(TaskOwner)

RoutineOf<int> Doubled(TaskPtrOf<int> request, std::string* trace) {
    // Runs when the coroutine's frame is destroyed, whether the routine finished, failed or was
    // cancelled while waiting.
    const ScopeExit cleanUp{[trace] { *trace += "clean-up "; }};
    co_await request;
    // Result throws if the request was cancelled, and that makes this routine fail in its turn.
    co_return 2 * request->Result();
}

Routine FailWith(ErrorKind kind) {
    // Waits a frame first, so the caller has its task in hand before the failure occurs.
    co_await NextFrame{};
    throw Error(kind, "went wrong");
}

} // namespace

TEST(Task, FinishesOnceAndRunsContinuationsInOrder) {
    std::string trace;
    auto task = std::make_shared<ActionTaskOf<int>>();
    const Ref<TaskOwner> gone = Spawn<TaskOwner>();
    task->OnFinished([&](TaskOf<int>& finished) {
        // Cancelling a finished task changes nothing: the last continuation still reads 7. The
        // nested continuation runs at once because the task is already finished, and dropping the
        // test's pointer here must not destroy the task while it is still going through its list.
        finished.Cancel();
        finished.OnFinished([&] { trace += "nested "; });
        task.reset();
    });
    // Tied to an owner that is destroyed before the task completes, so it is skipped.
    task->OnFinished(gone.Get(), [&] { trace += "destroyed "; });
    task->OnFinished([&](TaskOf<int>& finished) { trace += std::to_string(finished.Result()); });
    Engine::DestroyNow(gone);

    task->Complete(7);
    EXPECT_EQ(trace, "nested 7");
}

TEST(Task, ACancelledTaskIsFaultedButNeverReported) {
    const auto task = ActionTaskOf<bool>::Cancelled();
    EXPECT_TRUE(task->IsCancelled() && task->IsFaulted() && !task->Valid());
    EXPECT_NO_THROW(task->Rethrow());
    EXPECT_NO_THROW(task->Dispose());
    EXPECT_EQ(FailureOf([&] { task->Result(); }), "No result");
    // A result equal to its type's zero value doesn't count as valid: 0 and Success, which is 0,
    // give false, while Refused, which is 1, gives true.
    EXPECT_FALSE(ActionTaskOf<int>::Completed(0)->Valid());
    enum class Outcome { Success, Refused };
    EXPECT_FALSE(ActionTaskOf<Outcome>::Completed(Outcome::Success)->Valid());
    EXPECT_TRUE(ActionTaskOf<Outcome>::Completed(Outcome::Refused)->Valid());
    EXPECT_EQ(FailureOf([] { ActionTaskOf<int>::Completed(1)->Complete(2); }), "Result already set");
}

TEST(Task, AFailureThatNobodyReadIsReported) {
    const auto failed = [] {
        const auto task = std::make_shared<ActionTask>();
        task->Throw(Error("ZRV-500"));
        return task;
    };
    const auto unread = failed();
    // Rethrow doesn't mark the failure as read, so the first Dispose still complains; the second
    // has nothing left to report.
    EXPECT_EQ(FailureOf([&] { unread->Rethrow(); }), "ZRV-500");
    EXPECT_EQ(FailureOf([&] { unread->Dispose(); }), "Unobserved exception");
    EXPECT_NO_THROW(unread->Dispose());

    // Reading the message counts as having seen the failure, so this temporary task goes without a
    // log entry. The one dropped unread below is logged.
    EXPECT_EQ(failed()->ErrorMessage(), "ZRV-500");
    EXPECT_FALSE(WasLogged("Unobserved exception"));
    failed();
    EXPECT_TRUE(WasLogged("Unobserved exception"));
}

TEST(RoutineTask, RunsToItsResultWithoutAHolder) {
    std::string trace;
    const auto request = std::make_shared<ActionTaskOf<int>>();
    // The returned pointer is dropped at the end of this statement, so the running routine alone
    // has to keep the task alive.
    StartTask(*Spawn<TaskOwner>(), Doubled(request, &trace))->OnFinished([&](TaskOf<int>& task) {
        trace += std::to_string(task.Result());
    });
    StepFrames(2);
    request->Complete(21);
    StepFrames();
    EXPECT_EQ(trace, "clean-up 42");
}

TEST(RoutineTask, CancellingUnwindsTheRoutineBeforeTheContinuations) {
    std::string trace;
    const auto request = std::make_shared<ActionTaskOf<int>>();
    Task& task = *StartTask(*Spawn<TaskOwner>(), Doubled(request, &trace));
    task.OnFinished([&](Task& finished) { trace += finished.IsCancelled() ? "cancelled" : "?"; });
    task.Cancel();
    // No frame is stepped: Cancel destroys the waiting coroutine and then runs the continuations,
    // all before it returns.
    EXPECT_EQ(trace, "clean-up cancelled");
}

TEST(RoutineTask, StaysPendingWhenItsOwnerGoes) {
    const Ref<TaskOwner> owner = Spawn<TaskOwner>();
    const auto task = StartTask(*owner, FailWith(ErrorKind::General));
    // Stops the routine before it gets to its throw, so nothing is left to finish the task until
    // Dispose cancels it.
    Engine::DestroyNow(owner->GetObject());
    StepFrames(2);
    EXPECT_FALSE(task->IsFinished());
    task->Dispose();
    EXPECT_TRUE(task->IsCancelled());
}

TEST(RoutineTask, ANetworkTaskOnlyWarnsOfATimeout) {
    const auto timedOut = StartNetworkTask(*Spawn<TaskOwner>(), FailWith(ErrorKind::Timeout));
    const auto broken = StartNetworkTask(*Spawn<TaskOwner>(), FailWith(ErrorKind::Format));
    StepFrames(2);
    // A timeout ends as a logged warning and leaves nothing unread, whereas the Format error
    // remains an unobserved failure.
    EXPECT_NO_THROW(timedOut->Dispose());
    EXPECT_TRUE(WasLogged("Network disconnected: "));
    EXPECT_EQ(FailureOf([&] { broken->Dispose(); }), "Unobserved exception");
}

TEST(StartedRoutine, GivesItsRoutinesFailureAsItsValue) {
    std::string trace;
    const auto request = std::make_shared<ActionTaskOf<int>>();
    const auto started = Vexlo::RoutineExtensions::StartRoutine(*Spawn<TaskOwner>(), Doubled(request, &trace));
    started->Finished.Add([&] { trace += "finished"; });
    // The cancelled request makes Result throw inside Doubled. The started routine ends as failed
    // rather than cancelled: Finished is raised, there is no value, and asking for it throws.
    request->Cancel();
    StepFrames();
    EXPECT_EQ(trace, "clean-up finished");
    EXPECT_FALSE(started->HasValue() || started->IsCancelled());
    EXPECT_THROW(started->Value(), Error);
}

TEST(Lock, RoutinesTakeTurnsAndAStoppedOneLetsGo) {
    // Takes pointers as parameters and captures nothing, because a coroutine copies its parameters
    // into its frame but reaches captures through the lambda object.
    const auto work = [](Lock* lock, std::string* trace, char name) -> Routine {
        const auto held = co_await lock->GetWaitTask();
        *trace += name;
        // Far longer than the frames stepped below, so 'b' can get its turn only because stopping
        // the first routine destroys held.
        co_await Seconds{100};
    };
    Lock lock;
    std::string trace;
    const Ref<TaskOwner> owner = Spawn<TaskOwner>();
    const RoutineHandle first = owner->StartRoutine(work(&lock, &trace, 'a'));
    owner->StartRoutine(work(&lock, &trace, 'b'));
    StepFrames(3);
    EXPECT_EQ(trace, "a");
    first.Stop();
    StepFrames();
    EXPECT_EQ(trace, "ab");
    // The second routine still holds the lock, which is a local of this test, so it has to end
    // before the lock does.
    owner->StopAllRoutines();
}

TEST(OperationTasks, ArePolledOnlyWhileSomebodyHoldsThem) {
    UseContent({{"crate.yaml", "name: Crate"}});
    int finished = 0;
    const auto held = std::make_shared<ResourceLoadTask>("crate");
    held->OnFinished([&] { finished += 1; });
    std::make_shared<ResourceLoadTask>("crate")->OnFinished([&] { finished += 10; });
    StepFrames(3);
    // The sum tells the tasks apart: 1 for the held one alone, 11 if the dropped one had finished
    // as well.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(held->Asset<Engine::SceneObject>()->Name(), "Crate");
    ASSERT_TRUE(TaskUpdater::Instance()->HooksIdle(Engine::Component::HasFrame)) << "with nothing to poll it rests";
    const auto later = std::make_shared<ResourceLoadTask>("crate");
    ASSERT_FALSE(later->IsFinished());
    StepFrames(3);
    EXPECT_TRUE(later->IsFinished()) << "and wakes for the next task";

    // An unknown scene fails at construction, without a frame being stepped.
    EXPECT_EQ(KindOf(std::make_shared<SceneLoadTask>("Nowhere")->Exception()), ErrorKind::KeyNotFound);
}
