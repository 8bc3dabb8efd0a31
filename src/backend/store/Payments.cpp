// The payment service that the device's store stands in for. No money moves: the player's confirmation in the store's
// own dialog is the payment, and what the service gives back is a receipt signed with a key of its own, which nothing
// else in the back end reads. Delivery believes only such receipts.

#include "backend/server/Server.h"
#include "backend/store/Receipt.h"
#include "base/Files.h"
#include "data/GameCatalog.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Signature.h"
#include "server/api/Routes.h"

namespace Backend {
namespace {

/// Read aloud without doubt: no 0, O, 1 or I.
constexpr std::string_view OrderIdDigits = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
/// Of five bits each: 80 bits in all, so that no two orders of any players share an id.
constexpr int OrderIdDigitCount = 16;

std::string NewOrderId() {
    std::string id = "GB-";
    for (const char byte : Crypto::RandomBytes(OrderIdDigitCount))
        id += OrderIdDigits[static_cast<unsigned char>(byte) % OrderIdDigits.size()];
    return id;
}

/// Made at first start, for the owner only; its public half is written again at every start, for delivery to read.
std::string SigningKey(const std::filesystem::path& privateFolder) {
    const std::filesystem::path file = privateFolder / "payments" / "receipts.key";
    std::optional<std::string> key = Files::TryRead(file);
    if (!key) {
        key = Crypto::NewSigningKey();
        Files::WriteAtomically(file, *key, Files::Access::OwnerOnly);
    }
    Files::WriteAtomically(Receipt::PublicKeyFile(privateFolder), Crypto::PublicKeyOf(*key), Files::Access::OwnerOnly);
    return *key;
}

class Payments final : public Service {
public:
    explicit Payments(Server& server) : _key(SigningKey(server.PrivateFolder())) {
        server.Serve(MetagameRoutes::PayRoute, Server::Access::LoggedIn, this, &Payments::Pay);
    }

private:
    Json Pay(Request& request) {
        const auto sku = request.Argument<std::string>("sku");
        Demand(static_cast<bool>(GameCatalog::Get().FindProduct(sku)), "No product is sold under that id",
               Refusal::NotFound);
        const Receipt receipt{sku, NewOrderId(), request.Caller().Id(), Clock::UtcNow()};
        return Json::Object({{"orderId", receipt.orderId}, {"receipt", receipt.Sign(_key)}});
    }

    const std::string _key;
};

BACKEND_SERVICE(Payments);

} // namespace
} // namespace Backend
