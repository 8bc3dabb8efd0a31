/*
 * Finishes operations and posts their work to the frame loop, turning a thrown Error into the
 * operation's failure text.
 */
#include "engine/assets/Operation.h"

#include "engine/scene/FrameLoop.h"

#include <utility>

namespace Engine {

void Operation::Finish(std::string failure) {
    // Only the first call counts. The fields are set before Completed is raised, so its handlers
    // see the outcome.
    if (std::exchange(_done, true)) return;
    _progress = 1;
    _failure = std::move(failure);
    Completed.Raise();
}

void RunNextFrame(std::shared_ptr<Operation> operation, std::function<void()> work) {
    FrameLoop::Post([operation = std::move(operation), work = std::move(work)] {
        std::string failure;
        try {
            work();
        } catch (const Error& error) {
            failure = error.what();
        }
        operation->Finish(failure);
    });
}

} // namespace Engine
