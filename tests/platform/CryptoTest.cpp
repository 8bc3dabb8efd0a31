/*
 * Checks hashing, Base64, signatures and identities on their own, then the certificate files and
 * address lookup of a back end's folder. The first four tests work in memory, on fixed answers or
 * on keys made on the spot. The last two write below the test's own folder and call the code again
 * after a change, to see what it keeps and what it renews.
 */
#include "base/Files.h"
#include "base/Text.h"
#include "platform/backend/BackendCertificates.h"
#include "platform/backend/BackendFolder.h"
#include "platform/crypto/Cipher.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Signature.h"
#include "support/EngineTest.h"

using namespace Crypto;
using namespace Platform;

TEST(Crypto, MatchesPublishedVectors) {
    EXPECT_EQ(Text::ToHex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Text::ToHex(Sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Text::ToHex(HmacSha1("Jefe", "what do ya want for nothing?")),
              "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    // Two rounds and twenty bytes, hence forty hex digits. A derivation that stopped after one
    // round would give other bytes, so the round count is covered too.
    EXPECT_EQ(Text::ToHex(DeriveBytes("password", "salt", 2, 20)), "ea600e44311f192490414fa62d3027f05da0c066");
}

TEST(Crypto, Base64KeepsEveryLengthAndRefusesOtherText) {
    // Lengths zero to three cover each remainder by three: one byte left over ends in two padding
    // signs, two bytes in one, and a full group in none.
    const std::pair<std::string, std::string> cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}};
    for (const auto& [data, text] : cases) {
        EXPECT_EQ(ToBase64(data), text);
        EXPECT_EQ(FromBase64(text), data);
    }
    // In order: a length that is no multiple of four, a character outside the alphabet, padding in
    // the middle, and padding with no data before it.
    for (const char* text : {"Zg=", "Z!==", "Zg==Zg==", "===="}) EXPECT_THROW(FromBase64(text), Error) << text;
}

TEST(Crypto, ASignatureChecksOnlyForItsDataAndItsKey) {
    const std::string key = NewSigningKey(), other = NewSigningKey();
    const std::string signature = Sign(key, "gems.bag for ana");
    EXPECT_TRUE(Verify(PublicKeyOf(key), "gems.bag for ana", signature));
    EXPECT_FALSE(Verify(PublicKeyOf(key), "gems.bag for bea", signature));
    EXPECT_FALSE(Verify(PublicKeyOf(other), "gems.bag for ana", signature));
    // A malformed public key counts as a failed check and gives false, while signing with a
    // malformed private key throws, as there is no signature to return.
    EXPECT_FALSE(Verify("not a key", "gems.bag for ana", signature));
    EXPECT_THROW(Sign("not a key", "data"), CryptoError);
}

TEST(Crypto, AnIdentitySurvivesItsArchiveOnlyWithThePassword) {
    // The authority is a temporary that is gone after this statement, so the issued identity must
    // hold its own key and certificate.
    const Identity client = Identity::CreateAuthority("Root").Issue("Client");
    const std::string archive = client.ToPkcs12("secret");

    const Identity read = Identity::FromPkcs12(archive, "secret");
    EXPECT_EQ(read.keyPem, client.keyPem);
    EXPECT_EQ(read.certificate.Subject(), "CN=Client");
    EXPECT_EQ(read.certificate.Issuer(), "CN=Root");
    EXPECT_THROW(Identity::FromPkcs12(archive, "guess"), CryptoError);
    EXPECT_THROW(Certificate("not a certificate"), CryptoError);
}

TEST(BackendCertificates, KeepsTheAuthorityAndRenewsServersForNewHosts) {
    const auto folder = TestFolder() / "backend";
    const BackendCertificates files = BackendCertificates::Ensure(folder, {}, "secret");
    const std::string authority = Files::Read(files.authority);
    const std::string game = Files::Read(files.game.certificate);

    // The same hosts again must leave the game certificate byte for byte as it was.
    BackendCertificates::Ensure(folder, {}, "secret");
    EXPECT_EQ(Files::Read(files.game.certificate), game);

    // A host that the certificate lacks forces a new one. The authority must stay the same, or
    // clients that already trust it would refuse the renewed server.
    BackendCertificates::Ensure(folder, {"192.0.2.7"}, "secret");
    EXPECT_EQ(Files::Read(files.authority), authority);
    // An outside check of the chain and of the address in the certificate. It needs the openssl
    // command and a POSIX shell, and exit status 0 means that both hold.
    const std::string verify =
        fmt::format("openssl verify -x509_strict -CAfile '{}' -verify_ip 192.0.2.7 '{}' >/dev/null",
                    files.authority.string(), files.game.certificate.string());
    EXPECT_EQ(std::system(verify.c_str()), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "public")) {
        EXPECT_FALSE(entry.is_regular_file() && Text::Contains(Files::Read(entry), "PRIVATE KEY")) << entry;
    }
}

TEST(BackendFolder, FollowsABackEndThatMoves) {
    const auto file = TestFolder() / "backend/public" / BackendFolder::AddressFile;
    Files::WriteAtomically(file, R"({"web": "https://127.0.0.1:1"})");
    BackendFolder::Join(TestFolder() / "backend");
    EXPECT_EQ(BackendFolder::Resolve("{web}/bundles/"), "https://127.0.0.1:1/bundles/");

    // The file changes after the join, and the next lookup must give port 2, so an address
    // remembered from the join would fail here.
    Files::WriteAtomically(file, R"({"web": "https://127.0.0.1:2"})");
    EXPECT_EQ(BackendFolder::Resolve("{web}"), "https://127.0.0.1:2");
    // Text without a placeholder comes back unchanged.
    EXPECT_EQ(BackendFolder::Resolve("host:7"), "host:7");
}
