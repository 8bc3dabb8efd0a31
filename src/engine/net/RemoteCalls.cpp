#include "engine/net/RemoteCalls.h"

#include "base/Error.h"
#include "base/Files.h"

#include <algorithm>
#include <fmt/core.h>
#include <vector>

namespace Engine::RemoteCalls {
namespace {

using Key = std::pair<Direction, uint32_t>;

/// By direction and id, side by side, as a call looks its invoker up for each packet.
std::vector<std::pair<Key, Invoker>>& Invokers() {
    static std::vector<std::pair<Key, Invoker>> invokers;
    return invokers;
}

auto PlaceOf(const Key& key) {
    return std::ranges::lower_bound(Invokers(), key, {}, &std::pair<Key, Invoker>::first);
}

} // namespace

uint32_t Register(Direction direction, std::string_view signature, Invoker invoker) {
    // Only the method's own name counts, not how the compiler words the rest.
    const size_t start = signature.rfind('&') + 1;
    const std::string_view name = signature.substr(start, signature.rfind(']') - start);
    const Key key{direction, Crc32(name)};
    const auto place = PlaceOf(key);
    if (place != Invokers().end() && place->first == key)
        throw Error(fmt::format("The remote call {} has the id of another: rename it", name));
    Invokers().insert(place, {key, invoker});
    return key.second;
}

void Invoke(Direction direction, NetworkedComponent& target, NetworkReader& reader) {
    const Key key{direction, reader.ReadUInt32()};
    const auto found = PlaceOf(key);
    if (found == Invokers().end() || found->first != key) throw MalformedPacket("it makes an unknown call");
    found->second(target, reader);
}

} // namespace Engine::RemoteCalls
