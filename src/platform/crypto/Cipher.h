#pragma once
#include <string>
#include <string_view>

namespace Crypto {

constexpr size_t AesKeySize = 32;
constexpr size_t AesBlockSize = 16;

/// PBKDF2 with HMAC-SHA1.
std::string DeriveBytes(std::string_view password, std::string_view salt, int iterations, size_t count);

/// AES-256 in CBC mode with PKCS #7 padding.
std::string AesEncrypt(std::string_view key, std::string_view iv, std::string_view plain);
/// Throws `CryptoError` when the padding does not check, which is how a wrong key or damage nearly always shows.
std::string AesDecrypt(std::string_view key, std::string_view iv, std::string_view enciphered);

} // namespace Crypto
