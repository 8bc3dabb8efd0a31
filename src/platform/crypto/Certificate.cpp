/*
 * Makes, reads and converts X.509 certificates and their keys through OpenSSL. CreateAuthority and
 * Issue follow the same path: a new key, an unsigned certificate from NewCertificate, extensions
 * and signature from Sign, then MakeIdentity to turn the OpenSSL objects into plain strings.
 * Certificate keeps the DER form and texts derived from it, so no OpenSSL handle outlives a call,
 * and later operations parse the strings again.
 */
#include "platform/crypto/Certificate.h"

#include "base/Text.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/OpenSsl.h"

#include <arpa/inet.h>
#include <fmt/core.h>
#include <openssl/pkcs12.h>
#include <openssl/x509v3.h>

namespace Crypto {
using namespace OpenSsl;
namespace {

constexpr const char* Making = "make a certificate";
// Counted from now, not from the backdated start, so a certificate spans 7302 days in all.
constexpr int ValidDays = 20 * 365;
/// Certificates are backdated, so that a peer whose clock runs behind accepts a new one.
constexpr int BackdatedDays = 2;
constexpr size_t SerialSize = 16;

std::string NameText(const X509_NAME* name) {
    // The call returns the printed length or -1, so an empty name, with length 0, still counts as
    // success.
    return Written([&](BIO* out) { return X509_NAME_print_ex(out, name, 0, XN_FLAG_RFC2253) >= 0; });
}

Identity MakeIdentity(X509* certificate, EVP_PKEY* key) {
    // The null cipher leaves the PEM unencrypted; protecting it is up to whoever stores it.
    const auto writeKey = [&](BIO* out) { return PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, {}, {}); };
    return {Certificate(ToDer(certificate)), Written(writeKey)};
}

Owned<EVP_PKEY> NewKey() {
    return Own(EVP_EC_gen("P-256"), EVP_PKEY_free, "make a key");
}

// Fills in everything but the issuer, the extensions and the signature, which Sign adds. The
// public key must be set here, because Sign derives the subject key identifier from it.
Owned<X509> NewCertificate(const std::string& commonName, EVP_PKEY* key) {
    auto certificate = Own(X509_new(), X509_free, Making);
    X509* raw = certificate.get();
    // A random 128-bit number makes serials differ without a counter that would have to be stored.
    const auto serial = Own(BN_bin2bn(In(RandomBytes(SerialSize)), SerialSize, nullptr), BN_free, Making);
    Check(X509_set_version(raw, X509_VERSION_3), Making);
    Check(BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(raw)), Making);
    Check(X509_time_adj_ex(X509_getm_notBefore(raw), -BackdatedDays, 0, nullptr), Making);
    Check(X509_time_adj_ex(X509_getm_notAfter(raw), ValidDays, 0, nullptr), Making);
    Check(X509_NAME_add_entry_by_txt(X509_get_subject_name(raw), "CN", MBSTRING_UTF8, In(commonName),
                                     static_cast<int>(commonName.size()), -1, 0),
          Making);
    Check(X509_set_pubkey(raw, key), Making);
    return certificate;
}

using Extensions = std::vector<std::pair<int, std::string>>;

// Completes and signs a certificate. For an authority, `certificate` and `issuer` are the same
// object, and `issuerKey` is its own key.
void Sign(X509* certificate, X509* issuer, EVP_PKEY* issuerKey, Extensions extensions) {
    Check(X509_set_issuer_name(certificate, X509_get_subject_name(issuer)), Making);
    // The order matters for a self-signed certificate: "keyid" looks up the issuer's subject key
    // identifier, which here is the extension added just before it.
    extensions.emplace_back(NID_subject_key_identifier, "hash");
    extensions.emplace_back(NID_authority_key_identifier, "keyid");
    X509V3_CTX context{};
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    for (const auto& [id, value] : extensions) {
        const auto extension =
            Own(X509V3_EXT_conf_nid(nullptr, &context, id, value.c_str()), X509_EXTENSION_free, Making);
        Check(X509_add_ext(certificate, extension.get(), -1), Making);
    }
    // The signature covers all the other fields, so nothing may be changed after this step.
    Check(X509_sign(certificate, issuerKey, EVP_sha256()), Making);
}

std::string AlternativeNames(const std::vector<std::string>& hosts) {
    std::string names;
    for (const std::string& host : hosts) {
        // Large enough for either family; the parsed value is dropped, as just the success of
        // parsing counts.
        in6_addr parsed{};
        const bool isIp = inet_pton(AF_INET, host.c_str(), &parsed) || inet_pton(AF_INET6, host.c_str(), &parsed);
        names += fmt::format("{}{}:{}", names.empty() ? "" : ",", isIp ? "IP" : "DNS", host);
    }
    return names;
}

} // namespace

Certificate::Certificate(std::string_view encoded) {
    const auto certificate = ReadCertificate(encoded);
    // PEM input is stored as DER too, so a certificate has the same fingerprint whichever form it
    // was read from.
    _der = ToDer(certificate.get());
    _subject = NameText(X509_get_subject_name(certificate.get()));
    _issuer = NameText(X509_get_issuer_name(certificate.get()));
    _publicKey = Written([&](BIO* out) { return i2d_X509_PUBKEY_bio(out, X509_get_X509_PUBKEY(certificate.get())); });
}

std::string Certificate::Pem() const {
    return Written([&](BIO* out) { return PEM_write_bio_X509(out, ReadCertificate(_der).get()); });
}

std::string Certificate::Fingerprint() const {
    return Text::ToHex(Sha256(_der));
}

Identity Identity::CreateAuthority(const std::string& commonName) {
    const auto key = NewKey();
    const auto authority = NewCertificate(commonName, key.get());
    Sign(authority.get(), authority.get(), key.get(),
         {{NID_basic_constraints, "critical,CA:TRUE"}, {NID_key_usage, "critical,keyCertSign"}});
    return MakeIdentity(authority.get(), key.get());
}

// An empty host list selects a client certificate without alternative names; any host makes it a
// server certificate. `keyPem` must belong to `certificate`, since it signs the new leaf, which
// gets a key of its own.
Identity Identity::Issue(const std::string& commonName, const std::vector<std::string>& hosts) const {
    Extensions extensions = {{NID_basic_constraints, "critical,CA:FALSE"},
                             {NID_key_usage, "critical,digitalSignature"},
                             {NID_ext_key_usage, hosts.empty() ? "clientAuth" : "serverAuth"}};
    if (!hosts.empty()) extensions.emplace_back(NID_subject_alt_name, AlternativeNames(hosts));

    const auto key = NewKey();
    const auto leaf = NewCertificate(commonName, key.get());
    // The parsed authority and key are temporaries that live until the end of this statement, long
    // enough for Sign.
    Sign(leaf.get(), ReadCertificate(certificate.Der()).get(), ReadPrivateKey(keyPem).get(), std::move(extensions));
    return MakeIdentity(leaf.get(), key.get());
}

std::string Identity::ToPkcs12(const std::string& password) const {
    // The null pointers leave out a friendly name and further certificates, so the authority is
    // not in the archive. The zeros choose OpenSSL's default algorithms and iteration counts.
    const auto archive = Own(PKCS12_create(password.c_str(), nullptr, ReadPrivateKey(keyPem).get(),
                                           ReadCertificate(certificate.Der()).get(), nullptr, 0, 0, 0, 0, 0),
                             PKCS12_free, "write the PKCS #12 archive");
    return Written([&](BIO* out) { return i2d_PKCS12_bio(out, archive.get()); });
}

Identity Identity::FromPkcs12(std::string_view data, const std::string& password) {
    constexpr const char* Action = "read the PKCS #12 archive";
    const auto archive = Own(d2i_PKCS12_bio(Reader(data).get(), nullptr), PKCS12_free, Action);
    EVP_PKEY* rawKey = nullptr;
    X509* rawCertificate = nullptr;
    Check(PKCS12_parse(archive.get(), password.c_str(), &rawKey, &rawCertificate, nullptr), Action);
    // PKCS12_parse hands both objects to the caller. They are wrapped before either is checked, so
    // that one is freed even if the archive lacks the other.
    const Owned<EVP_PKEY> key(rawKey, EVP_PKEY_free);
    const Owned<X509> certificate(rawCertificate, X509_free);
    return MakeIdentity(Check(certificate.get(), Action), Check(key.get(), Action));
}

} // namespace Crypto
