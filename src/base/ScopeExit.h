#pragma once
#include <utility>

/// Runs an action when the scope is left, also when a routine is stopped in it. The action must not throw.
template <class Action> class ScopeExit {
public:
    ScopeExit(Action action) : _action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { _action(); }

private:
    Action _action;
};
