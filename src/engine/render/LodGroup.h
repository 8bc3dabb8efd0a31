#pragma once
#include "engine/scene/Component.h"

namespace Engine {

class Renderer;

/// Shows one of several sets of renderers, by the camera's distance; beyond the last, none.
class LodGroup final : public Component {
    ENGINE_COMPONENT(LodGroup)

public:
    struct Level {
        DESCRIBED(Level)

        /// Where it ends at the lowest quality level, in metres. The highest doubles that.
        float until = 0;
        std::vector<Ref<Renderer>> renderers;
    };

    /// Nearest first.
    const std::vector<Level>& Levels() const { return _levels; }
    void SetLevels(std::vector<Level> levels);

    void OnCreated() override;

private:
    std::vector<Level> _levels;
};

} // namespace Engine
