#pragma once
#include "engine/animation/AnimatedValue.h"

#include <unordered_map>

namespace Engine {

/// Blends clips into one pose and writes it to the objects below a root. A value rests at what it was when a clip
/// first touched it. When no clip drives it any more it goes back to rest once, and is then left alone.
class PoseMixer {
public:
    /// Has a value written every time, at rest if no clip drives it: for bones that code bends afterwards.
    void Pin(const AnimatedValue& value);

    /// Adds a clip's pose at `time` seconds to the layer being mixed. A layer's weights add up to 1 at most.
    void Add(SceneObject& root, const AnimationClip& clip, float time, float weight);
    /// Lays what was added over the layers before. A `mask` limits it to those objects and what is below them.
    void EndLayer(float weight, const std::vector<Ref<SceneObject>>& mask = {});
    /// Writes the pose and starts the next one.
    void Apply();

private:
    struct Channel {
        AnimatedValue target;
        bool isRotation = false;
        Vector4 rest;
        Vector4 value;
        Vector4 layerSum;
        float layerWeight = 0;
        bool pinned = false;
        bool driven = false;
        bool wasDriven = false;
    };
    struct Binding {
        const AnimationTrack* track;
        size_t channel;
        bool fromRest;
    };

    size_t ChannelOf(const AnimatedValue& value);
    const std::vector<Binding>& BindingsOf(SceneObject& root, const AnimationClip& clip);

    std::vector<Channel> _channels;
    std::unordered_map<Ref<const AnimationClip>, std::vector<Binding>> _bindings;
    /// The root's tree version that the bindings were found in.
    uint32_t _boundTree = 0;
};

} // namespace Engine
