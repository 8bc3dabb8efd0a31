/*
 * Fills the gap between two moving points with chain links, posing them afresh each late frame.
 * SetFrom supplies the hand's end and starts the chain at the spawn point; animation events then
 * show the hand's renderers or move the other end. Nothing is laid until SetFrom has been called.
 */
#include "combat/ultimates/ChainLinkSpawner.h"

#include "base/Fields.h"
#include "combat/Spawning.h"
#include "engine/render/Renderer.h"

using namespace Engine;

DESCRIBE(ChainLink, FIELDS(_nextLink))
DESCRIBE(ChainAnimationEvents, METHODS(AnimationEvent))
DESCRIBE(ChainLinkSpawner,
         FIELDS(_chainLinkTemplate, _chainLinkSpawn, _rollbackJoint, _linkMagnitude, _chainAnimationEvents),
         OPTIONAL(_renderers))

namespace {
/// A gap of less than this share of a link gets none.
constexpr float SmallestGap = 0.25f;
/// Links interlock, each a quarter turn from the last.
constexpr float TwistDegrees = 90;
} // namespace

void ChainAnimationEvents::AnimationEvent(const std::string& name) {
    if (name == "stopChain") EventStopChain.Raise();
    if (name == "originalChain") EventOriginalChain.Raise();
    // The animation's name and the event's differ: "disableHand" is what makes the renderers
    // visible.
    if (name == "disableHand") EventEnableHand.Raise();
}

void ChainLinkSpawner::SetFrom(Ref<SceneObject> from) {
    _from = from;
    _attachedTo = _chainLinkSpawn;
}

void ChainLinkSpawner::OnEnabled() {
    ShowRenderers(false);
    _chainAnimationEvents->EventEnableHand.Add(this, &ChainLinkSpawner::EnableHand);
    _chainAnimationEvents->EventStopChain.Add(this, &ChainLinkSpawner::StopChain);
    _chainAnimationEvents->EventOriginalChain.Add(this, &ChainLinkSpawner::OriginalChain);
}

void ChainLinkSpawner::OnDisabled() {
    _chainAnimationEvents->EventEnableHand.RemoveAll(this);
    _chainAnimationEvents->EventStopChain.RemoveAll(this);
    _chainAnimationEvents->EventOriginalChain.RemoveAll(this);
    // The list is emptied as it is walked, so enabling the component again starts with no links.
    for (const Ref<ChainLink> link : std::exchange(_chainLinks, {})) Destroy(link->GetObject());
}

void ChainLinkSpawner::ShowRenderers(bool shown) {
    for (const Ref<Renderer> renderer : _renderers) renderer->SetEnabled(shown);
}

void ChainLinkSpawner::OnLateFrame() {
    if (!_from || !_attachedTo) return;
    const Vector3 toHand = _from->Position() - _attachedTo->Position();
    const float links = toHand.Length() / _linkMagnitude;
    // Rounding up lets the last link overrun rather than leave a gap. With the default length, 0.5
    // m is about 3.06 links and gets 4, while 0.03 m is about 0.18 and gets none.
    SetLinkCount(links > SmallestGap ? Math::CeilToInt(links) : 0);
    // This also covers both ends being the same object, as after OriginalChain: the distance is
    // zero, and no direction could be taken from it.
    if (_chainLinks.empty()) return;

    Vector3 position = _from->Position();
    Quaternion rotation = Quaternion::LookRotation(toHand);
    for (const Ref<ChainLink> link : _chainLinks) {
        link->GetObject().SetPose(position, rotation);
        // Must follow SetPose, because the next link's place is a point on this link and moves
        // with it.
        position = link->NextLink()->Position();
        rotation = rotation * Quaternion::AngleAxis(TwistDegrees, Vector3::Forward);
    }
}

void ChainLinkSpawner::SetLinkCount(size_t count) {
    // Links are added and removed at the far end, so those nearest the hand stay in use as the
    // length changes.
    while (_chainLinks.size() > count) {
        Spawning::Retire(_chainLinks.back());
        _chainLinks.pop_back();
    }
    while (_chainLinks.size() < count) {
        _chainLinks.push_back(Instantiate(_chainLinkTemplate, GetObject()));
        _chainLinks.back()->GetObject().SetLayerRecursively(GetObject().Layer());
    }
}
