#pragma once
#include <memory>

namespace Framework {

/// Derive from this whatever is to travel with a request for a state.
class IStateParameter {
public:
    virtual ~IStateParameter() = default;
};

/// May be null. Test its kind with `std::dynamic_pointer_cast`.
using StateParameter = std::shared_ptr<IStateParameter>;

} // namespace Framework
