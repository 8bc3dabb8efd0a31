/*
 * Keeps a login token enciphered on disk. One key file serves all back ends, while the token's
 * file is named after the current back end's fingerprint. Read answers with nothing at any
 * obstacle, so a caller cannot tell a token that was never stored from one that no longer
 * deciphers.
 */
#include "platform/TokenStore.h"

#include "base/Files.h"
#include "engine/system/UserFolders.h"
#include "platform/backend/BackendFolder.h"
#include "platform/crypto/Cipher.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"

namespace Platform::TokenStore {
namespace {

std::filesystem::path Folder() {
    return Engine::UserFolders::Data() / "keychain";
}

std::filesystem::path KeyFile() {
    return Folder() / "device.key";
}

/// Holds a random IV, then the cipher text.
std::filesystem::path TokenFile() {
    const std::string backend = BackendFolder::Fingerprint();
    return Folder() / ((backend.empty() ? "no-backend" : backend) + ".token");
}

} // namespace

std::optional<std::string> Read() {
    if (!Engine::UserFolders::InUse()) return std::nullopt;
    const std::optional<std::string> key = Files::TryRead(KeyFile());
    const std::optional<std::string> stored = Files::TryRead(TokenFile());
    // A file no longer than the IV holds no cipher text.
    if (!key || !stored || stored->size() <= Crypto::AesBlockSize) return std::nullopt;
    try {
        return Crypto::AesDecrypt(*key, stored->substr(0, Crypto::AesBlockSize), stored->substr(Crypto::AesBlockSize));
    } catch (const CryptoError&) {
        return std::nullopt;
    }
}

void Write(const std::string& token) {
    std::string key = Files::TryRead(KeyFile()).value_or("");
    // A missing key, or one of the wrong length, is replaced. Tokens enciphered with the old key
    // then no longer read back, including those of other back ends. The new key is written before
    // the token that depends on it.
    if (key.size() != Crypto::AesKeySize) {
        key = Crypto::RandomBytes(Crypto::AesKeySize);
        Files::WriteAtomically(KeyFile(), key, Files::Access::OwnerOnly);
    }
    // Each write draws a new IV, so storing the same token twice gives different files.
    const std::string iv = Crypto::RandomBytes(Crypto::AesBlockSize);
    Files::WriteAtomically(TokenFile(), iv + Crypto::AesEncrypt(key, iv, token), Files::Access::OwnerOnly);
}

} // namespace Platform::TokenStore
