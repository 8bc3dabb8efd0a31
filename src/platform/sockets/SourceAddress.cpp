/*
 * Holds one address for the whole process, and the getter returns a reference to it, so a later
 * set shows through references already taken.
 */
#include "platform/sockets/SourceAddress.h"

namespace Platform {
namespace {

std::string& Address() {
    static std::string address;
    return address;
}

} // namespace

void SetSourceAddress(std::string address) {
    Address() = std::move(address);
}

const std::string& SourceAddress() {
    return Address();
}

} // namespace Platform
