#pragma once
#include "base/Log.h"
#include "base/ScopeExit.h"
#include "core/StateParameter.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <deque>

namespace Framework {

/// Moves between the states of an enumeration, one transition at a time, and keeps a history for going back.
template <class T> class FiniteStateMachine : public Engine::Component {
public:
    /// Passes the state that is left, the state that is entered, and the request's parameter.
    using TransitionEvent = Event<T, T, StateParameter>;

    // In the order raised. `CurrentState` changes between the second and the third.
    TransitionEvent OnBeforeStateTransition;
    TransitionEvent OnLeaveState;
    TransitionEvent OnBetweenStateTransition;
    TransitionEvent OnEnterState;
    TransitionEvent OnAfterStateTransition;
    /// The current state was requested again while no transition ran.
    Event<StateParameter> OnUpdateState;

    T CurrentState() const { return _currentState; }
    /// A transition runs or waits its turn.
    bool IsChangingState() const { return _currentStateTransition || !_stateQueue.empty(); }

    /// Runs inside the call when the machine is idle, else after the transitions requested before.
    /// A request that repeats the last target is dropped.
    void GoToState(T state, StateParameter parameter = nullptr) {
        const bool idle = _stateQueue.empty() && !_currentStateTransition;
        if (state != LastTarget())
            _stateQueue.push_back({state, std::move(parameter)});
        else if (idle)
            OnUpdateState.Raise(std::move(parameter));
        if (!_currentStateTransition && !_stateQueue.empty()) StartRoutine(ChangeStateRoutine());
    }

    bool CanGoToPreviousState() const { return _stateStack.size() > 1; }
    /// The earlier state comes back without its parameter.
    void GoToPreviousState() {
        if (!CanGoToPreviousState()) return;
        _stateStack.pop_back();
        const T previous = _stateStack.back().State;
        _stateStack.pop_back();
        GoToState(previous);
    }
    void ClearStateStack() { _stateStack.clear(); }

    /// Holds the transition after its leave, between or enter event for as long as `isPending` answers true.
    void RegisterPendingAction(std::function<bool()> isPending) { _pendingActions.push_back(std::move(isPending)); }

protected:
    /// Decides what a switch of state does to the history.
    virtual void ProcessStateStack(T state, StateParameter parameter) {
        _stateStack.push_back({state, std::move(parameter)});
    }

private:
    struct StateTransitionElement {
        T State;
        StateParameter Parameter;
    };

    T LastTarget() const {
        return _stateQueue.empty() ? _currentStateTransition.value_or(_currentState) : _stateQueue.back().State;
    }

    Routine ChangeStateRoutine() {
        while (!_stateQueue.empty()) {
            const StateTransitionElement next = _stateQueue.front();
            _stateQueue.pop_front();
            _currentStateTransition = next.State;
            const ScopeExit end{[this] { _currentStateTransition.reset(); }};
            try {
                co_await Transition(_currentState, next.State, next.Parameter);
            } catch (...) {
                Log::Fault("a state transition");
                _pendingActions.clear();
            }
        }
    }

    Routine Transition(T previous, T next, StateParameter parameter) {
        OnBeforeStateTransition.Raise(previous, next, parameter);
        OnLeaveState.Raise(previous, next, parameter);
        co_await WaitForPendingActions();
        _currentState = next;
        ProcessStateStack(next, parameter);
        OnBetweenStateTransition.Raise(previous, next, parameter);
        co_await WaitForPendingActions();
        OnEnterState.Raise(previous, next, parameter);
        co_await WaitForPendingActions();
        OnAfterStateTransition.Raise(previous, next, parameter);
    }

    Routine WaitForPendingActions() {
        const auto isPending = [](const auto& action) { return action(); };
        while (std::ranges::any_of(std::vector(_pendingActions), isPending)) co_await NextFrame{};
        _pendingActions.clear();
    }

    T _currentState{};
    std::vector<StateTransitionElement> _stateStack;
    std::deque<StateTransitionElement> _stateQueue;
    /// The target of the transition in progress.
    std::optional<T> _currentStateTransition;
    std::vector<std::function<bool()>> _pendingActions;
};

} // namespace Framework
