/*
 * Turns calls from the game into requests to the game server, pairing a route with a JSON body
 * and, where the answer matters, a reader that makes a typed record of it. Bodies come from `Body`
 * and the small builders below; readers come from `Read`, `ReadClan`, `ReadOpening` and
 * `ReadLinkedAccount`, some of them wrapped in `Logged`. The methods hold no state of their own,
 * but many bodies carry a state hash. Purchases and upgrades take that hash from the caller, while
 * chests, quests and match searches read it from the signed-in player as the body is built.
 */
#include <utility>

#include "base/Text.h"
#include "core/services/Region.h"
#include "data/items/UpgradeStep.h"
#include "data/user/PrivateProfile.h"
#include "server/api/ClanRecords.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/api/RequestParts.h"

using namespace HandlerResponses;
using namespace RequestParts;

namespace {

using Client = MetagameHandlerClient;
// A return type written before `Client::` is outside the class scope, so these aliases spare the
// definitions below the qualified names. `Answer` yields a record, `Done` is for requests whose
// answer is not read into one.
template <class Record> using Answer = Client::Answer<Record>;
using Done = Client::Done;

// Both match searches send this fixed value, whatever `Vexlo::Region::Id()` reports at sign-in.
constexpr const char* MatchRegion = "eu";

// Meant as the `start` of a `Body`, which sets its members on top. A hash of 7 and a pack id thus
// end up side by side in one flat object, not in a nested header.
Json CreateMsgWithHeader(int stateHash) {
    return Body({{"stateHash", stateHash}});
}

/// Empty while nobody is signed in.
Json CreateMsgWithHeader() {
    // The hash is read when the body is built, so it reflects the player's state at the call and
    // not at the time of the answer. Without a player the "stateHash" key is left out altogether
    // rather than sent as null or 0.
    const auto player = PlayerServices::Current().SignedInPlayer();
    return player ? CreateMsgWithHeader(player->StateHash()) : Json::Object();
}

// Weapon, character and consumable upgrades share this body, so the route alone tells the server
// which kind is bought.
Json UpgradeBody(const UpgradeStep& upgrade, int stateHash) {
    return Body({{"upgradeId", upgrade.id}, {"itemId", upgrade.itemId}, {"partName", upgrade.PartName()}},
                CreateMsgWithHeader(stateHash));
}

// The body does not say which platform the id belongs to; the route has to.
Json ProviderBody(const std::string& socialId, const std::string& token) {
    return Body({{"providerId", socialId}, {"providerToken", token}});
}

// Flattens the profile: fields of `clan.metadata` travel at the top level next to the clan's own.
// No clan id is included, so neither creating nor updating names the clan in its body. A newly
// editable setting has to be added here to reach the server.
Json ClanBody(const Clan::ClanProfile& clan) {
    return Body({{"name", clan.name},
                 {"description", clan.metadata.description},
                 {"allowApplication", clan.allowApplication},
                 {"autoJoin", clan.autoJoin},
                 {"closed", clan.metadata.closed},
                 {"country", clan.metadata.country},
                 {"requiredElo", clan.metadata.requiredElo},
                 {"badge", clan.metadata.badge}});
}

/// An account query answers under "response".
Reader<Account::AccountLinkData> ReadLinkedAccount() {
    // Only the "response" member is converted; the rest of the answer is dropped.
    return
        [](const Json& answer) { return FromJson<std::shared_ptr<Account::AccountLinkData>>(answer.At("response")); };
}

/// `logged`: the clan, as the server now has it, goes to the log.
Reader<Clan::ClanProfile> ReadClan(bool logged = false) {
    // `logged` is captured by value because the reader outlives this call and runs when the answer
    // is there.
    return [logged](const Json& answer) {
        const Json& clan = answer.At("clan");
        if (logged) Log::Debug("{}", clan.ToString());
        return FromJson<std::shared_ptr<Clan::ClanProfile>>(clan);
    };
}

/// For the callbacks that are also told which chest was opened.
Reader<OpenChestResponse> ReadOpening(auto callback, auto chest) {
    // The callback is tested before binding, because a bound callback wrapped for `Read` is never
    // empty and would pass the `if (callback)` check there even when nothing was supplied.
    // `bind_front` puts the chest first, so the callback receives the chest and then the record.
    return callback ? Read<OpenChestResponse>(std::bind_front(std::move(callback), std::move(chest)))
                    : Read<OpenChestResponse>();
}

} // namespace

// Sign-in and public profiles both pass through here, so a change to the filtering affects the two
// alike. The filter has to run before the conversion, as the record is built from its result.
std::shared_ptr<UserProfileResponse> Client::ReadProfile(const Json& answer) {
    return FromJson<std::shared_ptr<UserProfileResponse>>(FilterRequest(answer));
}

// ---- The player ----

Answer<UserProfileResponse> Client::Authenticate(UniqueId accessToken) {
    // No state hash goes along, since this is the request that signs the player in. The answer is
    // not wrapped in `Logged`.
    return CreateRequest(AuthenticateUserRoute, Body({{"AccessToken", accessToken}, {"locale", Vexlo::Region::Id()}}),
                         Reader<UserProfileResponse>(&ReadProfile));
}

Answer<UserProfileResponse> Client::GetPublicProfile(UniqueId publicId) {
    return CreateRequest(GetPublicProfileRoute, Body({{"publicId", publicId}}),
                         Reader<UserProfileResponse>(&ReadProfile), Hook());
}

Done Client::UpdateName(const std::string& name) {
    return CreateRequest(UpdateNameRoute, Body({{"name", name}}), Hook());
}

Done Client::FinishTutorialStep(UniqueId step) {
    return CreateRequest(FinishTutorialStepRoute, Body({{"step", step}}));
}

Answer<CurrentMatch> Client::GetCurrentMatchInfo() {
    return CreateRequest(CurrentMatchRoute, Body({}), Read<CurrentMatch>());
}

// The state hash is the whole body here, so with nobody signed in an empty object is sent.
// `Logged` writes the raw answer before `Read` converts it, so an answer that fails to convert is
// still in the log.
Answer<OpenSeasonChestResponse> Client::OpenSeasonResetChest() {
    return CreateRequest(OpenSeasonResetChestRoute, CreateMsgWithHeader(), Logged(Read<OpenSeasonChestResponse>()));
}

Framework::TaskPtrOf<std::string> Client::GetMetagameHash(const std::string& fileName) {
    // `fileName` is captured by copy because the caller's string may be gone when the answer is
    // read.
    const auto read = [fileName](const Json& answer) {
        Log::Debug("file: {} hash {}", fileName, answer.ToString());
        return ReadHash(answer);
    };
    // The name is lowered for the request only: "Items.json" is asked for as "items.json", while
    // the log line keeps the caller's spelling.
    return CreateParallelRequest<std::string>(GetMetagameHashRoute, Body({{"fileName", Text::ToLower(fileName)}}),
                                              read);
}

// ---- Matches and squads ----

Answer<Response> Client::FindMatch(bool ranked, GameMode, Callback<FindMatchResponse> pushResult) {
    // The push handler is registered before the request goes out, so a room that arrives quickly
    // still finds its reader. It is registered under `FindMatchRoute` for casual searches too,
    // although those are posted to another route. The direct answer is a plain `Response`; the
    // address and ticket of the room come with the push.
    RegisterForPush(FindMatchRoute, Read<FindMatchResponse>(std::move(pushResult)), true);
    return CreateRequest(ranked ? FindMatchRoute : FindCasualMatchRoute,
                         Body({{"region", MatchRegion}}, CreateMsgWithHeader()), Read<Response>(), Hook());
}

Done Client::SubmitMatchEnd(const std::string& matchId, const std::vector<MatchReport::Player>& playerList,
                            GameMode gameMode, bool tie) {
    // The fields are removed from a JSON copy, so the caller's `playerList` keeps them. The loop
    // must take each player by reference, or it would strip a temporary and send the fields after
    // all.
    Json players = ToJson(playerList);
    for (Json& player : players.Items()) {
        // Only a match server reports these.
        player.Take("trueEloDelta");
        player.Take("hasVip");
    }
    return CreateRequest(SendMatchEnded,
                         Body({{"players", players}, {"matchId", matchId}, {"gameMode", gameMode}, {"tie", tie}}));
}

// Key spelling belongs to the route: squads use "ClanID", while `JoinClan` sends "clanId". Making
// the keys uniform would change what the server receives. `gameType` travels by its name, not its
// number.
Answer<Clan::Squad> Client::CreateSquad(UniqueId clanId, GameType gameType) {
    Log::Debug("{}", EnumName(gameType));
    return CreateRequest(CreateSquadRoute, Body({{"ClanID", clanId}, {"MatchType", gameType}}), Read<Clan::Squad>());
}

Answer<Clan::Squad> Client::JoinSquad(UniqueId squadId) {
    return CreateRequest(JoinSquadRoute, Body({{"SquadID", squadId}}), Read<Clan::Squad>());
}

Answer<Clan::Squad> Client::LeaveSquad(UniqueId squadId) {
    return CreateRequest(LeaveSquadRoute, Body({{"SquadID", squadId}}), Read<Clan::Squad>());
}

Answer<Clan::Squads> Client::GetSquads(UniqueId clanId) {
    return CreateRequest(GetClanSquadsRoute, Body({{"ClanID", clanId}}), Logged(Read<Clan::Squads>()));
}

// The empty body names neither squad nor member, so the server has to take both from who is
// asking.
Answer<Clan::Squad> Client::SetSquadMemberReady() {
    return CreateRequest(SetSquadMemberReadyRoute, Body({}), Logged(Read<Clan::Squad>()));
}

Answer<Clan::Squad> Client::ChangeSquadGameMode(UniqueId squadId, GameType gameType) {
    return CreateRequest(ChangeSquadGameModeRoute, Body({{"SquadID", squadId}, {"MatchType", gameType}}),
                         Read<Clan::Squad>());
}

// Unlike `FindMatch`, this registers no push handler, and its region key is written "Region" with
// a capital.
Answer<Response> Client::FindSquadMatch(bool ranked, UniqueId squadId) {
    return CreateRequest(ranked ? FindSquadMatchRoute : FindCasualSquadMatchRoute,
                         Body({{"SquadID", squadId}, {"Region", MatchRegion}}, CreateMsgWithHeader()), Read<Response>(),
                         Hook());
}

// ---- The store and items ----

Answer<BuyResponse> Client::BuyPack(UniqueId packId, int stateHash) {
    // `stateHash` is the caller's and not the signed-in player's current one: for a purchase it
    // belongs to the order, and the player's state may have moved on since that was made.
    return CreateRequest(BuyPackRoute, Body({{"packId", packId}}, CreateMsgWithHeader(stateHash)), Read<BuyResponse>(),
                         Hook());
}

Answer<BuyResponse> Client::BuyOffer(UniqueId offerId, int stateHash) {
    return CreateRequest(BuyOfferRoute, Body({{"offerId", offerId}}, CreateMsgWithHeader(stateHash)),
                         Read<BuyResponse>(), Hook());
}

Answer<Response> Client::DismissOneTimeOffer(UniqueId offerId) {
    return CreateRequest(DismissOneTimeOfferRoute, Body({{"offerId", offerId}}), Read<Response>(), Hook());
}

Answer<GetOffersResponse> Client::GetOffers() {
    return CreateParallelRequest(GetOffersRoute, Body({}), Read<GetOffersResponse>());
}

Answer<Response> Client::VisualizeOffer(UniqueId offerId) {
    // The route takes a list, so the single id is wrapped in a vector of one element.
    return CreateRequest(ViewOffersRoute, Body({{"offerIDs", std::vector{offerId}}}), Read<Response>(), Hook());
}

Done Client::VisualizeAllPrimaryAndSecondaryOffers() {
    return CreateParallelRequest(ViewAllPrimaryAndSecondaryOffersRoute, Body({}));
}

Answer<BuyResponse> Client::BuyWeaponUpgrade(const UpgradeStep& upgrade, int stateHash) {
    return CreateRequest(BuyWeaponUpgradeRoute, UpgradeBody(upgrade, stateHash), Read<BuyResponse>(), Hook());
}

Answer<BuyResponse> Client::BuyCharacterUpgrade(const UpgradeStep& upgrade, int stateHash) {
    return CreateRequest(BuyCharacterUpgradeRoute, UpgradeBody(upgrade, stateHash), Read<BuyResponse>(), Hook());
}

Answer<BuyResponse> Client::BuyConsumableUpgrade(const UpgradeStep& upgrade, int stateHash) {
    return CreateRequest(BuyConsumableUpgradeRoute, UpgradeBody(upgrade, stateHash), Read<BuyResponse>(), Hook());
}

Answer<BuyResponse> Client::EquipWeapon(UniqueId weaponId) {
    return CreateRequest(EquipWeaponRoute, Body({{"itemId", weaponId}}), Read<BuyResponse>(), Hook());
}

// Sends the same body and reads the same record as `OptimizeLoadout`; only the route differs.
Answer<AutoEquipLoadoutResponse> Client::AutoequipLoadout(int loadoutIndex) {
    return CreateRequest(AutoequipLoadoutRoute, Body({{"LoadoutPosition", loadoutIndex}}),
                         Logged(Read<AutoEquipLoadoutResponse>()), Hook());
}

Answer<AutoEquipLoadoutResponse> Client::OptimizeLoadout(int loadoutIndex) {
    return CreateRequest(OptimizeLoadoutRoute, Body({{"LoadoutPosition", loadoutIndex}}),
                         Logged(Read<AutoEquipLoadoutResponse>()), Hook());
}

// The index is called "loadout" here but "LoadoutPosition" in the two requests above. `slot`
// travels by name, so renaming a `LoadoutSlots` value changes the request.
Answer<Response> Client::EquipItemLoadout(UniqueId itemId, int loadoutIndex, User::LoadoutSlots slot) {
    return CreateRequest(EquipItemLoadoutRoute, Body({{"itemId", itemId}, {"loadout", loadoutIndex}, {"slot", slot}}),
                         Logged(Read<Response>()), Hook());
}

Answer<Response> Client::EquipSkinOnItem(UniqueId itemId, UniqueId skinId) {
    return CreateRequest(EquipSkinOnItemRoute, Body({{"itemId", itemId}, {"skinId", skinId}}), Logged(Read<Response>()),
                         Hook());
}

Done Client::VisualizeItem(UniqueId id) {
    return CreateParallelRequest(VisualizeItemRoute, Body({{"itemId", id}}));
}

// ---- Chests, advertising rewards and quests ----

Done Client::StartUnlockingChestSlot(int slotIndex) {
    return CreateRequest(StartUnlockingChestSlotRoute, Body({{"slot", slotIndex}}, CreateMsgWithHeader()), Hook());
}

// `localCost` is sent as "gems" next to the slot; `OpenChestSlot` sends no price. For example,
// slot 2 at a cost of 30 posts slot 2 and gems 30 with the state hash, and the callback is then
// given 2 and the opened chest's record.
Answer<OpenChestResponse> Client::UnlockChestSlot(int slotIndex, int localCost,
                                                  Callback<OpenChestResponse, int> callback) {
    return CreateRequest(UnlockChestSlotRoute, Body({{"slot", slotIndex}, {"gems", localCost}}, CreateMsgWithHeader()),
                         ReadOpening(std::move(callback), slotIndex), Hook());
}

Answer<OpenChestResponse> Client::OpenChestSlot(int slotIndex, Callback<OpenChestResponse, int> callback) {
    return CreateRequest(OpenChestSlotRoute, Body({{"slot", slotIndex}}, CreateMsgWithHeader()),
                         ReadOpening(std::move(callback), slotIndex), Hook());
}

Answer<OpenChestResponse> Client::OpenClanChest() {
    return CreateRequest(OpenClanChestRoute, CreateMsgWithHeader(), Read<OpenChestResponse>(), Hook());
}

// The callback goes straight to `Read`, which accepts an empty one, and it runs before the reader
// hands back the record. No chest is passed along, so `ReadOpening` is not needed.
Answer<OpenQuestChestResponse> Client::OpenQuestChest(Callback<OpenQuestChestResponse> callback) {
    return CreateRequest(OpenQuestChestRoute, CreateMsgWithHeader(), Read<OpenQuestChestResponse>(std::move(callback)),
                         Hook());
}

Answer<OpenChestResponse>
Client::OpenPendingChest(const std::shared_ptr<PendingChest>& pending,
                         Callback<OpenChestResponse, std::shared_ptr<PendingChest>> callback) {
    // The item id is needed at once for the body, so `pending` has to be set when this is called.
    // The reader holds its own shared pointer, which keeps the chest alive until the callback has
    // it.
    return CreateRequest(OpenPendingChestRoute, Body({{"chestId", Require(pending).ItemId()}}, CreateMsgWithHeader()),
                         ReadOpening(std::move(callback), pending), Hook());
}

Answer<OpenChestResponse> Client::OpenDailyChest(Callback<OpenChestResponse> callback) {
    return CreateRequest(OpenDailyChestRoute, CreateMsgWithHeader(), Read<OpenChestResponse>(std::move(callback)),
                         Hook());
}

Answer<OpenChestResponse> Client::OpenFreeChest(Callback<OpenChestResponse> callback) {
    return CreateRequest(OpenFreeChestRoute, CreateMsgWithHeader(), Read<OpenChestResponse>(std::move(callback)),
                         Hook());
}

Done Client::ApplyAdsReduceTime(int chestSlot) {
    return CreateRequest(ApplyAdsReduceTimeRoute, Body({{"slot", chestSlot}}), Hook());
}

Done Client::ApplyAdsReward() {
    return CreateRequest(AdsRewardRoute, Body({}), Hook());
}

// The record holds an order id and a receipt, which are among the arguments that `DeliverPurchase`
// needs, so payment comes first and delivery second.
Answer<HandlerResponses::PaymentResponse> Client::PayForProduct(const std::string& sku) {
    return CreateRequest(PayRoute, Body({{"sku", sku}}), Read<HandlerResponses::PaymentResponse>());
}

Answer<Response> Client::DeliverPurchase(const std::string& sku, const std::string& orderId, const std::string& receipt,
                                         const Json& payload) {
    // Only "userId" is taken from `payload`; its other members are not sent. `Logged` writes the
    // server's answer, not the receipt in the body.
    return CreateRequest(
        DeliverPurchaseRoute,
        Body({{"sku", sku}, {"orderId", orderId}, {"receipt", receipt}, {"userId", payload["userId"]}}),
        Logged(Read<Response>()));
}

Answer<QuestsResponse> Client::GetQuestList() {
    return CreateParallelRequest(GetQuestsRoute, Body({}), Read<QuestsResponse>());
}

// The answer brings a new quest list as well as the reward, so a caller can replace its list
// without asking for it again.
Answer<ClaimQuestResponse> Client::ClaimQuest(UniqueId questId, Callback<ClaimQuestResponse> callback) {
    return CreateRequest(ClaimQuestRoute, Body({{"questId", questId}}, CreateMsgWithHeader()),
                         Read<ClaimQuestResponse>(std::move(callback)), Hook());
}

// `hardCurrency` is passed on as given. The answer has the same form as that of `GetQuestList`,
// with the points and the time of the last skip as well as the quests.
Answer<QuestsResponse> Client::SkipQuest(UniqueId questId, int hardCurrency) {
    return CreateRequest(SkipQuestRoute,
                         Body({{"questId", questId}, {"hardCurrency", hardCurrency}}, CreateMsgWithHeader()),
                         Read<QuestsResponse>(), Hook());
}

// ---- Rankings ----

Answer<TopPlayersResponse> Client::GetTopGlobal(int pageSize) {
    return CreateParallelRequest(GetTopGlobalRoute, Body({{"pageSize", pageSize}}), Logged(Read<TopPlayersResponse>()));
}

Answer<TopPlayersResponse> Client::GetTopLocal(int pageSize) {
    return CreateParallelRequest(GetTopLocallRoute, Body({{"pageSize", pageSize}}), Logged(Read<TopPlayersResponse>()));
}

Answer<TopClansResponse> Client::GetTopClansGlobal(int pageSize) {
    return CreateParallelRequest(GetTopClansGlobalRoute, Body({{"pageSize", pageSize}}), Read<TopClansResponse>());
}

Answer<TopClansResponse> Client::GetTopClansLocal(int pageSize) {
    return CreateParallelRequest(GetTopClansLocalRoute, Body({{"pageSize", pageSize}}), Read<TopClansResponse>());
}

// `Logged` is the outer wrapper, so the raw ranking is in the log before the callback runs.
Answer<TopPlayersResponse> Client::GetTopPlayersLastSeason(int pageSize, Callback<TopPlayersResponse> callback) {
    return CreateRequest(GetTopPlayersLastSeasonRoute, Body({{"pageSize", pageSize}}),
                         Logged(Read<TopPlayersResponse>(std::move(callback))));
}

// ---- Accounts and abuse ----

Done Client::LinkFacebookAccount(const std::string& socialId, const std::string& token) {
    // The three link requests differ only in their route; the id and token must come from the
    // platform that the method names.
    return CreateRequest(LinkFacebookAccountRoute, ProviderBody(socialId, token), Hook());
}

Done Client::LinkGameCenterAccount(const std::string& socialId, const std::string& token) {
    return CreateRequest(LinkGameCenterAccountRoute, ProviderBody(socialId, token), Hook());
}

Done Client::LinkGooglePlayAccount(const std::string& socialId, const std::string& token) {
    return CreateRequest(LinkGooglePlayAccountRoute, ProviderBody(socialId, token), Hook());
}

// The answer carries the login token of the linked account, so the three lookups must stay without
// `Logged`, which would write it to the log in full.
Answer<Account::AccountLinkData> Client::GetUserWithFacebookId(const std::string& socialId, const std::string& token) {
    return CreateRequest(GetPlayerWithFacebookIDRoute, ProviderBody(socialId, token), ReadLinkedAccount(), Hook());
}

Answer<Account::AccountLinkData> Client::GetUserWithGameCenterId(const std::string& socialId,
                                                                 const std::string& token) {
    return CreateRequest(GetPlayerWithGameCenterIDRoute, ProviderBody(socialId, token), ReadLinkedAccount(), Hook());
}

Answer<Account::AccountLinkData> Client::GetUserWithGooglePlayId(const std::string& socialId,
                                                                 const std::string& token) {
    return CreateRequest(GetPlayerWithGooglePlayIDRoute, ProviderBody(socialId, token), ReadLinkedAccount(), Hook());
}

Done Client::ReportAbuse(UniqueId offenderPublicId, std::optional<AbuseReason> reason, const Json& metadata) {
    // An absent reason or null metadata leaves its key out instead of sending null.
    Json body = Body({{"offenderPublicId", offenderPublicId}});
    if (reason) {
        // The reason is set by hand because `Body` would send the enumeration's name unchanged,
        // and here the first letter has to be small: a value named `BadName` goes out as
        // "badName". The name must not be empty, as `substr(1)` would throw.
        const std::string name = EnumName(*reason);
        body.Set("reason", Text::ToLower(name.substr(0, 1)) + name.substr(1));
    }
    if (!metadata.IsNull()) body.Set("metadata", metadata);
    return CreateRequest(ReportAbuseRoute, body, Hook());
}

// ---- Clans and chat ----

Answer<Clan::ClanProfile> Client::GetClan(UniqueId clanId) {
    Log::Debug("GetClan");
    // `Logged` writes the whole answer here, whereas `ReadClan(true)` in `UpdateClan` writes only
    // its "clan" member.
    return CreateRequest(GetClanRoute, Body({{"ClanID", clanId}}), Logged(ReadClan()));
}

Answer<Clan::ClanProfile> Client::CreateClan(const Clan::ClanProfile& clanProfile) {
    return CreateRequest(CreateClanRoute, ClanBody(clanProfile), ReadClan(), Hook());
}

Answer<Clan::ClanProfile> Client::UpdateClan(const Clan::ClanProfile& clanProfile) {
    // Kept in a variable so that the log shows exactly the body that is sent; the reader then logs
    // the clan that comes back, and the two can be compared.
    const Json body = ClanBody(clanProfile);
    Log::Debug("{}", body.ToString());
    return CreateRequest(UpdateClanRoute, body, ReadClan(true), Hook());
}

// Joining is an application: a successful request does not yet mean membership, and the caller has
// to look at `approved` in the record.
Answer<ApplyMembership> Client::JoinClan(UniqueId clanId) {
    return CreateRequest(ApplyForMembershipRoute, Body({{"clanId", clanId}}), Read<ApplyMembership>(), Hook());
}

Answer<Response> Client::LeaveClan() {
    return CreateRequest(LeaveClanRoute, Body({}), Read<Response>(), Hook());
}

Answer<Response> Client::PromoteOrDemote(UniqueId playerId, bool promote) {
    // The direction travels as a word; the target rank is not sent.
    return CreateRequest(PromoteDemoteRoute,
                         Body({{"PlayerPublicID", playerId}, {"Action", promote ? "promote" : "demote"}}),
                         Read<Response>(), Hook());
}

Answer<Response> Client::KickMember(UniqueId playerId) {
    return CreateRequest(DeleteMembershipRoute, Body({{"PlayerPublicID", playerId}}), Read<Response>(), Hook());
}

Answer<Response> Client::InviteMember(UniqueId playerId) {
    return CreateRequest(InviteToClanRoute, Body({{"InviteePublicID", playerId}}), Read<Response>(), Hook());
}

// Both choices read the answer with `ReadClan`, so a denial too is expected to bring a "clan"
// member.
Answer<Clan::ClanProfile> Client::ApproveOrDenyMembershipInvitation(UniqueId clanId, bool accept) {
    return CreateRequest(ApproveDenyMembershipInvitationRoute,
                         Body({{"ClanID", clanId}, {"Action", accept ? "approve" : "deny"}}), ReadClan(), Hook());
}

Answer<SerachClansResponse> Client::SearchClans(const std::string& name) {
    Log::Debug("SearchClans: {}", name);
    return CreateRequest(SearchClansRoute, Body({{"Name", name}}), Read<SerachClansResponse>(), Hook());
}

// Gives the same record as `SearchClans`, so one list can show either result.
Answer<SerachClansResponse> Client::GetRecommendationClans() {
    return CreateRequest(GetRecommendedClansRoute, Body({}), Read<SerachClansResponse>());
}

Answer<Response> Client::SendClanMessage(const std::string& title, const std::string& message) {
    return CreateRequest(MessageClanRoute, Body({{"Title", title}, {"Message", message}}), Read<Response>(), Hook());
}

Answer<Clan::MembersOnline> Client::GetMembersOnline() {
    return CreateRequest(GetMemberOnlineRoute, Body({}), Read<Clan::MembersOnline>());
}

Answer<Response> Client::AuthorizeChat() {
    return CreateRequest(AuthorizeChatRoute, Body({}), Read<Response>());
}
