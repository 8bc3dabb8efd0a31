#pragma once
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

#include <vector>

/// Lists in match messages: a signed 32-bit count, then the elements.
namespace ExtensionMethods {

/// Calls `writeElement(element)` for each.
template <class T, class Write> void WriteList(Engine::NetworkWriter& writer, const std::vector<T>& list,
                                               Write writeElement) {
    writer.WriteInt32(static_cast<int32_t>(list.size()));
    for (const T& element : list) writeElement(element);
}

/// Refills `list` with what `readElement(index)` returns. Every element must take at least one byte.
template <class T, class Read> void ReadList(Engine::NetworkReader& reader, std::vector<T>& list, Read readElement) {
    const int32_t count = reader.ReadInt32();
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining())
        throw Engine::MalformedPacket("A list's count does not fit its message");
    list.clear();
    for (int index = 0; index < count; ++index) list.push_back(readElement(index));
}

template <class T> void WriteList(Engine::NetworkWriter& writer, const std::vector<T>& list) {
    WriteList(writer, list, [&](const T& element) { writer.Write(element); });
}
template <class T> void ReadList(Engine::NetworkReader& reader, std::vector<T>& list) {
    ReadList(reader, list, [&](int) { return reader.Read<T>(); });
}

} // namespace ExtensionMethods
