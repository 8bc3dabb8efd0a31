/*
 * Checks encrypted files on disk and the token that the keychain functions keep. Two tests drive a
 * SaveFile directly in the test folder, one against an outside program and one with names that
 * point elsewhere. The other two go through the keychain functions, whose answer depends on the
 * back end joined last and on what the preferences hold, so the order of joins, saves and reads
 * matters there.
 */
#include "core/storage/SaveFile.h"
#include "base/Files.h"
#include "core/storage/KeychainAccess.h"
#include "engine/assets/Preferences.h"
#include "engine/system/UserFolders.h"
#include "platform/backend/BackendCertificates.h"
#include "platform/backend/BackendFolder.h"
#include "platform/crypto/CryptoError.h"
#include "support/EngineTest.h"

using namespace KeychainAccess;
using Vexlo::Core::SaveFile;

// Write and Read could change together and still agree, so an outside program decrypts the file
// too. Cipher, key derivation, digest, iteration count and salt must all stay as the command names
// them.
TEST(SaveFile, TheOpensslCommandReadsIt) {
    const SaveFile file("cache", TestFolder());
    file.Write("secret", "Olá, arena");
    const auto plain = TestFolder() / "plain";
    const std::string command = fmt::format(
        "openssl enc -d -aes-256-cbc -pbkdf2 -md sha1 -iter 1000 -S 0000000000000000 -k secret -in '{}' -out '{}'",
        file.FullPath(), plain.string());

    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Files::Read(plain), "Olá, arena");
    EXPECT_EQ(file.Read("secret"), "Olá, arena");
    EXPECT_THROW(file.Read("other"), CryptoError);
}

TEST(SaveFile, RefusesANameThatLeavesItsFolder) {
    Files::WriteAtomically(TestFolder() / "precious", "kept");
    create_directory(TestFolder() / "inner");
    // Constructing with such a name succeeds. Exists then answers false, while the other three
    // operations throw.
    for (const char* name : {"../precious", ".", "..", ""}) {
        const SaveFile file(name, TestFolder() / "inner");
        EXPECT_FALSE(file.Exists()) << name;
        EXPECT_THROW(file.Write("secret", "text"), Error) << name;
        EXPECT_THROW(file.Read("secret"), Error) << name;
        EXPECT_THROW(file.Delete(), Error) << name;
    }
    EXPECT_EQ(Files::Read(TestFolder() / "precious"), "kept");
}

TEST(Keychain, KeepsOneProtectedTokenForEachBackEnd) {
    const auto join = [](const char* name) {
        Platform::BackendCertificates::Ensure(TestFolder() / name, {}, "password");
        Platform::BackendFolder::Join(TestFolder() / name);
    };
    join("home");
    SaveKeychainString("token-at-home");
    join("friend");
    // A back end without a token gives an empty string, not the token of the one joined before.
    EXPECT_EQ(GetKeychainString(), "");
    SaveKeychainString("token-at-a-friend");
    join("home");
    EXPECT_EQ(GetKeychainString(), "token-at-home");

    using std::filesystem::perms;
    for (const auto& file : std::filesystem::directory_iterator(Engine::UserFolders::Data() / "keychain")) {
        EXPECT_EQ(file.status().permissions(), perms::owner_read | perms::owner_write);
        EXPECT_THAT(Files::Read(file), testing::Not(testing::HasSubstr("token-at")));
    }
}

TEST(Keychain, MovesATokenOutOfThePreferences) {
    Engine::Preferences::SetText("engineplugin.keychain", "old");
    EXPECT_EQ(GetKeychainString(), "old");
    // Saving removes the old entry even when the new token is empty; otherwise the next read would
    // find "old" again.
    SaveKeychainString("");
    EXPECT_EQ(GetKeychainString(), "");
    EXPECT_FALSE(Engine::Preferences::Has("engineplugin.keychain"));
}
