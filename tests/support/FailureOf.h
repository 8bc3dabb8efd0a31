#pragma once
#include <exception>
#include <string>

/// The message of what `action` throws; empty when it does not throw.
template <class Action> std::string FailureOf(Action action) {
    try {
        action();
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return {};
}
