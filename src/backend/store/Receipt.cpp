/*
 * Turns a receipt into signed text and back. Sign and Read both work on the exact bytes of the
 * JSON record, which travel inside the text, so the check does not depend on writing the JSON the
 * same way twice.
 */
#include "backend/store/Receipt.h"

#include "base/Text.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Signature.h"

namespace Backend {

DESCRIBE(Receipt, FIELDS(product, orderId, buyer, time))

std::string Receipt::Sign(std::string_view privateKeyPem) const {
    const std::string record = ToJson(*this).ToString();
    return Crypto::ToBase64(record) + "." + Crypto::ToBase64(Crypto::Sign(privateKeyPem, record));
}

std::optional<Receipt> Receipt::Read(std::string_view text, std::string_view publicKeyDer) {
    const size_t dot = text.find('.');
    // The length is bounded before anything is decoded.
    if (text.size() > MaxTextLength || dot == std::string_view::npos) return std::nullopt;
    try {
        const std::string record = Crypto::FromBase64(text.substr(0, dot));
        // The signature is checked before the record is parsed.
        if (!Crypto::Verify(publicKeyDer, record, Crypto::FromBase64(text.substr(dot + 1)))) return std::nullopt;
        return FromJson<Receipt>(Json::Parse(record));
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::filesystem::path Receipt::PublicKeyFile(const std::filesystem::path& privateFolder) {
    return privateFolder / "payments" / "receipts.pub";
}

} // namespace Backend
