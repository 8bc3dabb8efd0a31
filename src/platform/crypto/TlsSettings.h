#pragma once

struct ssl_ctx_st;

namespace Crypto {

/// What every TLS side of ours settles on, whatever the system's defaults prefer: TLS 1.2 at least, and a key exchange
/// by X25519 or P-256, whose implementations are fast. A P-384 exchange costs a server about fifty times as much, and a
/// flood of handshakes turns that into every player's wait.
void ApplyTlsSettings(ssl_ctx_st* context);

} // namespace Crypto
