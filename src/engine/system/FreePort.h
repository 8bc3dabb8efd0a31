#pragma once

namespace Engine {

enum class Protocol { Tcp, Udp };

/// A port that nothing uses now, for a child process to listen on.
int FreePort(Protocol protocol);

} // namespace Engine
