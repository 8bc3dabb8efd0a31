/*
 * Refuses an empty exception pointer at capture, since rethrowing one later would be undefined
 * behaviour.
 */
#include "core/tasks/ExceptionDispatchInfo.h"

#include "base/Error.h"

namespace Framework {

ExceptionDispatchInfo ExceptionDispatchInfo::Capture(std::exception_ptr source) {
    if (!source) throw Error(ErrorKind::Argument, "Value cannot be null: source");
    return ExceptionDispatchInfo(std::move(source));
}

} // namespace Framework
