/*
 * Derives keys from passwords and runs AES over whole strings held in memory. Encryption and
 * decryption share RunAes and differ in one flag, so size checks, buffer handling and padding are
 * the same for both.
 */
#include "platform/crypto/Cipher.h"

#include "platform/crypto/OpenSsl.h"

#include <openssl/evp.h>

namespace Crypto {
using namespace OpenSsl;
namespace {

std::string RunAes(std::string_view key, std::string_view iv, std::string_view input, bool encrypt) {
    // OpenSSL gets bare pointers and reads 32 and 16 bytes from them, so a shorter string would be
    // read past its end.
    if (key.size() != AesKeySize || iv.size() != AesBlockSize) throw CryptoError("Wrong size of AES key or IV");
    const char* action = encrypt ? "encrypt" : "decrypt";
    const auto context = Own(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free, action);
    Check(EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, In(key), In(iv), encrypt), action);

    // Encryption adds up to one block of padding. For 20 bytes, Update writes 16 and Final 16
    // more, and the 36 reserved shrink to 32. Decrypting those, Update holds back the last block
    // and gives 16, then Final gives the remaining 4.
    std::string output(input.size() + AesBlockSize, '\0');
    int body = 0;
    int tail = 0;
    Check(EVP_CipherUpdate(context.get(), Out(output), &body, In(input), static_cast<int>(input.size())), action);
    Check(EVP_CipherFinal_ex(context.get(), Out(output) + body, &tail), action);
    output.resize(body + tail);
    return output;
}

} // namespace

std::string DeriveBytes(std::string_view password, std::string_view salt, int iterations, size_t count) {
    std::string bytes(count, '\0');
    Check(PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), In(salt),
                                 static_cast<int>(salt.size()), iterations, static_cast<int>(count), Out(bytes)),
          "derive a key");
    return bytes;
}

std::string AesEncrypt(std::string_view key, std::string_view iv, std::string_view plain) {
    return RunAes(key, iv, plain, true);
}

std::string AesDecrypt(std::string_view key, std::string_view iv, std::string_view enciphered) {
    return RunAes(key, iv, enciphered, false);
}

} // namespace Crypto
