#pragma once
#include <cstdint>
#include <cstring>
#include <span>

/// A running digest of values, to the bit.
class Digest {
public:
    void Add(std::span<const uint8_t> bytes) {
        for (const uint8_t byte : bytes) _value = (_value ^ byte) * 0x100000001b3ull;
    }
    template <class T> void AddValue(const T& value) {
        uint8_t bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        Add(std::span<const uint8_t>(bytes));
    }
    uint64_t Value() const { return _value; }

private:
    uint64_t _value = 0xcbf29ce484222325ull;
};

/// Holds the wall clock at one moment while it lives. The loading screen chooses its tips and the figures that it
/// flickers from the wall clock, and what it shows is painted into the atlas, which moves the places of every picture
/// painted after it: a benchmark that compares pictures or batches between runs holds it.
class FrozenWallClock {
public:
    FrozenWallClock();
    ~FrozenWallClock();
    FrozenWallClock(const FrozenWallClock&) = delete;
    FrozenWallClock& operator=(const FrozenWallClock&) = delete;
};

/// What a match shows of its players: where each is, where it aims, how it moves, its health, and whether a bot has
/// a target.
void AddPlayers(Digest& digest);
/// Starts an offline conquest match in the first arena against seven bots, that never ends, the player at the controls
/// playing by itself or standing where it spawned; the game's generator is seeded once it runs, so that every run
/// plays the same match.
void StartSeededMatch(bool autoPlay = true);
