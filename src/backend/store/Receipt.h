#pragma once
#include "base/DateTime.h"
#include "base/JsonMapping.h"
#include "core/UniqueId.h"

#include <filesystem>

namespace Backend {

/// What the payment service vouches for: that this buyer paid for this product, under this order id, at this time.
struct Receipt {
    DESCRIBED(Receipt)
    std::string product, orderId;
    UniqueId buyer;
    DateTime time;

    /// An order id is this long at most, and a receipt's text a few hundred characters.
    static constexpr size_t MaxOrderIdLength = 32, MaxTextLength = 512;

    /// The text that the buyer carries: the record's JSON and its signature, each in Base64, joined by a dot.
    std::string Sign(std::string_view privateKeyPem) const;
    /// Nothing unless the text is a receipt signed by the key whose public half is given.
    static std::optional<Receipt> Read(std::string_view text, std::string_view publicKeyDer);

    /// The public half of the payment service's key, which it writes beside its private key in `privateFolder`.
    static std::filesystem::path PublicKeyFile(const std::filesystem::path& privateFolder);
};

} // namespace Backend
