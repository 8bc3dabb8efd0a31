/*
 * Wraps OpenSSL's digests, MACs, key stretching, RSA verification, random bytes and Base64 as
 * functions from strings to strings. Output buffers are sized before each call, because OpenSSL
 * writes through bare pointers. They keep no state of their own, though OpenSSL's error queue is
 * shared within a thread.
 */
#include "platform/crypto/Digest.h"

#include "platform/crypto/OpenSsl.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>

namespace Crypto {
using namespace OpenSsl;
namespace {

std::string Digest(const EVP_MD* algorithm, std::string_view data) {
    std::string digest(EVP_MD_get_size(algorithm), '\0');
    Check(EVP_Digest(In(data), data.size(), Out(digest), nullptr, algorithm, nullptr), "compute a digest");
    return digest;
}

// Builds a key from its two bare numbers, by way of a parameter list that OpenSSL imports.
Owned<EVP_PKEY> RsaPublicKey(std::string_view modulus, std::string_view exponent) {
    constexpr const char* Action = "build an RSA key";
    const auto n = Own(BN_bin2bn(In(modulus), static_cast<int>(modulus.size()), nullptr), BN_free, Action);
    const auto e = Own(BN_bin2bn(In(exponent), static_cast<int>(exponent.size()), nullptr), BN_free, Action);
    const auto builder = Own(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free, Action);
    // The builder keeps pointers to the numbers until the list is made, so `n` and `e` must
    // outlive OSSL_PARAM_BLD_to_param.
    Check(OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n.get()), Action);
    Check(OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e.get()), Action);
    const auto parameters = Own(OSSL_PARAM_BLD_to_param(builder.get()), OSSL_PARAM_free, Action);

    const auto context = Own(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free, Action);
    EVP_PKEY* key = nullptr;
    Check(EVP_PKEY_fromdata_init(context.get()), Action);
    Check(EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, parameters.get()), Action);
    return Own(key, EVP_PKEY_free, Action);
}

} // namespace

std::string Md5(std::string_view data) {
    return Digest(EVP_md5(), data);
}

std::string Sha1(std::string_view data) {
    return Digest(EVP_sha1(), data);
}

std::string Sha256(std::string_view data) {
    return Digest(EVP_sha256(), data);
}

std::string HmacSha1(std::string_view key, std::string_view data) {
    std::string mac(EVP_MD_get_size(EVP_sha1()), '\0');
    Check(HMAC(EVP_sha1(), In(key), static_cast<int>(key.size()), In(data), data.size(), Out(mac), nullptr),
          "compute an HMAC");
    return mac;
}

// The same inputs give the same key, so a stored key can be checked later only if salt, iterations
// and size are known again.
std::string Pbkdf2Sha512(std::string_view password, std::string_view salt, int iterations, size_t size) {
    std::string key(size, '\0');
    Check(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), In(salt), static_cast<int>(salt.size()),
                            iterations, EVP_sha512(), static_cast<int>(size), Out(key)),
          "stretch a password");
    return key;
}

bool VerifyRsaSha1(std::string_view modulus, std::string_view exponent, std::string_view data,
                   std::string_view signature) {
    const auto key = RsaPublicKey(modulus, exponent);
    const auto context = Own(EVP_MD_CTX_new(), EVP_MD_CTX_free, "verify a signature");
    Check(EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()), "verify a signature");
    // The result is 0 for a signature that does not match and may be negative for a malformed one;
    // both count as invalid. Trouble in building the key is handled by Check instead.
    const bool valid = EVP_DigestVerify(context.get(), In(signature), signature.size(), In(data), data.size()) == 1;
    // A failed verification leaves entries in the thread's error queue, which a later failure
    // could otherwise report as its own.
    ERR_clear_error();
    return valid;
}

std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    Check(RAND_bytes(Out(bytes), static_cast<int>(count)), "draw random bytes");
    return bytes;
}

std::string ToBase64(std::string_view data) {
    // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
    // appends. For 4 bytes that is 6 / 3 * 4 + 1 = 9, and the returned length of 8 then cuts off
    // the NUL.
    std::string text((data.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Out(text), In(data), static_cast<int>(data.size())));
    return text;
}

std::string FromBase64(std::string_view text) {
    std::string digits(text);
    // Removed first, so that wrapped lines decode and the padding is found at the very end.
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const size_t padding = digits.ends_with("==") ? 2 : digits.ends_with('=') ? 1 : 0;

    std::string data(digits.size(), '\0');
    // The decoder counts padding as zero bytes: "TWE=" gives 3, and taking off 1 below leaves
    // "Ma". Invalid text gives -1.
    const int size = EVP_DecodeBlock(Out(data), In(digits), static_cast<int>(digits.size()));
    // The decoder also accepts '=' before the end. In "A===" the padding counts as 2, but the
    // first '=' is at 1, before position 2, so the text is refused.
    const bool paddedInside = digits.find('=') < digits.size() - padding;
    // Padding is at least 0, so this also catches the -1. Empty text passes and gives empty data.
    if (size < static_cast<int>(padding) || paddedInside)
        throw Error(ErrorKind::Format, "The text is not valid Base64");
    data.resize(size - padding);
    return data;
}

} // namespace Crypto
