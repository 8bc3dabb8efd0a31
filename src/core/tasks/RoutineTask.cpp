/*
 * Sorts out timeouts and disposed connections, which network routine tasks log as warnings instead
 * of reporting as unobserved failures.
 */
#include "core/tasks/RoutineTask.h"

#include "base/Log.h"

namespace Framework {

bool IsDisconnection(const std::exception_ptr& failure) {
    return failure && (KindOf(failure) == ErrorKind::Timeout || KindOf(failure) == ErrorKind::Disposed);
}

void WarnOfDisconnection(const std::exception_ptr& failure) {
    Log::Warning("Network disconnected: {}", Explain(failure));
}

} // namespace Framework
