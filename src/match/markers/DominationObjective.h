#pragma once
#include "engine/math/Shapes.h"
#include "engine/scene/Component.h"

/// The area that domination and conquest are fought over: an upright box around this object.
class DominationObjective final : public Engine::Component {
    ENGINE_COMPONENT(DominationObjective)

public:
    Vector3 Size() const { return _size; }

private:
    Vector3 _size{10, 6, 10};
};
