#pragma once

namespace Engine {

/// Order holds within a channel, not between channels.
enum class Channel {
    /// Reliable and ordered. Spawns and remote calls travel here.
    Reliable = 0,
    /// May lose packets and overtake the others, but never goes back in time.
    Unreliable = 1,
    /// Reliable and ordered, and not held up by a loss on the first channel.
    SecondReliable = 2,
};

constexpr int ChannelCount = 3;

} // namespace Engine
