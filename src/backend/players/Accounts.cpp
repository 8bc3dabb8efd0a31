/*
 * Logs players in by token, creates the ones who arrive without a token, and serves renames,
 * tutorial steps and public profiles. A login goes from the token's hash to a row of the `tokens`
 * table, from there to the player, and then to a record that other code may add to through the
 * server's `DescribingPlayer` event. Renames and tutorial steps need only the caller's profile, so
 * they are free functions; the rest use the server reference that the service keeps.
 */
#include "backend/players/Accounts.h"

#include "backend/players/Purchases.h"
#include "backend/server/Operator.h"
#include "base/Text.h"
#include "core/TutorialSteps.h"
#include "core/utils/Names.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/items/BaseItem.h"
#include "platform/crypto/Digest.h"
#include "server/api/Routes.h"
#include "server/api/UserProfileResponse.h"
#include "store/NameChanger.h"

namespace Backend {
namespace {

using HandlerResponses::UserProfileResponse;
using Access = Server::Access;

constexpr int MaxNameLength = 16;
constexpr int MaxRegionLength = 8;

// Both storing and looking up a token go through this one form, so a change to the text or the
// digest would leave the rows already stored unmatched.
std::string HashOf(UniqueId token) {
    return Text::ToHex(Crypto::Sha256(token.ToString()));
}

// The items are looked up in the inventory, so the rewards must have been applied before this
// runs. The reward has to list at least one character, two weapons and two consumables, since `at`
// throws on a shorter list.
void EquipFirstLoadout(User::PrivateProfile& profile, const Reward& items) {
    using enum User::LoadoutSlots;
    const auto loadout = profile.GetLoadouts().emplace_back(User::Loadout::CreateEmpty());
    const std::pair<User::LoadoutSlots, UniqueId> places[] = {{Character, items.characters.at(0).itemId},
                                                              {PrimaryWeapon, items.weapons.at(0).itemId},
                                                              {SecondaryWeapon, items.weapons.at(1).itemId},
                                                              {PowerUp1, items.consumables.at(0).itemId},
                                                              {PowerUp2, items.consumables.at(1).itemId}};
    for (const auto& [slot, id] : places) {
        const auto item = profile.Inventory().GetItem(id);
        item->SetEquipped(true);
        loadout->SetItemOnSlot(item, slot);
    }
}

/// Beyond the free changes the client has bought one, which no request of its own reports.
Json UpdateName(Request& request) {
    // The length is counted in UTF-16 units, not characters: a character that needs a surrogate
    // pair counts twice, so eight of those already reach the limit of 16.
    const auto name = request.Argument<std::string>("name");
    const bool printable = std::ranges::none_of(Text::Decode(name), Text::IsControlOrFormat);
    Demand(Utils::IsValidNickName(name) && Text::Utf16Length(name) <= MaxNameLength && printable,
           "That is not a valid name");

    User::PrivateProfile& profile = request.Caller().Profile();
    // Sending the current name again ends here, before anything is charged or counted.
    if (name == profile.Nickname()) return Request::Done();
    // With a limit of 1, a count of 0 passes free and a count of 1 pays. The purchase comes before
    // the name is set because it throws when refused, which leaves the old name and the count as
    // they were.
    if (profile.NameChangesUsed() >= GameCatalog::Rules().global.maxNameChanges) Purchase(profile, NameChanger());
    profile.SetNickname(name);
    profile.ConsumeNameChange();
    return Request::Done();
}

Json FinishTutorialStep(Request& request) {
    const auto step = request.Argument<UniqueId>("step");
    Demand(Constants::TutorialSteps::StepName(step).has_value(), "There is no such step");
    request.Caller().Profile().Tutorial().FinishTutorialStep(step);
    return Request::Done();
}

} // namespace

BACKEND_SERVICE(Accounts);

Accounts::Accounts(Server& server) : _server(server) {
    server.Data().Define("CREATE TABLE IF NOT EXISTS tokens (hash TEXT PRIMARY KEY, player TEXT NOT NULL)");
    // Open to anyone, because a caller has no login until this request has given them one.
    server.Serve(MetagameRoutes::AuthenticateUserRoute, Access::Anyone, this, &Accounts::Authenticate);
    server.Serve(MetagameRoutes::UpdateNameRoute, Access::LoggedIn, UpdateName);
    server.Serve(MetagameRoutes::FinishTutorialStepRoute, Access::LoggedIn, FinishTutorialStep);
    server.Serve(MetagameRoutes::GetPublicProfileRoute, Access::LoggedIn, [this](Request& request) {
        // An error here would cancel the requests queued behind it; a bot's profile is asked for too.
        Player* player = request.FindPlayer(request.Argument<UniqueId>("publicId"));
        return Json::Object({{"response", player ? ToJson(PublicRecord(request, *player)) : Json()}});
    });
}

// The table is keyed by hash and not by player, so one player may hold several tokens at once. The
// caller has to hand on the returned value, as it cannot be read back from the table.
UniqueId Accounts::IssueToken(Request& request, const Player& player) {
    const UniqueId token = UniqueId::Generate();
    request.Data().Run("INSERT INTO tokens VALUES (?, ?)", HashOf(token), player.Id());
    return token;
}

// Builds a bare record, lets the `Player` constructor turn it into a profile, and then grants the
// start reward through the profile's own rules. The rewards come first because marking items as
// seen and equipping them both work on what was granted.
Player& Accounts::CreatePlayer(Request& request) {
    const ServerRules::NewPlayer& start = _server.Rules().newPlayer;
    UserProfileResponse record{.player = std::make_shared<UserProfileResponse::Profile>()};
    record.player->publicId = UniqueId::Generate();
    record.player->level = start.level;
    // The lock ends at the moment of creation, so neither chest starts with a wait.
    record.chestSlots.dailyChest = record.chestSlots.freeChest =
        UserProfileResponse::ChestResponse{.lockedUntil = Clock::UtcNow()};

    Player player(record);
    player.Profile().ApplyRewards(start.reward.Rewards());
    // What a player starts with is theirs from the first screen: nothing of it is shown as just found.
    const auto seen = [&](const auto& entries) {
        for (const auto& entry : entries) player.Profile().SetItemAsSeen(entry.itemId);
    };
    seen(start.reward.characters);
    seen(start.reward.weapons);
    seen(start.reward.consumables);
    EquipFirstLoadout(player.Profile(), start.reward);
    return request.AddPlayer(std::move(player));
}

// An empty token asks for a new player and any other must be known. The same answer serves both
// cases, and it carries the token so that a new client learns the one it was given.
Json Accounts::Authenticate(Request& request) {
    _server.Get<Operator>().DemandOpen();
    auto token = request.Argument<UniqueId>("AccessToken");
    const Json known = request.Data().Scalar("SELECT player FROM tokens WHERE hash = ?", HashOf(token));
    Demand(token.IsEmpty() || !known.IsNull(), "The token is unknown", MetagameCodes::UserNotFound);

    Player& player = token.IsEmpty() ? CreatePlayer(request) : request.GetPlayer(FromJson<UniqueId>(known));
    // This must follow the choice of player above, which still depends on the token being empty.
    if (token.IsEmpty()) token = IssueToken(request, player);
    player.region = Text::Utf16Prefix(FromJson<std::string>(request.Body()["locale"]), MaxRegionLength);

    UserProfileResponse record = player.ToRecord();
    record.player->accessToken = token;
    // The last argument is true for players' own record and false in `PublicRecord`, so that
    // listeners can tell the two apart.
    _server.DescribingPlayer.Raise(request, player, record, true);
    // The login waits for the commit, so a peer is not tied to a new player whose row failed to be
    // stored. The id is captured rather than the player reference, which need not last that long.
    request.AfterCommit([this, &peer = request.GetPeer(), id = player.Id()] { _server.LogIn(peer, id); });
    return Json::Object({{"response", ToJson(record)}});
}

// Takes over just the `player` part, so the weapon, character, consumable and chest lists stay at
// their defaults. `ToRecord` makes a new profile object on each call, so blanking fields here does
// not touch the player's real balance.
UserProfileResponse Accounts::PublicRecord(Request& request, Player& player) {
    UserProfileResponse record{.player = player.ToRecord().player};
    record.player->paying = false;
    record.player->softCurrency = record.player->hardCurrency = 0;
    record.player->metadata = {};
    _server.DescribingPlayer.Raise(request, player, record, false);
    return record;
}

} // namespace Backend
