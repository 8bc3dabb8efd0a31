// A navigation tile, which anyone who can change the data folder can damage: it is refused, or searched without a
// read outside it.
#include "engine/navigation/NavigationMesh.h"

#include <cstring>

namespace {

/// The tile's bounds, where Detour's header keeps them, so that the searches start and end on the tile.
std::pair<Vector3, Vector3> Bounds(const uint8_t* data, size_t size) {
    constexpr size_t LowestAt = 72, HighestAt = 84;
    Vector3 lowest, highest;
    if (size < HighestAt + sizeof highest) return {};
    std::memcpy(&lowest, data + LowestAt, sizeof lowest);
    std::memcpy(&highest, data + HighestAt, sizeof highest);
    return {lowest, highest};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [lowest, highest] = Bounds(data, size);
    Engine::NavigationMesh mesh(std::string(reinterpret_cast<const char*>(data), size));
    Engine::NavigationPath path;
    try {
        mesh.FindPath(lowest, highest, path);
        mesh.FindPath((lowest + highest) * 0.5f, lowest, path);
    } catch (const Error& error) {
        if (error.Kind() != ErrorKind::Format) std::abort();
    }
    return 0;
}
