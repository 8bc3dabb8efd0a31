#pragma once
#include "platform/crypto/CryptoError.h"

#include <memory>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <string>
#include <string_view>

/// Helpers for the sources of the platform layer that call OpenSSL. No other code includes this.
namespace Crypto::OpenSsl {

/// Throws `CryptoError` with the library's reason unless the call gave a positive number or a pointer.
template <class Result>
Result Check(Result result, const char* action) {
    if (result > Result{}) return result;
    const char* reason = ERR_reason_error_string(ERR_peek_last_error());
    ERR_clear_error();
    throw CryptoError(std::string("Cannot ") + action + (reason ? std::string(": ") + reason : ""));
}

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

template <class T>
Owned<T> Own(T* object, void (*free)(T*), const char* action) {
    return {Check(object, action), free};
}

inline const unsigned char* In(std::string_view data) {
    return reinterpret_cast<const unsigned char*>(data.empty() ? "" : data.data());
}

inline unsigned char* Out(std::string& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

inline Owned<BIO> Reader(std::string_view data) {
    return Own(BIO_new_mem_buf(In(data), static_cast<int>(data.size())), BIO_free_all, "read data");
}

/// The bytes that `write` puts into the BIO it is given.
template <class Write>
std::string Written(Write write) {
    const auto bio = Own(BIO_new(BIO_s_mem()), BIO_free_all, "write data");
    Check(write(bio.get()), "write data");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return size > 0 ? std::string(data, size) : std::string();
}

inline std::string ToDer(X509* certificate) {
    return Written([&](BIO* out) { return i2d_X509_bio(out, certificate); });
}

inline Owned<X509> ReadCertificate(std::string_view encoded) {
    const auto in = Reader(encoded);
    const bool isPem = encoded.starts_with("-----BEGIN");
    return Own(isPem ? PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr) : d2i_X509_bio(in.get(), nullptr),
               X509_free, "read the certificate");
}

inline Owned<EVP_PKEY> ReadPrivateKey(std::string_view pem) {
    return Own(PEM_read_bio_PrivateKey(Reader(pem).get(), nullptr, nullptr, nullptr), EVP_PKEY_free, "read the key");
}

} // namespace Crypto::OpenSsl
