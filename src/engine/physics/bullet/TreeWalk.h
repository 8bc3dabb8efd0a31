#pragma once
#include "engine/physics/bullet/ColliderTree.h"
#include "engine/physics/bullet/Solid.h"

#include <array>

/// Searches of a bounding-box tree that, unlike the library's own, never allocate.
namespace Engine::Bullet {

/// The colliders that have stayed where they were first enabled, as an arena's do, and those that have moved since.
struct Trees {
    ColliderTree still{ColliderTree::Layout::Built};
    ColliderTree moving{ColliderTree::Layout::Listed};
};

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

/// Where the beam enters the box, as a distance along it; nothing when it misses or ends before.
inline std::optional<btScalar> EntryOf(const btDbvtVolume& box, const Beam& beam, const btVector3& inverse) {
    constexpr btScalar Slack = 1e-3f;
    const btVector3 slack(Slack, Slack, Slack);
    const btVector3 toMin = (box.Mins() - slack - beam.origin) * inverse;
    const btVector3 toMax = (box.Maxs() + slack - beam.origin) * inverse;
    btScalar enter = 0;
    btScalar leave = beam.length;
    for (int axis = 0; axis < 3; ++axis) {
        enter = btMax(enter, btMin(toMin[axis], toMax[axis]));
        leave = btMin(leave, btMax(toMin[axis], toMax[axis]));
    }
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

/// One over each of the direction's components, large where it is nought.
inline btVector3 InverseOf(const btVector3& direction) {
    btVector3 inverse(0, 0, 0);
    for (int axis = 0; axis < 3; ++axis)
        inverse[axis] = btFabs(direction[axis]) > 1 / BT_LARGE_FLOAT ? 1 / direction[axis] : BT_LARGE_FLOAT;
    return inverse;
}

/// `inverse` is `InverseOf(beam.direction)`, which a walk works out once for all the boxes it tests.
inline bool Crosses(const btDbvtVolume& box, const Beam& beam, const btVector3& inverse) {
    return EntryOf(box, beam, inverse).has_value();
}

/// Nearer branches first, so that a visit that shortens the beam spares the branches behind what it hit.
template <class Visit>
void WalkAlong(const btDbvtNode* node, const Beam& beam, const btVector3& inverse, const Visit& visit) {
    if (node->isleaf()) return visit(node->data);
    const btDbvtNode* near = node->childs[0];
    const btDbvtNode* far = node->childs[1];
    std::optional<btScalar> nearEntry = EntryOf(near->volume, beam, inverse);
    std::optional<btScalar> farEntry = EntryOf(far->volume, beam, inverse);
    if (farEntry && (!nearEntry || *farEntry < *nearEntry)) {
        std::swap(near, far);
        std::swap(nearEntry, farEntry);
    }
    if (nearEntry) WalkAlong(near, beam, inverse, visit);
    if (farEntry && *farEntry <= beam.length) WalkAlong(far, beam, inverse, visit);
}

/// Calls `visit(data)` for each leaf whose box the beam crosses. `visit` may shorten it.
template <class Visit> void ForLeavesAlong(const btDbvt& tree, const Beam& beam, const Visit& visit) {
    const btVector3 inverse = InverseOf(beam.direction);
    if (tree.m_root && EntryOf(tree.m_root->volume, beam, inverse)) WalkAlong(tree.m_root, beam, inverse, visit);
}

/// The leaves of a listed tree that the beam crosses, nearest first as a walk of a tree takes them, each while the
/// beam, which `visit` may shorten, still reaches it.
template <class Visit>
void ForListedAlong(const ColliderTree::Walked& walked, const Beam& beam, const btVector3& inverse, LeafFilter filter,
                    const Visit& visit) {
    if (!walked.whole.Holds(filter)) return;
    struct Crossed {
        btScalar entry;
        uint32_t index;
    };
    // Enough for every player's leaves: past it, those left over are visited in the order they lie.
    constexpr size_t MostSorted = 32;
    std::array<Crossed, MostSorted> crossed;
    size_t count = 0;
    for (size_t index = 0; index < walked.nodes.size(); ++index) {
        if (!walked.nodes[index].Holds(filter)) continue;
        const std::optional<btScalar> entry = EntryOf(walked.boxes[index], beam, inverse);
        if (!entry) continue;
        if (count == MostSorted) {
            visit(*walked.leaves[index]);
            continue;
        }
        // Insertion keeps the order of an equal entry's leaves.
        size_t at = count++;
        for (; at > 0 && crossed[at - 1].entry > *entry; --at) crossed[at] = crossed[at - 1];
        crossed[at] = {*entry, static_cast<uint32_t>(index)};
    }
    for (size_t i = 0; i < count && crossed[i].entry <= beam.length; ++i) visit(*walked.leaves[crossed[i].index]);
}

/// Calls `visit(proxy)` for each leaf that passes the filter and whose box touches `box`, in the order of `WalkTree`.
template <class Visit>
void ForLeavesIn(const ColliderTree& tree, const btDbvtVolume& box, LeafFilter filter, const Visit& visit) {
    const ColliderTree::Walked& walked = tree.ForWalking();
    if (tree.IsListed()) {
        if (!walked.whole.Holds(filter)) return;
        for (size_t index = 0; index < walked.nodes.size(); ++index)
            if (walked.nodes[index].Holds(filter) && Intersect(walked.boxes[index], box)) visit(*walked.leaves[index]);
        return;
    }
    const auto walk = [&](const auto& self, int32_t index) -> void {
        for (;;) {
            const ColliderTree::Node& node = walked.nodes[index];
            if (!node.Holds(filter) || !Intersect(walked.boxes[index], box)) return;
            if (node.IsLeaf()) return visit(*walked.leaves[-1 - node.link]);
            self(self, index + 1);
            index = node.link;
        }
    };
    if (!walked.nodes.empty()) walk(walk, 0);
}

/// Calls `visit(proxy)` for each leaf that passes the filter and whose box the beam crosses, nearer branches first as
/// in `WalkAlong`. `visit` may shorten the beam.
template <class Visit>
void ForLeavesAlong(const ColliderTree& tree, const Beam& beam, LeafFilter filter, const Visit& visit) {
    const ColliderTree::Walked& walked = tree.ForWalking();
    const btVector3 inverse = InverseOf(beam.direction);
    if (tree.IsListed()) return ForListedAlong(walked, beam, inverse, filter, visit);
    const auto entry = [&](int32_t index) {
        return walked.nodes[index].Holds(filter) ? EntryOf(walked.boxes[index], beam, inverse) : std::nullopt;
    };
    const auto walk = [&](const auto& self, int32_t index) -> void {
        const ColliderTree::Node& node = walked.nodes[index];
        if (node.IsLeaf()) return visit(*walked.leaves[-1 - node.link]);
        int32_t near = index + 1;
        int32_t far = node.link;
        std::optional<btScalar> nearEntry = entry(near);
        std::optional<btScalar> farEntry = entry(far);
        if (farEntry && (!nearEntry || *farEntry < *nearEntry)) {
            std::swap(near, far);
            std::swap(nearEntry, farEntry);
        }
        if (nearEntry) self(self, near);
        if (farEntry && *farEntry <= beam.length) self(self, far);
    };
    if (!walked.nodes.empty() && entry(0)) walk(walk, 0);
}

template <class Visit>
void ForLeavesIn(const Trees& trees, const btDbvtVolume& box, LeafFilter filter, const Visit& visit) {
    ForLeavesIn(trees.still, box, filter, visit);
    ForLeavesIn(trees.moving, box, filter, visit);
}

/// A visit that shortens the beam in the first tree spares the second what lies beyond. The few moving leaves go first:
/// a ray aimed at a player that meets the player spares the arena's tree all that lies behind.
template <class Visit> void ForLeavesAlong(const Trees& trees, const Beam& beam, LeafFilter filter,
                                           const Visit& visit) {
    ForLeavesAlong(trees.moving, beam, filter, visit);
    ForLeavesAlong(trees.still, beam, filter, visit);
}

} // namespace Engine::Bullet
