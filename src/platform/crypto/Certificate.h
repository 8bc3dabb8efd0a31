#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Crypto {

/// An X.509 certificate.
class Certificate {
public:
    /// Reads DER or PEM; throws `CryptoError` for anything else.
    explicit Certificate(std::string_view encoded);

    const std::string& Der() const { return _der; }
    std::string Pem() const;
    /// Distinguished names, in the form "CN=name,O=organisation".
    const std::string& Subject() const { return _subject; }
    const std::string& Issuer() const { return _issuer; }
    /// The subject public key structure, DER.
    const std::string& PublicKey() const { return _publicKey; }
    /// The SHA-256 of the certificate, in hexadecimal.
    std::string Fingerprint() const;

private:
    std::string _der;
    std::string _subject;
    std::string _issuer;
    std::string _publicKey;
};

/// A certificate with its private key.
struct Identity {
    Certificate certificate;
    std::string keyPem;

    /// A new self-signed certificate authority.
    static Identity CreateAuthority(const std::string& commonName);
    /// A new identity signed by this authority: a server for the given host names and IP addresses, else a client.
    Identity Issue(const std::string& commonName, const std::vector<std::string>& hosts = {}) const;

    std::string ToPkcs12(const std::string& password) const;
    /// Throws `CryptoError` for a wrong password or damaged data.
    static Identity FromPkcs12(std::string_view data, const std::string& password);
};

} // namespace Crypto
