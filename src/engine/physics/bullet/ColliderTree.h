#pragma once
#include "engine/physics/bullet/Solid.h"
#include "engine/scene/Layers.h"

#include <cstdint>
#include <vector>

namespace Engine::Bullet {

class Proxy;

/// Which leaves a walk looks at: those on its layers, and triggers only if it asks for them.
struct LeafFilter {
    LayerMask layers = LayerMask::All;
    bool triggers = true;
};

/// A bounding-box tree of colliders, whose leaves are `Proxy` pointers. Queries walk a copy of it laid out in one block
/// in the order in which a walk meets its nodes, since a match server wakes each frame with cold caches and a tree of
/// scattered nodes costs a memory read a node. Each node of the copy knows the layers below it, so that a walk passes
/// over branches that hold nothing it looks at. The copy is made again, in the memory of the last, at the first walk
/// after the tree has changed; a visit must not change the tree it walks.
class ColliderTree {
public:
    /// How the walked copy is shaped: as the library's tree stands, which is quick to lay out again for leaves that
    /// move all the time, or built afresh from the leaves alone, which is tighter for leaves that seldom change and
    /// depends only on which leaves there are, never on the order in which they came.
    enum class Layout { Kept, Built };

    explicit ColliderTree(Layout layout = Layout::Kept) : _layout(layout) {}

    struct Node {
        /// A branch's first child follows it; this is where its second lies. A leaf has -1 less its index in `leaves`.
        int32_t link;
        /// Of the colliders below, and of those of them that are not triggers.
        uint32_t layers;
        uint32_t solidLayers;

        bool IsLeaf() const { return link < 0; }
        bool Holds(LeafFilter filter) const {
            return ((filter.triggers ? layers : solidLayers) & filter.layers.bits) != 0;
        }
    };

    struct Walked {
        /// Beside `nodes`, so that a walk reads boxes two to a cache line.
        std::vector<btDbvtVolume> boxes;
        std::vector<Node> nodes;
        std::vector<Proxy*> leaves;
    };

    btDbvtNode* Insert(const btDbvtVolume& box, Proxy& proxy);
    void Remove(btDbvtNode* leaf);
    /// Moves the leaf only if `box` has left it, and then makes it `slack` larger all round and, ahead of the way the
    /// box went since the leaf was made, as much larger again as it went (up to `lead`), so that a collider that keeps
    /// going leaves it less often.
    void Update(btDbvtNode* leaf, btDbvtVolume box, btScalar slack, btScalar lead);
    /// A leaf's layer or whether it is a trigger has changed.
    void NoteLeafChanged() { _walkedStale = true; }
    int LeafCount() const { return _tree.m_leaves; }

    const Walked& ForWalking() const;

private:
    btDbvt _tree;
    Layout _layout;
    mutable Walked _walked;
    mutable bool _walkedStale = true;
};

} // namespace Engine::Bullet
