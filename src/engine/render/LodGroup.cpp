/*
 * Gives each renderer the span of distances its level covers, on creation and whenever levels are
 * set.
 */
#include "engine/render/LodGroup.h"

#include "base/Fields.h"
#include "engine/render/Renderer.h"

namespace Engine {

DESCRIBE(LodGroup::Level, FIELDS(until, renderers))
DESCRIBE(LodGroup, FIELDS(_levels))

void LodGroup::OnCreated() {
    SetLevels(_levels);
}

void LodGroup::SetLevels(std::vector<Level> levels) {
    _levels = std::move(levels);
    float from = 0;
    for (const Level& level : _levels) {
        for (const Ref<Renderer> renderer : level.renderers)
            if (renderer) renderer->SetDetailRange(GetObject(), from, level.until);
        // Levels until 10 and 30 give 0 to 10, then 10 to 30.
        from = level.until;
    }
}

} // namespace Engine
