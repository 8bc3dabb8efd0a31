/*
 * Packs several messages of one type into a fixed array, so the list itself allocates nothing. On
 * the wire it is a 32-bit count followed by the items, and reading goes through the same Add as
 * filling it locally, so both keep to the same limit.
 */
#pragma once
#include "base/Log.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

#include <array>

/// A message of up to twenty others. Any more are dropped, with a warning.
template <class T> class NetworkMessageList {
public:
    static constexpr int MaxBuffer = 20;

    NetworkMessageList() = default;
    template <std::ranges::range Items> explicit NetworkMessageList(const Items& items) {
        for (const T& item : items) Add(item);
    }

    void Add(const T& item) {
        if (_count < MaxBuffer)
            _events[_count++] = item;
        else
            Log::Warning("MAX BUFFER REACHED");
    }
    void Clear() { *this = {}; }
    int Count() const { return _count; }
    // The bound is the array's size, not the count. With three items, index 5 gives a default item
    // and index 20 throws.
    const T& Item(int index) const { return _events.at(index); }
    const T* begin() const { return _events.data(); }
    const T* end() const { return begin() + _count; }

    void Serialize(Engine::NetworkWriter& writer) const {
        writer.WriteInt32(_count);
        for (const T& item : *this) writer.Write(item);
    }

    void Deserialize(Engine::NetworkReader& reader) {
        const int32_t count = reader.ReadInt32();
        // Rejects a count larger than what is left to read before any item is read. A negative
        // count passes and gives an empty list.
        if (std::cmp_greater(count, reader.Remaining()))
            throw Engine::MalformedPacket("a list's count does not fit its message");
        Clear();
        // Surplus items are still read, so that the reader ends up behind the list. With 25 items,
        // indices 0 to 19 are stored, 20 causes the warning, and 21 to 24 are dropped silently.
        for (int index = 0; index < count; ++index) {
            const T item = reader.Read<T>();
            // One warning is enough: a peer could otherwise fill the log.
            if (index <= MaxBuffer) Add(item);
        }
    }

private:
    std::array<T, MaxBuffer> _events{};
    int _count = 0;
};
