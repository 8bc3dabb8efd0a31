#pragma once
#include "engine/scene/Component.h"

/// Notes, for analytics, that the button on its object was the last one clicked.
class AnalButton final : public Engine::Component {
    ENGINE_COMPONENT(AnalButton)

public:
    void OnStarted() override;

private:
    std::string _analyticsIdentifier;
};
