#pragma once
#include <string>

namespace Platform {

/// The local address that this device's connections to the back end and the chat leave from; empty, the default,
/// lets the system choose. Several clients on one machine each take one of loopback's own, as players on many
/// machines have. Set before the first connection opens.
void SetSourceAddress(std::string address);
const std::string& SourceAddress();

} // namespace Platform
