#pragma once
#include "engine/physics/bullet/Solid.h"

/// Searches of a bounding-box tree that, unlike the library's own, never allocate.
namespace Engine::Bullet {

template <class Accept, class Visit> void WalkTree(const btDbvtNode* node, const Accept& accept, const Visit& visit) {
    for (; node && accept(node->volume); node = node->childs[1]) {
        if (node->isleaf()) return visit(node->data);
        WalkTree(node->childs[0], accept, visit);
    }
}

/// Calls `visit(data)` for each leaf whose box touches `box`.
template <class Visit> void ForLeavesIn(const btDbvt& tree, const btDbvtVolume& box, const Visit& visit) {
    WalkTree(tree.m_root, [&](const btDbvtVolume& volume) { return Intersect(volume, box); }, visit);
}

/// Calls `visit(data)` for each leaf whose box the beam crosses. `visit` may shorten it.
template <class Visit> void ForLeavesAlong(const btDbvt& tree, const Beam& beam, const Visit& visit) {
    constexpr btScalar Slack = 1e-3f;
    const btVector3 slack(Slack, Slack, Slack);
    btVector3 inverse(0, 0, 0);
    for (int axis = 0; axis < 3; ++axis)
        inverse[axis] = btFabs(beam.direction[axis]) > 1 / BT_LARGE_FLOAT ? 1 / beam.direction[axis] : BT_LARGE_FLOAT;

    const auto crosses = [&](const btDbvtVolume& volume) {
        const btVector3 toMin = (volume.Mins() - slack - beam.origin) * inverse;
        const btVector3 toMax = (volume.Maxs() + slack - beam.origin) * inverse;
        btScalar enter = 0;
        btScalar leave = beam.length;
        for (int axis = 0; axis < 3; ++axis) {
            enter = btMax(enter, btMin(toMin[axis], toMax[axis]));
            leave = btMin(leave, btMax(toMin[axis], toMax[axis]));
        }
        return enter <= leave;
    };
    WalkTree(tree.m_root, crosses, visit);
}

} // namespace Engine::Bullet
