#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Image;
}

class LeagueBadgeController final : public Engine::Component {
    ENGINE_COMPONENT(LeagueBadgeController)

public:
    /// An unknown league leaves the picture as it is.
    void UpdateBadge(int league);

private:
    Ref<Engine::Image> _leagueBadgeBody;
};
