#pragma once
#include <cstdint>
#include <string>
#include <string_view>

/// Digests of texts, as lower-case hexadecimal digits.
namespace Utils {

/// These two hash each UTF-16 unit outside ASCII as "?". The hashes of calibration files depend on that.
std::string CalculateMD5Hash(std::string_view data);
std::string CalculateSha1Hash(std::string_view data);
std::string CalculateHMACSHA1Hash(std::string_view data, std::string_view key);

/// Big-endian numbers.
struct RsaParameters {
    std::string Modulus;
    std::string Exponent;
};

/// Takes apart the 294-byte X.509 structure of a 2048-bit public key; a shorter one is an argument error.
RsaParameters GetRsaParameters_2048_Bit_PKCS1_v1_5(std::string_view keyBytes);
/// Checks an RSA signature over the SHA-1 of `data`. Signature and key are Base64; other text is a format error.
bool VerifyPKCSSignature(std::string_view data, std::string_view signature, std::string_view key);

/// Obfuscates ASCII text, and restores it when the key is below 128. This is no protection for a secret.
std::string EncryptDecrypt(std::string_view text, uint8_t key);

} // namespace Utils
