#pragma once
#include <string>
#include <string_view>

/// Digests, signatures and encodings. Binary data travels in `std::string` throughout the platform layer.
namespace Crypto {

std::string Md5(std::string_view data);
std::string Sha1(std::string_view data);
std::string Sha256(std::string_view data);
std::string HmacSha1(std::string_view key, std::string_view data);
/// A key of `size` bytes stretched from a password, for storing it.
std::string Pbkdf2Sha512(std::string_view password, std::string_view salt, int iterations, size_t size);

/// Checks an RSA PKCS #1 v1.5 signature over the SHA-1 of `data`. The key's two numbers are big-endian.
bool VerifyRsaSha1(std::string_view modulus, std::string_view exponent, std::string_view data,
                   std::string_view signature);

/// Unpredictable bytes, for keys and tokens.
std::string RandomBytes(size_t count);

std::string ToBase64(std::string_view data);
/// Ignores white space; throws `Format` for any other text that is not padded Base64.
std::string FromBase64(std::string_view text);

} // namespace Crypto
