/*
 * Builds the certificate store of a back end: an authority that is kept for good, three server
 * identities signed by it, and a client identity. Private files are made or reused through
 * LoadOrMake, and the certificates are then copied to the public folder under the names in
 * BackendFolder. A file of terms records what the servers' identities were issued for, and a
 * difference from it makes them anew.
 */
#include "platform/backend/BackendCertificates.h"

#include "base/Files.h"
#include "base/Text.h"
#include "platform/backend/BackendFolder.h"

namespace Platform {
namespace {

using Crypto::Identity;
using std::filesystem::path;

IdentityFiles FilesOf(const path& folder, const std::string& name) {
    return {folder / (name + ".crt"), folder / (name + ".key")};
}

/// The stored identity, unless there is none or `renew` is set.
template <class Make>
Identity LoadOrMake(const IdentityFiles& files, bool renew, Make make) {
    // Both files must be there; if one is lost, the pair is made again, since a key and a
    // certificate from different runs would not match.
    if (!renew && exists(files.certificate) && exists(files.key)) {
        return {Crypto::Certificate(Files::Read(files.certificate)), Files::Read(files.key)};
    }
    Identity identity = make();
    // The key goes first, so on a first run a certificate on disk implies that its key was written
    // too.
    Files::WriteAtomically(files.key, identity.keyPem, Files::Access::OwnerOnly);
    Files::WriteAtomically(files.certificate, identity.certificate.Pem());
    return identity;
}

} // namespace

BackendCertificates BackendCertificates::Ensure(const path& dataFolder, std::vector<std::string> hosts,
                                                const std::string& clientCertificatePassword) {
    const path privateFolder = dataFolder / "private";
    const path publicFolder = dataFolder / "public";
    create_directories(privateFolder);
    permissions(privateFolder, std::filesystem::perms::owner_all);
    const BackendCertificates files{publicFolder / BackendFolder::AuthorityFile, FilesOf(privateFolder, "game"),
                                    FilesOf(privateFolder, "web"), FilesOf(privateFolder, "chat")};

    const Identity authority = LoadOrMake(FilesOf(privateFolder, "authority"), false,
                                          [] { return Identity::CreateAuthority("Gravik Brawl local authority"); });
    hosts.insert(hosts.end(), {"localhost", "127.0.0.1", "::1"});
    const path termsFile = privateFolder / "issued-for";
    const std::string terms = authority.certificate.Fingerprint() + " " + Text::Join(hosts, " ");
    // A missing terms file compares unequal to the text, so a first run renews as well.
    const bool renew = Files::TryRead(termsFile) != terms;
    const auto server = [&](const IdentityFiles& identity, const char* name) {
        return LoadOrMake(identity, renew, [&] { return authority.Issue(name, hosts); }).certificate.Der();
    };
    const auto publish = [&](const char* name, const std::string& bytes) {
        Files::WriteAtomically(publicFolder / name, bytes);
    };

    // Called for the files it writes; the game server's certificate is not published on its own.
    server(files.game, "Gravik Brawl game server");
    publish(BackendFolder::PinnedFiles.front(), server(files.web, "Gravik Brawl web server"));
    publish(BackendFolder::PinnedFiles.back(), authority.certificate.Der());
    const std::string chat = server(files.chat, "Gravik Brawl chat broker");
    for (const char* name : BackendFolder::ChatFiles) {
        // This compares pointers, not texts, which works because both come from the same array.
        publish(name, name == BackendFolder::ChatFiles.back() ? authority.certificate.Der() : chat);
    }
    // The client identity has no private copy to reuse, so each call issues a new one with a new
    // key.
    publish(BackendFolder::ClientIdentityFile,
            authority.Issue("Gravik Brawl client").ToPkcs12(clientCertificatePassword));
    publish(BackendFolder::AuthorityFile, authority.certificate.Pem());
    // Written last: if a step before it fails during a renewal, the old terms remain and the next
    // call renews again.
    Files::WriteAtomically(termsFile, terms);
    return files;
}

} // namespace Platform
