#include "engine/animation/PoseMixer.h"

namespace Engine {
namespace {

/// The quaternion of these angles that lies nearer to `near`, so that adding the two blends the short way round.
Vector4 RotationNear(Vector3 degrees, Vector4 near) {
    const Quaternion rotation = Quaternion::Euler(degrees);
    const Vector4 wide{rotation.x, rotation.y, rotation.z, rotation.w};
    return wide * Math::Sign(Vector4::Dot(wide, near));
}

bool IsInMask(Ref<SceneObject> object, const std::vector<Ref<SceneObject>>& mask) {
    return mask.empty() ||
           std::ranges::any_of(mask, [&](Ref<SceneObject> root) { return root && object && object->IsInside(*root); });
}

} // namespace

void PoseMixer::Pin(const AnimatedValue& value) {
    _channels[ChannelOf(value)].pinned = true;
}

size_t PoseMixer::ChannelOf(const AnimatedValue& value) {
    const auto index = static_cast<size_t>(std::ranges::find(_channels, value, &Channel::target) - _channels.begin());
    if (index == _channels.size()) _channels.push_back({value, value.IsRotation(), value.Read(), value.Read()});
    return index;
}

const std::vector<PoseMixer::Binding>& PoseMixer::BindingsOf(SceneObject& root, const AnimationClip& clip) {
    // A track names its target by path, so a tree that has changed may hold another one. Values that lose their
    // track go back to rest once, as they do when a clip stops.
    if (std::exchange(_boundTree, root.TreeVersion()) != root.TreeVersion()) {
        _bindings.clear();
        std::erase_if(_channels, [](const Channel& channel) { return !channel.target.GetObject(); });
    }
    const auto [entry, isNew] = _bindings.try_emplace(clip);
    if (!isNew) return entry->second;
    for (const AnimationTrack& track : clip.Tracks()) {
        if (const auto value = AnimatedValue::Find(root, track))
            entry->second.push_back({&track, ChannelOf(*value), track.member == "offset"});
    }
    return entry->second;
}

void PoseMixer::Add(SceneObject& root, const AnimationClip& clip, float time, float weight) {
    if (weight <= 0) return;
    for (const Binding& binding : BindingsOf(root, clip)) {
        Channel& channel = _channels[binding.channel];
        Vector4 value = binding.track->ValueAt(time);
        if (binding.fromRest) value = value + channel.rest;
        if (channel.isRotation)
            value = RotationNear(value.Xyz(), channel.layerWeight > 0 ? channel.layerSum : channel.value);
        channel.layerSum = channel.layerSum + value * weight;
        channel.layerWeight += weight;
    }
}

void PoseMixer::EndLayer(float weight, const std::vector<Ref<SceneObject>>& mask) {
    for (Channel& channel : _channels) {
        if (channel.layerWeight > 0 && IsInMask(channel.target.GetObject(), mask)) {
            channel.value = channel.value * (1 - channel.layerWeight * weight) + channel.layerSum * weight;
            channel.driven = true;
        }
        channel.layerSum = {};
        channel.layerWeight = 0;
    }
}

void PoseMixer::Apply() {
    // By index and by copy: activating an object runs game code, which may play another clip.
    for (size_t i = 0; i < _channels.size(); ++i) {
        Channel& channel = _channels[i];
        const bool due = channel.driven || channel.wasDriven || channel.pinned;
        channel.wasDriven = std::exchange(channel.driven, false);
        const Vector4 value = std::exchange(channel.value, channel.rest);
        if (due) AnimatedValue(channel.target).Write(value);
    }
}

} // namespace Engine
