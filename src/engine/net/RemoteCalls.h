#pragma once
#include "base/CachedCast.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

#include <tuple>

namespace Engine {

class NetworkedComponent;

/// The workings of `NetworkedComponent::CallClients` and `CallServer`. A method that is named in either registers
/// itself when the program starts, under a hash of its name. Nothing else can be called, nor in the other direction.
namespace RemoteCalls {

enum class Direction { ToClients, ToServer };
using Invoker = void (*)(NetworkedComponent&, NetworkReader&);

uint32_t Register(Direction direction, std::string_view signature, Invoker invoker);
/// Reads a call id and its arguments, and makes the call.
void Invoke(Direction direction, NetworkedComponent& target, NetworkReader& reader);

template <class T> constexpr bool TravelsPacked = std::same_as<T, int32_t> || std::same_as<T, uint32_t>;

template <class T> void WriteArgument(NetworkWriter& writer, const T& value) {
    if constexpr (TravelsPacked<T>)
        writer.WritePacked(value);
    else
        writer.Write(value);
}

template <class T> T ReadArgument(NetworkReader& reader) {
    if constexpr (TravelsPacked<T>)
        return reader.ReadPacked();
    else
        return reader.Read<T>();
}

template <auto Method> const char* SignatureOf() {
    return __PRETTY_FUNCTION__;
}

template <auto Method> struct Call;

template <class Class, class... Parameters, void (Class::*Method)(Parameters...)> struct Call<Method> {
    using Target = Class;

    static void Write([[maybe_unused]] NetworkWriter& writer, const std::remove_cvref_t<Parameters>&... arguments) {
        (WriteArgument(writer, arguments), ...);
    }

    static void ReadAndInvoke(NetworkedComponent& component, [[maybe_unused]] NetworkReader& reader) {
        auto* target = CachedCast<Class>(&component);
        if (!target) throw MalformedPacket("a call is addressed to the wrong kind of component");
        // The braces fix the order of the reads.
        std::tuple<Class*, std::remove_cvref_t<Parameters>...> arguments{
            target, ReadArgument<std::remove_cvref_t<Parameters>>(reader)...};
        std::apply(Method, arguments);
    }

    template <Direction direction>
    static inline const uint32_t id = Register(direction, SignatureOf<Method>(), ReadAndInvoke);
};

} // namespace RemoteCalls
} // namespace Engine
