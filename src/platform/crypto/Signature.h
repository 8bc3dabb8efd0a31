#pragma once
#include <string>
#include <string_view>

/// Ed25519 signatures, for records that one party issues and another must be able to trust.
namespace Crypto {

/// A new private key, PEM.
std::string NewSigningKey();
/// The public half of a private key, as the DER of its public key structure.
std::string PublicKeyOf(std::string_view privatePem);

/// Throws `CryptoError` for a key that cannot be read.
std::string Sign(std::string_view privatePem, std::string_view data);
/// False for a wrong signature, and for a key that cannot be read.
bool Verify(std::string_view publicKeyDer, std::string_view data, std::string_view signature);

} // namespace Crypto
