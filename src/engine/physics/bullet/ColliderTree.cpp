#include "engine/physics/bullet/ColliderTree.h"

#include "engine/physics/bullet/Proxy.h"

#include <algorithm>

namespace Engine::Bullet {

namespace {

using Walked = ColliderTree::Walked;

/// Added to each side of a footprint, so that a thin wall still counts.
constexpr btScalar FootprintMargin = 1;

/// A leaf as a built tree sorts it.
struct Placed {
    btDbvtVolume box;
    btVector3 centre;
    uint32_t serial;
    Proxy* proxy;
};

/// What a branch is taken to cost the queries that reach it. Those come from players on the ground, spread over the
/// arena far more than up and down it, so a box is reached about as often as its footprint is large: in the harbour's
/// queries, a tree built by footprint tested a sixth fewer boxes than one built by surface.
btScalar CostOf(const btDbvtVolume& box) {
    const btVector3 sides = box.Lengths();
    return (sides.x() + FootprintMargin) * (sides.z() + FootprintMargin);
}

/// Along one axis, with ties in the order in which the colliders were enabled, so that the result depends only on
/// which leaves there are.
void SortAlong(std::span<Placed> leaves, int axis) {
    std::ranges::sort(leaves, [axis](const Placed& a, const Placed& b) {
        if (a.centre[axis] != b.centre[axis]) return a.centre[axis] < b.centre[axis];
        return a.serial < b.serial;
    });
}

struct Split {
    int axis = 0;
    size_t count = 1;
    btScalar cost = BT_LARGE_FLOAT;
};

/// The split into the first `count` along `axis` and the rest for which the two halves' costs, each weighed by its
/// leaves, are least. Leaves the span in an order of its own.
Split BestSplit(std::span<Placed> leaves) {
    const size_t count = leaves.size();
    thread_local std::vector<btScalar> costsAfter;
    costsAfter.resize(count);
    Split best;
    for (int axis = 0; axis < 3; ++axis) {
        SortAlong(leaves, axis);
        btDbvtVolume box = leaves.back().box;
        for (size_t i = count - 1; i > 0; --i) {
            Merge(box, leaves[i].box, box);
            costsAfter[i] = CostOf(box);
        }
        box = leaves.front().box;
        for (size_t first = 1; first < count; ++first) {
            Merge(box, leaves[first - 1].box, box);
            const btScalar cost = CostOf(box) * btScalar(first) + costsAfter[first] * btScalar(count - first);
            if (cost < best.cost) best = {axis, first, cost};
        }
    }
    return best;
}

int32_t Add(Walked& walked, const btDbvtVolume& box) {
    walked.boxes.push_back(box);
    walked.nodes.emplace_back();
    return static_cast<int32_t>(walked.nodes.size() - 1);
}

void LayLeaf(Walked& walked, int32_t index, Proxy& proxy) {
    const uint32_t layer = LayerMask::Of({proxy.Layer()}).bits;
    walked.nodes[index] = {-1 - static_cast<int32_t>(walked.leaves.size()), layer, proxy.IsTrigger() ? 0 : layer};
    walked.leaves.push_back(&proxy);
}

void LayBranch(Walked& walked, int32_t index, int32_t second) {
    const ColliderTree::Node& first = walked.nodes[index + 1];
    const ColliderTree::Node& last = walked.nodes[second];
    walked.nodes[index] = {second, first.layers | last.layers, first.solidLayers | last.solidLayers};
}

/// Top down, each branch split where `BestSplit` says.
int32_t Build(Walked& walked, std::span<Placed> leaves) {
    btDbvtVolume box = leaves.front().box;
    for (const Placed& leaf : leaves.subspan(1)) Merge(box, leaf.box, box);
    const int32_t index = Add(walked, box);
    if (leaves.size() == 1) {
        LayLeaf(walked, index, *leaves.front().proxy);
        return index;
    }
    const Split split = BestSplit(leaves);
    SortAlong(leaves, split.axis);
    Build(walked, leaves.first(split.count));
    LayBranch(walked, index, Build(walked, leaves.subspan(split.count)));
    return index;
}

void Build(Walked& walked, const btDbvtNode& root, int leafCount) {
    thread_local std::vector<Placed> leaves;
    leaves.clear();
    leaves.reserve(leafCount);
    const auto gather = [&](const auto& self, const btDbvtNode& node) -> void {
        if (!node.isleaf()) return self(self, *node.childs[0]), self(self, *node.childs[1]);
        auto& proxy = *static_cast<Proxy*>(node.data);
        leaves.push_back({node.volume, node.volume.Center(), proxy.Serial(), &proxy});
    };
    gather(gather, root);
    std::ranges::sort(leaves, {}, &Placed::serial);
    Build(walked, leaves);
    leaves.clear();
}

} // namespace

btDbvtNode* ColliderTree::Insert(const btDbvtVolume& box, Proxy& proxy) {
    _walkedStale = true;
    if (!IsListed()) return _tree.insert(box, &proxy);
    // The node only names the leaf: its box lies in the walked copy.
    auto& leaf = _listed.emplace_back(std::make_unique<btDbvtNode>());
    leaf->parent = nullptr;
    leaf->childs[1] = nullptr;
    leaf->data = &proxy;
    _walked.boxes.push_back(box);
    return leaf.get();
}

size_t ColliderTree::ListedIndex(const btDbvtNode* leaf) const {
    return std::ranges::find_if(_listed, [leaf](const auto& listed) { return listed.get() == leaf; }) - _listed.begin();
}

void ColliderTree::Remove(btDbvtNode* leaf) {
    _walkedStale = true;
    if (!IsListed()) return _tree.remove(leaf);
    const size_t index = ListedIndex(leaf);
    if (index == _listed.size()) return;
    _listed.erase(_listed.begin() + static_cast<ptrdiff_t>(index));
    _walked.boxes.erase(_walked.boxes.begin() + static_cast<ptrdiff_t>(index));
}

void ColliderTree::Update(btDbvtNode* leaf, btDbvtVolume box, btScalar slack, btScalar lead) {
    const size_t index = IsListed() ? ListedIndex(leaf) : 0;
    if (IsListed() && index == _listed.size()) return;
    // A listed leaf's box is kept only where walks read it, beside the others, and not in its node.
    btDbvtVolume& volume = IsListed() ? _walked.boxes[index] : leaf->volume;
    btVector3 went = box.Center() - volume.Center();
    // A teleport, such as a respawn, says nothing of where the collider goes next.
    if (went.length2() > lead * lead) went *= lead / went.length();
    if (!IsListed()) {
        if (_tree.update(leaf, box, went, slack)) _walkedStale = true;
        return;
    }
    // As the library's tree grows a leaf that its collider has left.
    if (volume.Contain(box)) return;
    box.Expand({slack, slack, slack});
    box.SignedExpand(went);
    volume = box;
}

const ColliderTree::Walked& ColliderTree::ForWalking() const {
    if (!std::exchange(_walkedStale, false)) return _walked;
    _walked.nodes.clear();
    _walked.leaves.clear();
    _walked.whole = {0, 0, 0};
    if (IsListed()) {
        // The boxes stay where they are, one for each listed leaf in its order.
        for (const auto& leaf : _listed) {
            _walked.nodes.emplace_back();
            LayLeaf(_walked, static_cast<int32_t>(_walked.nodes.size() - 1), *static_cast<Proxy*>(leaf->data));
            _walked.whole.layers |= _walked.nodes.back().layers;
            _walked.whole.solidLayers |= _walked.nodes.back().solidLayers;
        }
        return _walked;
    }
    _walked.boxes.clear();
    if (_tree.m_root) Build(_walked, *_tree.m_root, _tree.m_leaves);
    return _walked;
}

} // namespace Engine::Bullet
