#pragma once
#include "platform/plugins/StandIn.h"

/// The arguments of each call of that method that the stand-in `T` has had, as JSON text.
template <class T> std::vector<std::string> CallsTo(std::string_view method) {
    std::vector<std::string> calls;
    for (const auto& call : Platform::StandIn::Get<T>().Calls()) {
        if (call.method == method) calls.push_back(call.arguments.ToString());
    }
    return calls;
}
