/*
 * Keeps a text in an enciphered file. Write and Read derive the same key and IV from the password,
 * and handle the content as a whole. Each operation except Exists takes its path from CheckedPath.
 */
#include "core/storage/SaveFile.h"

#include "base/Error.h"
#include "base/Files.h"
#include "platform/crypto/Cipher.h"

namespace Vexlo::Core {
namespace {

constexpr size_t SaltSize = 8;
constexpr int Iterations = 1000;

struct KeyAndIv {
    std::string key;
    std::string iv;
};

/// The zero salt and the derived IV are part of the file format.
KeyAndIv Derive(std::string_view secret) {
    // One derivation gives both parts, the key first and the IV after it. Another salt, iteration
    // count or split would make existing files unreadable.
    const std::string bytes =
        Crypto::DeriveBytes(secret, std::string(SaltSize, '\0'), Iterations, Crypto::AesKeySize + Crypto::AesBlockSize);
    return {bytes.substr(0, Crypto::AesKeySize), bytes.substr(Crypto::AesKeySize)};
}

} // namespace

bool SaveFile::Exists() const {
    std::error_code ignored;
    // With an error code, a failed query counts as false instead of throwing.
    return Files::IsPlainName(_name) && std::filesystem::is_regular_file(FullPath(), ignored);
}

void SaveFile::Delete() const {
    // A file that is already gone is no error.
    std::filesystem::remove(CheckedPath());
}

void SaveFile::Write(std::string_view secret, std::string_view content) const {
    const auto [key, iv] = Derive(secret);
    Files::WriteAtomically(CheckedPath(), Crypto::AesEncrypt(key, iv, content));
}

std::string SaveFile::Read(std::string_view secret) const {
    const auto [key, iv] = Derive(secret);
    return Crypto::AesDecrypt(key, iv, Files::Read(CheckedPath()));
}

std::string SaveFile::CheckedPath() const {
    if (!Files::IsPlainName(_name)) throw Error(ErrorKind::Argument, "Not a file name: " + _name);
    return FullPath();
}

} // namespace Vexlo::Core
