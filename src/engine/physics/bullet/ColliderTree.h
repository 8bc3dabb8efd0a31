#pragma once
#include "engine/physics/bullet/Solid.h"
#include "engine/scene/Layers.h"

#include <cstdint>
#include <memory>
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
/// after a leaf has come, gone or changed its layer (or, in a built tree, moved); a visit must not change the tree it
/// walks.
class ColliderTree {
public:
    /// How the walked copy is shaped: built afresh from the leaves alone, which is tight for leaves that seldom change
    /// and depends only on which leaves there are, never on the order in which they came; or, for the few leaves that
    /// move all the time, as the players' do, the leaves alone side by side with no tree above them, so that a move
    /// rewrites its leaf's box where it lies and nothing is laid out again.
    enum class Layout { Built, Listed };

    explicit ColliderTree(Layout layout) : _layout(layout) {}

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
        /// The layers of every leaf, which a walk of listed leaves asks first.
        Node whole{0, 0, 0};
    };

    btDbvtNode* Insert(const btDbvtVolume& box, Proxy& proxy);
    void Remove(btDbvtNode* leaf);
    /// Moves the leaf only if `box` has left it, and then makes it `slack` larger all round and, ahead of the way the
    /// box went since the leaf was made, as much larger again as it went (up to `lead`), so that a collider that keeps
    /// going leaves it less often.
    void Update(btDbvtNode* leaf, btDbvtVolume box, btScalar slack, btScalar lead);
    /// A leaf's layer or whether it is a trigger has changed.
    void NoteLeafChanged() { _walkedStale = true; }
    int LeafCount() const { return _layout == Layout::Listed ? static_cast<int>(_listed.size()) : _tree.m_leaves; }
    /// Whether the walked copy holds leaves alone, each to be tested.
    bool IsListed() const { return _layout == Layout::Listed; }

    const Walked& ForWalking() const;

private:
    /// Where a listed leaf lies among the others; their count when it is not listed.
    size_t ListedIndex(const btDbvtNode* leaf) const;

    btDbvt _tree;
    Layout _layout;
    /// The leaves of a listed tree, in the order they came, which is that of their boxes in the walked copy; the
    /// library's tree stays empty.
    std::vector<std::unique_ptr<btDbvtNode>> _listed;
    mutable Walked _walked;
    mutable bool _walkedStale = true;
};

} // namespace Engine::Bullet
