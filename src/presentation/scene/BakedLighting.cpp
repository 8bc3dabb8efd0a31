/*
 * Copies lightmap placement from the first level of detail to the second, sorts renderers into the
 * two levels by name, and lays out a grid of probe positions. CopyLightmaps finds the pairs and
 * stores each second-level renderer with its scale and offset; CopyLightMapOffset writes that
 * stored list back. CopyLightmaps takes the levels as they stand, so where they are not yet
 * sorted, RemapLods has to run first.
 */
#include "presentation/scene/BakedLighting.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/render/LodGroup.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

DESCRIBE(HandleLods::LodLightmapOffset, FIELDS(lightMapOffset), OPTIONAL(lodRenderer))
DESCRIBE(HandleLods, FIELDS(_lodLightMapOffsets), OPTIONAL(_find), METHODS(CopyLightmaps, RemapLods))
DESCRIBE(LightProbesTetrahedralGrid, FIELDS(_spacing, _from, _to))

namespace {

constexpr std::string_view SecondLevelMark = "_LOD01";

std::string WithoutMark(std::string name) {
    // Searches from the start after each removal until no mark is left: "Rock_LOD01_LOD01" becomes
    // "Rock".
    for (std::size_t at; (at = name.find(SecondLevelMark)) != std::string::npos;)
        name.erase(at, SecondLevelMark.size());
    return name;
}

} // namespace

void HandleLods::CopyLightMapOffset() {
    for (std::size_t index = 0; index < _lodLightMapOffsets.size(); ++index) {
        const LodLightmapOffset& entry = _lodLightMapOffsets[index];
        // An entry without a renderer is logged by its index and passed over, so the ones after it
        // are still written.
        if (entry.lodRenderer)
            entry.lodRenderer->SetLightmapScaleOffset(entry.lightMapOffset);
        else
            Log::Info("error: {}", index);
    }
}

void HandleLods::OnValidate() {
    CopyLightMapOffset();
    if (!_find) return;
    const auto found = std::ranges::find(_lodLightMapOffsets, _find, &LodLightmapOffset::lodRenderer);
    if (found != _lodLightMapOffsets.end()) Log::Info("Index: {}", found - _lodLightMapOffsets.begin());
    // Clearing the field makes the lookup a single one; the next validation does not log it again.
    _find = nullptr;
}

void HandleLods::CopyLightmaps() {
    // The list is rebuilt from nothing, so a second run adds no duplicates, and entries given
    // through SetOffsets are lost.
    _lodLightMapOffsets.clear();
    const std::vector<Ref<LodGroup>> groups = GetComponentsInChildren<LodGroup>(Inactive::Include);
    Log::Info("CopyLightMaps {}", groups.size());
    for (const Ref<LodGroup> group : groups) {
        if (group->Levels().size() < 2) continue;
        const std::vector<Ref<Renderer>>& first = group->Levels()[0].renderers;
        const std::vector<Ref<Renderer>>& second = group->Levels()[1].renderers;
        for (std::size_t a = 0; a < first.size() && a < second.size(); ++a) {
            std::size_t match = 0;
            if (a > 0) {
                const std::string base = WithoutMark(second[a]->Name());
                // "House_LOD01" gives the base "House", which is found in "House_LOD00". The first
                // name that holds the base wins, so the order within level 0 counts.
                const auto found = std::ranges::find_if(
                    first, [&](Ref<Renderer> renderer) { return renderer->Name().find(base) != std::string::npos; });
                if (found == first.end()) continue;
                match = found - first.begin();
                Log::Info("{} {} {} {}", group->Name(), base, match, first[match]->Name());
            }
            second[a]->SetLightmapScaleOffset(first[match]->LightmapScaleOffset());
            _lodLightMapOffsets.push_back({second[a], first[match]->LightmapScaleOffset()});
        }
    }
}

void HandleLods::RemapLods() {
    const std::vector<Ref<LodGroup>> groups = GetComponentsInChildren<LodGroup>(Inactive::Include);
    Log::Info("{}", groups.size());
    for (const Ref<LodGroup> group : groups) {
        // The levels are edited in a copy; the group takes them over at SetLevels.
        std::vector<LodGroup::Level> levels = group->Levels();
        if (levels.size() < 2) continue;
        levels[0].renderers.clear(), levels[1].renderers.clear();
        for (const Ref<Renderer> renderer : group->GetComponentsInChildren<Renderer>(Inactive::Include))
            levels[renderer->Name().find("LOD01") != std::string::npos ? 1 : 0].renderers.push_back(renderer);
        group->SetLevels(std::move(levels));
    }
}

std::vector<Vector3> LightProbesTetrahedralGrid::GenerateGrid() const {
    std::array<int, 3> counts{};
    // Rounding up gives a part step its own position: a side of 25 with a step of 10 has 3. The
    // default fields give 20 along each axis, 8000 in all, with the last x at 90. A side whose end
    // lies below its start gives none while the spacing is positive.
    for (int axis = 0; axis < 3; ++axis)
        counts[axis] = static_cast<int>(std::ceil((_to[axis] - _from[axis]) / _spacing[axis]));
    std::vector<Vector3> positions;
    for (int i = 0; i < counts[0]; ++i)
        for (int j = 0; j < counts[1]; ++j)
            for (int k = 0; k < counts[2]; ++k)
                positions.push_back(_from + Vector3(i * _spacing.x, j * _spacing.y, k * _spacing.z));
    return positions;
}
