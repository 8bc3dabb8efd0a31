#pragma once
#include "base/Log.h"

#include <utility>

/// Runs an action when the scope is left, also when a routine is stopped in it. An exception from it is logged.
template <class Action> class ScopeExit {
public:
    ScopeExit(Action action) : _action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        try {
            _action();
        } catch (...) {
            Log::Fault("a scope's clean-up");
        }
    }

private:
    Action _action;
};
