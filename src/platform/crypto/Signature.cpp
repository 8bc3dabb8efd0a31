/*
 * Makes Ed25519 keys, signs with them and checks signatures, all through OpenSSL. Keys pass
 * between the calls as encoded bytes: the PEM of a new key goes to both PublicKeyOf and Sign, and
 * the DER that PublicKeyOf gives goes to Verify. Making and signing throw on failure, whereas
 * Verify turns every failed step into false.
 */
#include "platform/crypto/Signature.h"

#include "platform/crypto/OpenSsl.h"

#include <openssl/evp.h>

namespace Crypto {
using namespace OpenSsl;

std::string NewSigningKey() {
    const auto key = Own(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free, "make a signing key");
    return Written([&](BIO* out) { return PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, {}, {}); });
}

std::string PublicKeyOf(std::string_view privatePem) {
    const auto key = ReadPrivateKey(privatePem);
    return Written([&](BIO* out) { return i2d_PUBKEY_bio(out, key.get()); });
}

std::string Sign(std::string_view privatePem, std::string_view data) {
    constexpr const char* Action = "sign";
    const auto key = ReadPrivateKey(privatePem);
    const auto context = Own(EVP_MD_CTX_new(), EVP_MD_CTX_free, Action);
    // The digest is null because Ed25519 hashes the message itself; OpenSSL refuses a named one
    // here.
    Check(EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()), Action);
    size_t size = 0;
    // Without a buffer this call only reports the size needed, 64 bytes for Ed25519; the second
    // call signs.
    Check(EVP_DigestSign(context.get(), nullptr, &size, In(data), data.size()), Action);
    std::string signature(size, '\0');
    Check(EVP_DigestSign(context.get(), Out(signature), &size, In(data), data.size()), Action);
    signature.resize(size);
    return signature;
}

bool Verify(std::string_view publicKeyDer, std::string_view data, std::string_view signature) {
    const unsigned char* der = In(publicKeyDer);
    const Owned<EVP_PKEY> key{d2i_PUBKEY(nullptr, &der, static_cast<long>(publicKeyDer.size())), EVP_PKEY_free};
    const Owned<EVP_MD_CTX> context{EVP_MD_CTX_new(), EVP_MD_CTX_free};
    const bool valid = key && context &&
                       EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
                       EVP_DigestVerify(context.get(), In(signature), signature.size(), In(data), data.size()) == 1;
    // Verify bypasses Check, so it must empty the thread's error queue itself, or a later Check
    // could report a stale reason.
    ERR_clear_error();
    return valid;
}

} // namespace Crypto
