/*
 * Drives a state machine whose states are single characters and records what its events report.
 * The fixture brings it to W before it starts listening, so `entered` holds only states entered by
 * the test itself. Requests made during a transition, or while one is held up, wait their turn and
 * then run in order.
 */
#include "core/FiniteStateMachine.h"

#include "base/Fields.h"
#include "support/EngineTest.h"

namespace {

struct Machine final : Framework::FiniteStateMachine<char> {
    ENGINE_COMPONENT(Machine)
};
DESCRIBE(Machine)

class StateMachine : public testing::Test {
protected:
    void SetUp() override {
        machine = Spawn<Machine>();
        machine->GoToState('W');
        machine->OnEnterState.Add([this](char, char state, const auto&) { entered += state; });
    }

    Ref<Machine> machine;
    std::string entered;
};

} // namespace

TEST_F(StateMachine, RaisesItsEventsInOrderAndQueuesARequestMadeMeanwhile) {
    std::string trace;
    const auto record = [&](auto& event, const char* name) {
        // The name is captured by value, as the parameter is gone by the time the event is raised;
        // the state is read at that moment.
        event.Add([&, name] { trace += fmt::format("{}:{} ", name, machine->CurrentState()); });
    };
    record(machine->OnBeforeStateTransition, "before");
    record(machine->OnLeaveState, "leave");
    record(machine->OnBetweenStateTransition, "between");
    record(machine->OnEnterState, "enter");
    record(machine->OnAfterStateTransition, "after");
    record(machine->OnUpdateState, "update");
    // This also runs when X is left for Y. That second request for Y adds nothing to the trace, as
    // the machine is already on its way there.
    machine->OnLeaveState.Add([&] { machine->GoToState('Y'); });

    machine->GoToState('W');
    machine->GoToState('X');
    // Asking for the current state raises only "update". In a real transition the state changes
    // between "leave" and "between".
    EXPECT_EQ(trace, "update:W before:W leave:W between:X enter:X after:X before:X leave:X between:Y enter:Y after:Y ");
}

TEST_F(StateMachine, APendingActionHoldsTheSwitchWhileRepeatedRequestsAreDropped) {
    bool closing = true;
    machine->RegisterPendingAction([&] { return closing; });
    // Repeats in a row collapse, which leaves X, Y and Z waiting.
    for (const char state : {'X', 'X', 'Y', 'Y', 'Z'}) machine->GoToState(state);
    StepFrames(3);
    EXPECT_EQ(machine->CurrentState(), 'W');
    closing = false;
    StepFrames();
    EXPECT_EQ(entered, "XYZ");
}

TEST_F(StateMachine, GoesBackThroughItsHistory) {
    machine->GoToState('X');
    machine->GoToState('Y');
    // From Y the steps lead to X and then W; the third finds no history left and changes nothing.
    for (int i = 0; i < 3; ++i) machine->GoToPreviousState();
    EXPECT_EQ(entered, "XYXW");
    EXPECT_FALSE(machine->CanGoToPreviousState());
}

TEST_F(StateMachine, AFailureEndsOnlyItsOwnTransition) {
    // The action goes with the transition to X: it does not run again for Y, which would leave a
    // second fault.
    machine->RegisterPendingAction([&]() -> bool {
        machine->GoToState('Y');
        throw Error("broken listener");
    });
    machine->GoToState('X');
    EXPECT_EQ(TakeFaults().size(), 1u);
    EXPECT_EQ(entered, "Y");
}
