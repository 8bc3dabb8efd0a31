#include "engine/physics/bullet/ColliderTree.h"

#include "engine/physics/bullet/Proxy.h"

namespace Engine::Bullet {

btDbvtNode* ColliderTree::Insert(const btDbvtVolume& box, Proxy& proxy) {
    _walkedStale = true;
    return _tree.insert(box, &proxy);
}

void ColliderTree::Remove(btDbvtNode* leaf) {
    _walkedStale = true;
    _tree.remove(leaf);
}

void ColliderTree::Update(btDbvtNode* leaf, btDbvtVolume box, btScalar slack, btScalar lead) {
    btVector3 went = box.Center() - leaf->volume.Center();
    // A teleport, such as a respawn, says nothing of where the collider goes next.
    if (went.length2() > lead * lead) went *= lead / went.length();
    if (_tree.update(leaf, box, went, slack)) _walkedStale = true;
}

void ColliderTree::Rebalance(int bottomUpBelow) {
    _walkedStale = true;
    _tree.optimizeTopDown(bottomUpBelow);
}

const ColliderTree::Walked& ColliderTree::ForWalking() const {
    if (!std::exchange(_walkedStale, false)) return _walked;
    _walked.boxes.clear();
    _walked.nodes.clear();
    _walked.leaves.clear();
    if (_tree.m_root) Lay(*_tree.m_root);
    return _walked;
}

int32_t ColliderTree::Lay(const btDbvtNode& node) const {
    const auto index = static_cast<int32_t>(_walked.nodes.size());
    _walked.boxes.push_back(node.volume);
    _walked.nodes.emplace_back();
    if (node.isleaf()) {
        auto& proxy = *static_cast<Proxy*>(node.data);
        const uint32_t layer = LayerMask::Of({proxy.Layer()}).bits;
        _walked.nodes[index] = {-1 - static_cast<int32_t>(_walked.leaves.size()), layer, proxy.IsTrigger() ? 0 : layer};
        _walked.leaves.push_back(&proxy);
        return index;
    }
    Lay(*node.childs[0]);
    const int32_t second = Lay(*node.childs[1]);
    const Node& first = _walked.nodes[index + 1];
    const Node& last = _walked.nodes[second];
    _walked.nodes[index] = {second, first.layers | last.layers, first.solidLayers | last.solidLayers};
    return index;
}

} // namespace Engine::Bullet
