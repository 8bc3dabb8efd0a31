#pragma once
#include "base/Event.h"

#include <memory>
#include <string>

namespace Engine {

/// Work of the engine's that ends in a later frame. A routine can await its `shared_ptr`.
class Operation {
public:
    virtual ~Operation() = default;

    bool IsDone() const { return _done; }
    /// From 0 to 1.
    float Progress() const { return _progress; }
    /// Empty unless it failed.
    const std::string& Failure() const { return _failure; }

    Event<> Completed;

    // For whoever does the work.
    void SetProgress(float progress) { _progress = progress; }
    void Finish(std::string failure = {});

private:
    bool _done = false;
    float _progress = 0;
    std::string _failure;
};

template <class T> class OperationOf final : public Operation {
public:
    /// Empty until done, and after a failure.
    T result{};
};

/// Runs `work` in the next frame and finishes the operation, as failed if `work` throws.
void RunNextFrame(std::shared_ptr<Operation> operation, std::function<void()> work);

template <class T> std::shared_ptr<OperationOf<T>> StartOperation(std::function<T()> work) {
    const auto operation = std::make_shared<OperationOf<T>>();
    RunNextFrame(operation, [result = &operation->result, work = std::move(work)] { *result = work(); });
    return operation;
}

} // namespace Engine
