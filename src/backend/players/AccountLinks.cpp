// Links between game accounts and the accounts of outside sign-in services, by which a player finds a game account
// again on another device.

#include "backend/players/Accounts.h"
#include "base/Text.h"
#include "platform/crypto/Digest.h"
#include "server/api/Responses.h"
#include "server/api/Routes.h"

namespace Backend {
namespace {

// Covers a field that is absent, not text or empty, and an id that is too long.
constexpr const char* MissingFields = "ZRV-449";
// The sign-in is known, but its token does not match the one it was first linked with.
constexpr const char* InvalidToken = "ZRV-444";
constexpr const char* NoAccount = "ZRV-445";
// The caller already holds a different sign-in of the same service.
constexpr const char* GameAccountLinked = "ZRV-446";
// The sign-in belongs to a game account other than the caller's.
constexpr const char* ServiceAccountLinked = "ZRV-447";
// Counted in UTF-16 units, so a character outside the basic plane counts as two.
constexpr int MaxProviderLength = 256;

// The token is hashed as soon as it is read, and only the hash is stored or compared.
struct Provider {
    std::string id, tokenHash;
};

Provider ReadProvider(Request& request) {
    const Json& body = request.Body();
    const bool present = body["providerId"].IsText() && body["providerToken"].IsText();
    Demand(present, "The provider's id and token are needed", MissingFields);
    Provider provider{body["providerId"].AsText(), Text::ToHex(Crypto::Sha256(body["providerToken"].AsText()))};
    // Emptiness is tested on the token itself, because the hash of an empty text is not empty.
    Demand(!provider.id.empty() && !body["providerToken"].AsText().empty() &&
               Text::Utf16Length(provider.id) <= MaxProviderLength,
           "The provider's id and token are needed", MissingFields);
    return provider;
}

/// The service's own sign-in proves who the player is there; the first link remembers that proof.
std::optional<UniqueId> LinkedPlayer(Request& request, const char* service, const Provider& provider) {
    const auto rows = request.Data().Run("SELECT player, tokenHash FROM links WHERE service = ? AND provider = ?",
                                         std::string(service), provider.id);
    // No link is an ordinary answer, which Query refuses and Link builds on. A wrong token is
    // refused outright instead, so Link cannot mistake a taken sign-in for a vacant one.
    if (rows.empty()) return std::nullopt;
    Demand(rows[0][1].AsText() == provider.tokenHash, "The sign-in could not be confirmed", InvalidToken);
    return FromJson<UniqueId>(rows[0][0]);
}

// Serves a query and a link route for each service. Both read the provider and look up its owner
// in the same way, then part: Query needs an owner, Link needs there to be none or the caller.
class AccountLinks final : public Service {
public:
    explicit AccountLinks(Server& server) {
        // The primary key gives a sign-in one game account, and the index gives a game account one
        // sign-in per service. An account may still have a link with each of the three services.
        server.Data().Define("CREATE TABLE IF NOT EXISTS links (service TEXT NOT NULL, provider TEXT NOT NULL,"
                             " player TEXT NOT NULL, tokenHash TEXT NOT NULL, PRIMARY KEY (service, provider));"
                             "CREATE UNIQUE INDEX IF NOT EXISTS links_by_player ON links (service, player)");
        // The first text is stored in the service column, so changing it would cut existing links
        // off from their routes.
        const std::tuple<const char*, const char*, const char*> services[] = {
            {"social", MetagameRoutes::GetPlayerWithFacebookIDRoute, MetagameRoutes::LinkFacebookAccountRoute},
            {"games", MetagameRoutes::GetPlayerWithGooglePlayIDRoute, MetagameRoutes::LinkGooglePlayAccountRoute},
            {"centre", MetagameRoutes::GetPlayerWithGameCenterIDRoute, MetagameRoutes::LinkGameCenterAccountRoute},
        };
        for (const auto& [service, query, link] : services) {
            // The lambdas outlive this array, but they copy the pointer, which leads to a string
            // literal and stays valid.
            server.Serve(query, Server::Access::LoggedIn,
                         [service](Request& request) { return Query(request, service); });
            server.Serve(link, Server::Access::LoggedIn,
                         [service](Request& request) { return Link(request, service); });
        }
    }

private:
    /// Hands out a token of the linked game account, so that the player can switch to it.
    static Json Query(Request& request, const char* service) {
        const Provider provider = ReadProvider(request);
        const std::optional<UniqueId> player = LinkedPlayer(request, service, provider);
        Demand(player.has_value(), "No game account is linked to that sign-in", NoAccount);
        Player& linked = request.GetPlayer(*player);
        // The token is for the linked account, not for the caller's.
        const Account::AccountLinkData answer{Accounts::IssueToken(request, linked), linked.Id()};
        return Json::Object({{"response", ToJson(answer)}});
    }

    static Json Link(Request& request, const char* service) {
        const Provider provider = ReadProvider(request);
        const std::optional<UniqueId> owner = LinkedPlayer(request, service, provider);
        const UniqueId caller = request.Caller().Id();
        // Linking the same pair again succeeds without writing; the insert below would break the
        // primary key.
        if (owner == caller) return Request::Done();
        Demand(!owner, "That sign-in is linked to another game account", ServiceAccountLinked);
        // The sign-in is vacant, but the caller may hold another. If the caller is linked to "a"
        // and now sends "b", owner is empty, held is "a", and the request is refused here with its
        // own code before the unique index could fail the insert.
        const Json held = request.Data().Scalar("SELECT provider FROM links WHERE service = ? AND player = ?",
                                                std::string(service), caller);
        Demand(held.IsNull(), "This game account is linked to another sign-in", GameAccountLinked);
        request.Data().Run("INSERT INTO links VALUES (?, ?, ?, ?)", std::string(service), provider.id, caller,
                           provider.tokenHash);
        return Request::Done();
    }
};

BACKEND_SERVICE(AccountLinks);

} // namespace
} // namespace Backend
