#include "platform/crypto/TlsSettings.h"

#include <openssl/ssl.h>

namespace Crypto {

void ApplyTlsSettings(ssl_ctx_st* context) {
    // Neither fails for these values; were one to, the library's defaults would stand.
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set1_groups_list(context, "X25519:P-256");
}

} // namespace Crypto
