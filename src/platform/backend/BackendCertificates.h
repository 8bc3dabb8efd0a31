#pragma once
#include "platform/crypto/Certificate.h"

#include <filesystem>

namespace Platform {

/// A PEM certificate and its key, as server libraries want them.
struct IdentityFiles {
    std::filesystem::path certificate;
    std::filesystem::path key;
};

/// The identities of one back end, all signed by an authority of its own.
struct BackendCertificates {
    std::filesystem::path authority;
    IdentityFiles game;
    IdentityFiles web;
    IdentityFiles chat;

    /// Keeps the keys in `dataFolder`/private, for the owner only, and writes every certificate that a client needs
    /// to `dataFolder`/public. The authority is made once; the servers' identities again whenever `hosts` changes.
    /// Loopback is always among the hosts.
    static BackendCertificates Ensure(const std::filesystem::path& dataFolder, std::vector<std::string> hosts,
                                      const std::string& clientCertificatePassword);
};

} // namespace Platform
