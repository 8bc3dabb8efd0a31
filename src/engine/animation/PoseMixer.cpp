#include "engine/animation/PoseMixer.h"

#include <algorithm>
#include <cstring>

namespace Engine {
namespace {

/// The one of a rotation's two quaternions that lies nearer to `near`, so that adding the two blends the short way
/// round.
Vector4 RotationNear(Vector4 rotation, Vector4 near) {
    return rotation * Math::Sign(Vector4::Dot(rotation, near));
}

bool SameBits(Vector3 a, Vector3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// Whether a channel counts in a layer: a layer without a mask reads nothing of the channel's target.
bool IsInMask(const AnimatedValue& target, const std::vector<Ref<SceneObject>>& mask) {
    if (mask.empty()) return true;
    const Ref<SceneObject> object = target.GetObject();
    return std::ranges::any_of(mask, [&](Ref<SceneObject> root) { return root && object && object->IsInside(*root); });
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

std::span<PoseMixer::Binding> PoseMixer::BindingsOf(SceneObject& root, const AnimationClip& clip) {
    // A track names its target by path, so a tree that has changed may hold another one. Values that lose their
    // track go back to rest once, as they do when a clip stops.
    if (std::exchange(_boundTree, root.TreeVersion()) != root.TreeVersion()) {
        _clips.clear();
        _bindings.clear();
        std::erase_if(_channels, [](const Channel& channel) { return !channel.target.GetObject(); });
        _inLayer.clear();
        for (size_t i = 0; i < _channels.size(); ++i)
            if (_channels[i].inLayer) _inLayer.push_back(i);
    }
    // A clip that is gone no longer matches, even where another now lies at its address.
    const auto isFor = [&](const ClipBindings& entry) { return entry.clip.Get() == &clip; };
    // A blend leaves out the clips that have no influence: look on from where the last one was found.
    const auto ahead = std::ranges::find_if(
        _clips.begin() + static_cast<std::ptrdiff_t>(std::min(_nextClip, _clips.size())), _clips.end(), isFor);
    const size_t index =
        static_cast<size_t>((ahead != _clips.end() ? ahead : std::ranges::find_if(_clips, isFor)) - _clips.begin());
    _nextClip = index + 1;
    if (index == _clips.size()) {
        const auto first = static_cast<uint32_t>(_bindings.size());
        for (const AnimationTrack& track : clip.Tracks()) {
            if (const auto value = AnimatedValue::Find(root, track))
                _bindings.push_back({track.keys.data(), 0, static_cast<uint32_t>(track.keys.size()),
                                     static_cast<uint32_t>(ChannelOf(*value)), track.ease, track.member == "offset"});
        }
        _clips.push_back({clip, first, static_cast<uint32_t>(_bindings.size()) - first});
    }
    return std::span(_bindings).subspan(_clips[index].first, _clips[index].count);
}

Vector4 PoseMixer::Rotation(Binding& binding, Vector3 degrees) {
    if (!binding.turned || !SameBits(binding.degrees, degrees)) {
        const Quaternion rotation = Quaternion::Euler(degrees);
        binding.turned = true;
        binding.degrees = degrees;
        binding.rotation = {rotation.x, rotation.y, rotation.z, rotation.w};
    }
    return binding.rotation;
}

void PoseMixer::Add(SceneObject& root, const AnimationClip& clip, float time, float weight) {
    if (weight <= 0) return;
    for (Binding& binding : BindingsOf(root, clip)) {
        Channel& channel = _channels[binding.channel];
        Vector4 value = AnimationTrack::ValueAt({binding.keys, binding.keyCount}, binding.ease, time, binding.key);
        if (binding.fromRest) value = value + channel.rest;
        if (channel.isRotation)
            value = RotationNear(Rotation(binding, value.Xyz()),
                                 channel.layerWeight > 0 ? channel.layerSum : channel.value);
        channel.layerSum = channel.layerSum + value * weight;
        channel.layerWeight += weight;
        if (!std::exchange(channel.inLayer, true)) _inLayer.push_back(binding.channel);
    }
}

void PoseMixer::EndLayer(float weight, const std::vector<Ref<SceneObject>>& mask) {
    for (const size_t index : _inLayer) {
        Channel& channel = _channels[index];
        if (channel.layerWeight > 0 && IsInMask(channel.target, mask)) {
            channel.value = channel.value * (1 - channel.layerWeight * weight) + channel.layerSum * weight;
            channel.driven = true;
        }
        channel.layerSum = {};
        channel.layerWeight = 0;
        channel.inLayer = false;
    }
    _inLayer.clear();
}

/// Whether the channel is to be written, and what; it then starts the next pose at rest.
std::pair<bool, Vector4> PoseMixer::TakeValue(Channel& channel) {
    const bool due = channel.driven || channel.wasDriven || channel.pinned;
    channel.wasDriven = std::exchange(channel.driven, false);
    return {due, std::exchange(channel.value, channel.rest)};
}

void PoseMixer::Apply() {
    _nextClip = 0;
    // By index and by copy: activating an object runs game code, which may play another clip.
    for (size_t i = 0; i < _channels.size(); ++i) {
        const auto [due, value] = TakeValue(_channels[i]);
        if (!due) continue;
        const AnimatedValue target = _channels[i].target;
        // A bone's position and its rotation lie side by side, and are set together.
        if (i + 1 < _channels.size() && target.PairsWith(_channels[i + 1].target)) {
            const auto [rotationDue, rotation] = TakeValue(_channels[++i]);
            if (rotationDue) {
                target.WriteWithRotation(value, rotation);
                continue;
            }
        }
        target.Write(value);
    }
}

} // namespace Engine
