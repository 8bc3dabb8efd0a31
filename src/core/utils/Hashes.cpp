#include "core/utils/Hashes.h"

#include "base/Error.h"
#include "base/Text.h"
#include "platform/crypto/Digest.h"

namespace Utils {
namespace {

char AsciiOrQuestionMark(unsigned code) {
    return code < 0x80 ? static_cast<char>(code) : '?';
}

std::string ToAscii(std::string_view text) {
    std::string ascii;
    for (const char16_t unit : Text::ToUtf16(text)) ascii += AsciiOrQuestionMark(unit);
    return ascii;
}

} // namespace

std::string CalculateMD5Hash(std::string_view data) {
    return Text::ToHex(Crypto::Md5(ToAscii(data)));
}

std::string CalculateSha1Hash(std::string_view data) {
    return Text::ToHex(Crypto::Sha1(ToAscii(data)));
}

std::string CalculateHMACSHA1Hash(std::string_view data, std::string_view key) {
    return Text::ToHex(Crypto::HmacSha1(key, data));
}

RsaParameters GetRsaParameters_2048_Bit_PKCS1_v1_5(std::string_view keyBytes) {
    constexpr size_t modulusOffset = 33, modulusSize = 256, exponentOffset = 291, exponentSize = 3;
    if (keyBytes.size() < exponentOffset + exponentSize)
        throw Error(ErrorKind::Argument, "Not a 2048-bit RSA public key");
    return {std::string(keyBytes.substr(modulusOffset, modulusSize)),
            std::string(keyBytes.substr(exponentOffset, exponentSize))};
}

bool VerifyPKCSSignature(std::string_view data, std::string_view signature, std::string_view key) {
    const RsaParameters rsa = GetRsaParameters_2048_Bit_PKCS1_v1_5(Crypto::FromBase64(key));
    return Crypto::VerifyRsaSha1(rsa.Modulus, rsa.Exponent, data, Crypto::FromBase64(signature));
}

std::string EncryptDecrypt(std::string_view text, uint8_t key) {
    std::string result = ToAscii(text);
    for (char& character : result) character = AsciiOrQuestionMark(character ^ key);
    return result;
}

} // namespace Utils
