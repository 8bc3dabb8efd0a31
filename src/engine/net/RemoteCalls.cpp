#include "engine/net/RemoteCalls.h"

#include "base/Error.h"
#include "base/Files.h"

namespace Engine::RemoteCalls {
namespace {

std::map<std::pair<Direction, uint32_t>, Invoker>& Invokers() {
    static std::map<std::pair<Direction, uint32_t>, Invoker> invokers;
    return invokers;
}

} // namespace

uint32_t Register(Direction direction, std::string_view signature, Invoker invoker) {
    // Only the method's own name counts, not how the compiler words the rest.
    const size_t start = signature.rfind('&') + 1;
    const std::string_view name = signature.substr(start, signature.rfind(']') - start);
    const uint32_t id = Crc32(name);
    if (!Invokers().emplace(std::pair(direction, id), invoker).second)
        throw Error(fmt::format("The remote call {} has the id of another: rename it", name));
    return id;
}

void Invoke(Direction direction, NetworkedComponent& target, NetworkReader& reader) {
    const auto found = Invokers().find({direction, reader.ReadUInt32()});
    if (found == Invokers().end()) throw MalformedPacket("it makes an unknown call");
    found->second(target, reader);
}

} // namespace Engine::RemoteCalls
