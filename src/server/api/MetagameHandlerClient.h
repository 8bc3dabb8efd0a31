#pragma once
#include "engine/system/OutsideWait.h"
#include "server/api/AbuseReason.h"
#include "server/api/GetOffersResponse.h"
#include "server/api/MatchReport.h"
#include "server/api/Routes.h"
#include "server/api/UserProfileResponse.h"
#include "server/client/MetagameClientBase.h"

class PendingChest;
struct UpgradeStep;
enum class GameType;

namespace Clan {
struct MembersOnline;
struct Squad;
struct Squads;
} // namespace Clan
namespace Engine {
class TextAsset;
}
namespace User {
enum class LoadoutSlots;
}

/// The game server's API for the player's client: one method for each route, and the handlers of its pushes.
/// A callback runs when the answer has been read, before the task completes; if it throws, the task faults.
class MetagameHandlerClient : public MetagameClientBase, public MetagameRoutes, public MetagameCodes {
    ENGINE_COMPONENT(MetagameHandlerClient)

public:
    template <class Record> using Answer = Framework::TaskPtrOf<std::shared_ptr<Record>>;
    template <class Record, class... Before>
    using Callback = std::function<void(Before..., const std::shared_ptr<Record>&)>;
    using Done = Framework::TaskPtrOf<bool>;
    using PushCallback = std::function<void(const Json& body)>;

    using Response = HandlerResponses::Response;
    using UserProfileResponse = HandlerResponses::UserProfileResponse;
    using BuyResponse = HandlerResponses::BuyResponse;
    using OpenChestResponse = HandlerResponses::OpenChestResponse;
    using TopPlayersResponse = HandlerResponses::TopPlayersResponse;
    using TopClansResponse = HandlerResponses::TopClansResponse;

    /// An error code has shown that the client's state and the server's have parted.
    Event<> EventDataMismatch;

    // ---- Pushes. A route has one handler, which outlives reconnections. ----

    void RegisterForPush(const std::string& route, PushCallback callback, bool oneTime = false);
    void CancelRegisterPush(const std::string& route) { _pushesCallback.erase(route); }

    /// The hook of most routes: it logs, and raises `EventDataMismatch` for the codes that call for a new login.
    void HandleError(const std::exception_ptr& exception, const std::string& code, const std::string& message);

    // ---- The player. The two profile answers are null when the server has no such profile. ----

    Answer<UserProfileResponse> Authenticate(UniqueId accessToken);
    Answer<UserProfileResponse> GetPublicProfile(UniqueId publicId);
    Done UpdateName(const std::string& name);
    Done FinishTutorialStep(UniqueId step);
    Answer<HandlerResponses::CurrentMatch> GetCurrentMatchInfo();
    Answer<HandlerResponses::OpenSeasonChestResponse> OpenSeasonResetChest();
    /// The SHA-1 of the current calibration file of that name.
    Framework::TaskPtrOf<std::string> GetMetagameHash(const std::string& fileName);

    /// The built-in login answer, read anew at every call.
    std::shared_ptr<UserProfileResponse> GetOfflinePublicProfile() const;
    /// The built-in profile under another id, for bots.
    std::shared_ptr<User::PublicProfile> GetTemporaryPublicProfile(UniqueId uniqueId = {}) const;

    // ---- Matches and squads ----

    /// The room arrives by push; a new search replaces the handler of the last. The server picks the mode.
    Answer<Response> FindMatch(bool ranked, GameMode gameMode,
                               Callback<HandlerResponses::FindMatchResponse> pushResult);
    /// Sends nothing: a room that comes later is ignored.
    void CancelFindMatch() { CancelRegisterPush(FindMatchRoute); }
    Done SubmitMatchEnd(const std::string& matchId, const std::vector<MatchReport::Player>& playerList,
                        GameMode gameMode, bool tie);

    Answer<Clan::Squad> CreateSquad(UniqueId clanId, GameType gameType);
    Answer<Clan::Squad> JoinSquad(UniqueId squadId);
    Answer<Clan::Squad> LeaveSquad(UniqueId squadId);
    Answer<Clan::Squads> GetSquads(UniqueId clanId);
    Answer<Clan::Squad> SetSquadMemberReady();
    Answer<Clan::Squad> ChangeSquadGameMode(UniqueId squadId, GameType gameType);
    /// The room arrives on `FindSquadMatchPushRoute`.
    Answer<Response> FindSquadMatch(bool ranked, UniqueId squadId);

    // ---- The store and items. `stateHash` is the buyer's from before the payment. ----

    Answer<BuyResponse> BuyPack(UniqueId packId, int stateHash);
    Answer<BuyResponse> BuyOffer(UniqueId offerId, int stateHash);
    Answer<Response> DismissOneTimeOffer(UniqueId offerId);
    Answer<HandlerResponses::GetOffersResponse> GetOffers();
    Answer<Response> VisualizeOffer(UniqueId offerId);
    Done VisualizeAllPrimaryAndSecondaryOffers();

    /// An upgrade knows its item and its part.
    Answer<BuyResponse> BuyWeaponUpgrade(const UpgradeStep& upgrade, int stateHash);
    Answer<BuyResponse> BuyCharacterUpgrade(const UpgradeStep& upgrade, int stateHash);
    Answer<BuyResponse> BuyConsumableUpgrade(const UpgradeStep& upgrade, int stateHash);
    Answer<BuyResponse> EquipWeapon(UniqueId weaponId);
    Answer<HandlerResponses::AutoEquipLoadoutResponse> AutoequipLoadout(int loadoutIndex);
    Answer<HandlerResponses::AutoEquipLoadoutResponse> OptimizeLoadout(int loadoutIndex);
    Answer<Response> EquipItemLoadout(UniqueId itemId, int loadoutIndex, User::LoadoutSlots slot);
    Answer<Response> EquipSkinOnItem(UniqueId itemId, UniqueId skinId);
    Done VisualizeItem(UniqueId id);

    // ---- Chests, advertising rewards and quests ----

    Done StartUnlockingChestSlot(int slotIndex);
    Answer<OpenChestResponse> UnlockChestSlot(int slotIndex, int localCost, Callback<OpenChestResponse, int> callback);
    Answer<OpenChestResponse> OpenChestSlot(int slotIndex, Callback<OpenChestResponse, int> callback);
    Answer<OpenChestResponse> OpenClanChest();
    Answer<HandlerResponses::OpenQuestChestResponse>
    OpenQuestChest(Callback<HandlerResponses::OpenQuestChestResponse> callback);
    Answer<OpenChestResponse> OpenPendingChest(const std::shared_ptr<PendingChest>& pending,
                                               Callback<OpenChestResponse, std::shared_ptr<PendingChest>> callback);
    Answer<OpenChestResponse> OpenDailyChest(Callback<OpenChestResponse> callback);
    Answer<OpenChestResponse> OpenFreeChest(Callback<OpenChestResponse> callback);
    Done ApplyAdsReduceTime(int chestSlot);
    Done ApplyAdsReward();
    /// For the device's store: pays for a product, and brings back the signed receipt.
    Answer<HandlerResponses::PaymentResponse> PayForProduct(const std::string& sku);
    /// For the device's store: has a product that was paid for granted to the payload's user.
    Answer<Response> DeliverPurchase(const std::string& sku, const std::string& orderId, const std::string& receipt,
                                     const Json& payload);

    Answer<HandlerResponses::QuestsResponse> GetQuestList();
    Answer<HandlerResponses::ClaimQuestResponse> ClaimQuest(UniqueId questId,
                                                            Callback<HandlerResponses::ClaimQuestResponse> callback);
    Answer<HandlerResponses::QuestsResponse> SkipQuest(UniqueId questId, int hardCurrency);

    // ---- Rankings ----

    Answer<TopPlayersResponse> GetTopGlobal(int pageSize);
    Answer<TopPlayersResponse> GetTopLocal(int pageSize);
    Answer<TopClansResponse> GetTopClansGlobal(int pageSize);
    Answer<TopClansResponse> GetTopClansLocal(int pageSize);
    Answer<TopPlayersResponse> GetTopPlayersLastSeason(int pageSize, Callback<TopPlayersResponse> callback);

    // ---- Accounts and abuse ----

    Done LinkFacebookAccount(const std::string& socialId, const std::string& token);
    Done LinkGameCenterAccount(const std::string& socialId, const std::string& token);
    Done LinkGooglePlayAccount(const std::string& socialId, const std::string& token);
    Answer<Account::AccountLinkData> GetUserWithFacebookId(const std::string& socialId, const std::string& token);
    Answer<Account::AccountLinkData> GetUserWithGameCenterId(const std::string& socialId, const std::string& token);
    Answer<Account::AccountLinkData> GetUserWithGooglePlayId(const std::string& socialId, const std::string& token);
    /// `metadata` is an object, or null for none.
    Done ReportAbuse(UniqueId offenderPublicId, std::optional<AbuseReason> reason, const Json& metadata = {});

    // ---- Clans and chat. A clan answer is null when its "clan" is. ----

    Answer<Clan::ClanProfile> GetClan(UniqueId clanId);
    Answer<Clan::ClanProfile> CreateClan(const Clan::ClanProfile& clanProfile);
    Answer<Clan::ClanProfile> UpdateClan(const Clan::ClanProfile& clanProfile);
    Answer<HandlerResponses::ApplyMembership> JoinClan(UniqueId clanId);
    Answer<Response> LeaveClan();
    Answer<Response> PromoteOrDemote(UniqueId playerId, bool promote);
    Answer<Response> KickMember(UniqueId playerId);
    Answer<Response> InviteMember(UniqueId playerId);
    Answer<Clan::ClanProfile> ApproveOrDenyMembershipInvitation(UniqueId clanId, bool accept);
    Answer<HandlerResponses::SerachClansResponse> SearchClans(const std::string& name);
    Answer<HandlerResponses::SerachClansResponse> GetRecommendationClans();
    Answer<Response> SendClanMessage(const std::string& title, const std::string& message);
    Answer<Clan::MembersOnline> GetMembersOnline();
    Answer<Response> AuthorizeChat();

protected:
    void OnClientConnect() override;
    void OnPushReceived(const std::string& route, const Json& body) override;

private:
    struct CallbackOject {
        PushCallback callback;
        bool oneTime = false;
        /// A one-time push is an answer that is being waited for.
        std::optional<Engine::OutsideWait> wait;
    };

    ErrorHook Hook();
    /// Reads the answer's "response" member.
    static std::shared_ptr<UserProfileResponse> ReadProfile(const Json& answer);

    Ref<Engine::TextAsset> _debugUserProfile;
    std::map<std::string, CallbackOject> _pushesCallback;
};
