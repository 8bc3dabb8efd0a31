/*
 * Checks the requests that the typed client methods send and the results they make of the answers.
 * MetagameApi puts a signed-in player in place and lets the server answer everything with code
 * 200, while Sent reads the outgoing requests one by one in compact form. ServerSync builds on it
 * with an event hub and the sync component, so that changes to the profile and paid orders turn
 * into requests without a direct call to the client.
 */
#include "base/Text.h"
#include "data/Calibration.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/OfferItem.h"
#include "data/store/Order.h"
#include "data/store/StorePackData.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "server/ConnectedClient.h"
#include "server/api/ClanRecords.h"
#include "server/api/DedicatedServerHandlerClient.h"
#include "server/api/MetagameServerSync.h"

using namespace testing;

namespace {

constexpr UniqueId Id = UniqueId::Parse("11111111-2222-3333-4444-555555555555");

// The installed services and the fixture share this object, so a test can change the player or go
// offline in the middle of a run.
struct Session : PlayerServices {
    std::shared_ptr<User::PrivateProfile> SignedInPlayer() const override { return player; }
    bool IsOfflinePlay() const override { return offline; }

    std::shared_ptr<User::PrivateProfile> player;
    bool offline = false;
};

struct MetagameApi : ConnectedClient {
    void SetUp() override {
        ConnectedClient::SetUp();
        Calibration::InjectPackaged();
        PlayerServices::Install(session);
        session->player = client->GetOfflinePublicProfile()->CreatePrivateProfile();
        session->player->SetTotalCurrency(1500, 30);
        AnswerWith(R"({"code": "200"})"_json);
    }
    // The services are uninstalled so that the session does not stay signed in for the next test.
    void TearDown() override { PlayerServices::Install(nullptr); }

    void AnswerWith(const Json& answer) {
        // The answer is captured by copy because the server replies long after this method has
        // returned.
        server.respond = [answer](const Json&) { return answer; };
    }
    /// The next request as "method body", with `Id` shortened.
    std::string Sent() {
        const Json request = server.NextRequest();
        // The last part of the route is kept: "game.metagameHandler.metagamehash" becomes
        // "metagamehash".
        const std::string method = Text::Split(request["route"].AsText(), '.').back();
        return method + " " + Text::Replace(request["body"].ToString(), Id.ToString(), "ID");
    }

    std::shared_ptr<Session> session = std::make_shared<Session>();
};

TEST_F(MetagameApi, BodiesCarryTheStateHashAndTheServersSpellings) {
    client->FindMatch(false, GameMode::Conquest, nullptr);
    // The spelling differs between routes: "region" here, but "Region" and "SquadID" for a squad.
    // These names and their order are compared as exact text, so a tidy-up in the client would
    // show here.
    EXPECT_EQ(Sent(), R"(findcasualmatch {"stateHash":1474,"region":"eu"})");
    client->FindSquadMatch(true, Id);
    EXPECT_EQ(Sent(), R"(findsquadmatch {"stateHash":1474,"SquadID":"ID","Region":"eu"})");
    // The state hash given by the caller goes out as it is, even 0, instead of the 1474 that the
    // other requests carry.
    client->BuyPack(Id, 0);
    EXPECT_EQ(Sent(), R"(buypack {"stateHash":0,"packId":"ID"})");
    // The file name is lowered on the way out: "Weapons" is sent as "weapons".
    client->GetMetagameHash("Weapons");
    EXPECT_EQ(Sent(), R"(metagamehash {"fileName":"weapons"})");
    client->VisualizeOffer(Id);
    EXPECT_EQ(Sent(), R"(viewoffers {"offerIDs":["ID"]})");
    client->ReportAbuse(Id, AbuseReason::RealLifeThreat);
    EXPECT_EQ(Sent(), R"(report {"offenderPublicId":"ID","reason":"realLifeThreat"})");
    // Fields not named in the initializer are sent with their defaults, such as "winner":false and
    // "killFeed":[], and not left out.
    client->SubmitMatchEnd("m", {{.playerPublicId = Id, .usedConsumables = {{Id, 2}}}}, GameMode::Domination, true);
    EXPECT_EQ(Sent(), R"(matchended {"players":[{"playerPublicId":"ID","winner":false,"eloDelta":0,"scoreDelta":0,)"
                      R"("kills":0,"deaths":0,"killFeed":[],"usedConsumables":[{"consumableId":"ID","quantity":2}]}],)"
                      R"("matchId":"m","gameMode":"Domination","tie":true})");

    // Without a signed-in player the body carries no state hash at all, and the request still goes
    // out.
    session->player = nullptr;
    client->OpenClanChest();
    EXPECT_EQ(Sent(), "openclan {}");
}

TEST_F(MetagameApi, AMissingMemberFailsAndANullOneGivesNoResult) {
    // The default answer holds a code but neither "response" nor "clan", so both calls end in
    // KeyNotFound. A member that is present but null, as below, is a valid answer with a null
    // result.
    EXPECT_EQ(KindOf(Finished(client->Authenticate(Id))->Exception()), ErrorKind::KeyNotFound);
    StepFrames(2);
    EXPECT_EQ(KindOf(Finished(client->GetClan(Id))->Exception()), ErrorKind::KeyNotFound);
    StepFrames(2);

    AnswerWith(R"({"response": "nobody", "clan": null})"_json);
    EXPECT_EQ(Finished(client->Authenticate(Id))->Result(), nullptr);
    EXPECT_EQ(Finished(client->GetClan(Id))->Result(), nullptr);
}

TEST_F(MetagameApi, ACallbackRunsBeforeItsTaskEndsAndCanFailIt) {
    Framework::TaskPtr opening;
    // The task is declared first so that the callback can look at it while it runs. The text shows
    // the state at that moment: slot 2, code 200 and a task not yet finished, which then fails
    // with the thrown error.
    opening = client->OpenChestSlot(2, [&](int slot, const auto& answer) {
        throw Error(fmt::format("slot {}, code {}, finished {}", slot, answer->code, opening->IsFinished()));
    });
    EXPECT_EQ(Finished(opening)->ErrorMessage(), "slot 2, code 200, finished false");
}

TEST_F(MetagameApi, ABotsProfileIsTheBuiltInOneUnderItsOwnId) {
    const auto bot = client->GetTemporaryPublicProfile(Id);
    EXPECT_EQ(bot->publicId, Id);
    EXPECT_TRUE(bot->loadouts.at(0)->IsValid());
}

TEST_F(MetagameApi, TheMatchServerSumsItsBotsAndKeepsTokensOutOfTheLog) {
    DedicatedServerHandlerClient& dedicated = *app->GetComponent<DedicatedServerHandlerClient>();
    Connect(dedicated);
    // Entries with the same bot id are added up: 3.5 + -1 = 2.5. The entry with the empty id is
    // dropped together with its 9.
    Finished(
        dedicated.SubmitMatchEnd("m", {}, {{Id, 3.5f}, {UniqueId::Empty, 9}, {Id, -1}}, GameMode::Conquest, false));
    EXPECT_THAT(Sent(), StartsWith(R"(matchended {"players":[],"bots":[{"botId":"ID","trueEloDelta":2.5}],)"));

    // The same id is used as the private id and as the access token. The caller must receive it in
    // the result, while the log may show the name "Marlo" but the id nowhere.
    AnswerWith(Json::Parse(Text::Replace(
        R"({"response": {"playerPrivateId": "ID", "playerProfile": {"player": {"accessToken": "ID", "name": "Marlo"}}}})",
        "ID", Id.ToString())));
    EXPECT_EQ(Finished(dedicated.GetUserMatchProfile({}, "ticket"))->Result()->playerPrivateId, Id);
    EXPECT_TRUE(WasLogged("Marlo"));
    EXPECT_FALSE(WasLogged(Id.ToString()));
}

struct ServerSync : MetagameApi {
    void SetUp() override {
        MetagameApi::SetUp();
        hub = app->AddComponent<EventHub>();
        hub->SetEnabled(false); // there is no state machine or offer manager here for it to follow
        hub->RegisterEvents();
        // The sync component follows this very profile object, so tests must change
        // session->player and not a fresh copy.
        app->AddComponent<MetagameServerSync>()->Initialize(client, session->player);
        StepFrames();
    }

    // Takes an order through buying, delivery and claiming, and raises the hub's event at every
    // state change as the game would. One order thus raises several events but must lead to one
    // request at most.
    void Pay(const Purchasing::IBuyable& buyable) {
        const auto order = std::make_shared<Purchasing::Order>(buyable, Purchasing::Currency::Hard);
        // A fixed hash set before the purchase lets the expected bodies name 77.
        order->SetStateHash(77);
        // The order is captured by reference. A copied shared pointer would make the order own
        // itself through its own callback.
        order->OnStateChanged([&](Purchasing::Order&) { hub->StateChanged.Raise(order); });
        order->Buy({}, {}, {});
        order->Deliver();
        order->Claim();
    }
    static ::Ref<StorePackData> Pack(bool isIap) {
        const auto& packs = GameCatalog::Get().Packs();
        // The result of the search is dereferenced unchecked, so the catalogue must hold a pack of
        // each kind.
        return *std::ranges::find(packs, isIap, [](::Ref<StorePackData> pack) { return pack->BuyInfo().IsIap(); });
    }

    ::Ref<EventHub> hub;
};

TEST_F(ServerSync, ProfileChangesReachTheServerExceptOffline) {
    User::PrivateProfile& player = *session->player;
    session->offline = true;
    player.SetNickname("Offline");
    session->offline = false;
    player.SetNickname("Online");
    // The first request is already the "Online" one, so the offline change was neither sent nor
    // kept for later.
    EXPECT_EQ(Sent(), R"(updatename {"name":"Online"})");
    EXPECT_EQ(player.NameChangesUsed(), 1);

    const auto smg = player.Inventory().GetItem(ContentKey::IdOf("weapon/smg"));
    smg->SetEquipped(true); // which takes the carbine off
    player.SetItemOnSlotInLoadout(smg, User::LoadoutSlots::PrimaryWeapon, 0);
    player.Tutorial().FinishTutorialStep(Id);
    // Equipping the smg gives one request; taking the carbine off gives none, as the next one sent
    // is the loadout change.
    EXPECT_EQ(Sent(), fmt::format(R"(equipweapon {{"itemId":"{}"}})", smg->GetUniqueId()));
    EXPECT_THAT(Sent(), EndsWith(R"("loadout":0,"slot":"PrimaryWeapon"})"));
    EXPECT_EQ(Sent(), R"(finishtutorialstep {"step":"ID"})");
}

TEST_F(ServerSync, EachPaidOrderGoesOutOnceOnItsRoute) {
    using Type = OfferItem::OfferType;
    const auto offer = [](Type type) {
        return std::make_shared<OfferItem>(type, Id, Pack(false), Purchasing::BuyableInfo(), nullptr);
    };
    const User::Loadout& loadout = *session->player->GetLoadouts().at(0);
    const std::string buyPack = fmt::format(R"(buypack {{"stateHash":77,"packId":"{}"}})", Pack(false)->GetUniqueId());

    // Requests are read in the order of payment, so a repeated or unwanted one would shift all the
    // checks below. The first order must leave no trace there.
    Pay(*Pack(true)); // billing reports this one
    Pay(*Pack(false));
    // A SubmissionTest offer is sent as a purchase of the pack inside it, hence the second
    // buypack. A Primary offer goes out under its own offer id.
    Pay(*offer(Type::SubmissionTest));
    Pay(*offer(Type::Primary));
    Pay(*loadout.weapons.at(0)->GetNextPartUpgrade());
    Pay(*loadout.character->GetNextPartUpgrade());
    EXPECT_EQ(Sent(), buyPack);
    EXPECT_EQ(Sent(), buyPack);
    EXPECT_EQ(Sent(), R"(buyoffer {"stateHash":77,"offerId":"ID"})");
    EXPECT_THAT(Sent(),
                AllOf(StartsWith("buyupgradeweapon"), EndsWith(fmt::format(R"("itemId":"{}","partName":"master"}})",
                                                                           loadout.weapons[0]->GetUniqueId()))));
    EXPECT_THAT(Sent(), StartsWith("buyupgradecharacter"));
}

} // namespace
