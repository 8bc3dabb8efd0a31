#pragma once
#include "engine/animation/AnimatedValue.h"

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
    // What mixing reads of a channel lies in its second line of the cache, whatever the vector's start.
    struct alignas(64) Channel {
        AnimatedValue target;
        bool isRotation = false;
        Vector4 rest;
        Vector4 value;
        Vector4 layerSum;
        float layerWeight = 0;
        bool inLayer = false;
        bool pinned = false;
        bool driven = false;
        bool wasDriven = false;
    };
    /// A track bound to its channel, with its keys and ease, so that mixing reads neither the track nor its names.
    /// A clip's keys stay as they are once it is loaded.
    struct Binding {
        const AnimationTrack::Key* keys;
        /// Where the track was last read.
        size_t key;
        uint32_t keyCount;
        uint32_t channel;
        KeyEase ease;
        bool fromRest;
        /// A rotation's last angles and their quaternion: a held pose asks for the same one every frame.
        bool turned = false;
        Vector3 degrees;
        Vector4 rotation;
    };
    /// A clip's bindings, which lie in one list with those of the other clips in the order they were first added.
    struct ClipBindings {
        Ref<const AnimationClip> clip;
        uint32_t first;
        uint32_t count;
    };

    size_t ChannelOf(const AnimatedValue& value);
    std::span<Binding> BindingsOf(SceneObject& root, const AnimationClip& clip);
    static Vector4 Rotation(Binding& binding, Vector3 degrees);
    static std::pair<bool, Vector4> TakeValue(Channel& channel);

    std::vector<Channel> _channels;
    /// The channels that the layer being mixed has touched.
    std::vector<size_t> _inLayer;
    std::vector<ClipBindings> _clips;
    std::vector<Binding> _bindings;
    /// Where the next clip's bindings are looked for first: a pose adds its clips in the same order each frame.
    size_t _nextClip = 0;
    /// The root's tree version that the bindings were found in.
    uint32_t _boundTree = 0;
};

} // namespace Engine
