/*
 * Turns three lists of routes into string constants and one table, by handing each list a macro
 * that says what to make of an entry. The first pass makes the members of two structs, one for
 * players' connections and one for match servers. The second makes the rows of the table, each
 * tagged with its kind. A route added to a list therefore reaches both its struct and the table
 * with no other edit. The list macros stay defined for includers, while the helper macros end with
 * the table. The codes at the end stand apart from the routes.
 */
#pragma once

/// The routes of the game server, each listed once with the name of its constant. The clients derive from the
/// constants, the back end serves the requests, and `GameServerRoutes` walks them all, for the tests and the route list
/// in the docs.
///
/// Requests that a player's connection sends. "billing.purchases.deliver" is the device's store, not the game: it has
/// a product delivered before it reports the purchase. "billing.payments.pay" is the payment service that the device's
/// store stands in for: it takes the payment and signs the receipt.
#define METAGAME_REQUESTS(ROUTE)                                                                                       \
    ROUTE(AuthenticateUserRoute, "metagame.playerHandler.authenticate")                                                \
    ROUTE(GetPublicProfileRoute, "metagame.playerHandler.getpublicprofile")                                            \
    ROUTE(UpdateNameRoute, "metagame.playerHandler.updatename")                                                        \
    ROUTE(FinishTutorialStepRoute, "metagame.playerHandler.finishtutorialstep")                                        \
    ROUTE(CurrentMatchRoute, "metagame.playerHandler.currentmatch")                                                    \
    ROUTE(OpenSeasonResetChestRoute, "metagame.playerHandler.acceptseasonreset")                                       \
    ROUTE(FindMatchRoute, "metagame.matchHandler.findmatch")                                                           \
    ROUTE(FindCasualMatchRoute, "metagame.matchHandler.findcasualmatch")                                               \
    ROUTE(SendMatchEnded, "metagame.matchHandler.matchended")                                                          \
    ROUTE(CreateSquadRoute, "metagame.squadHandler.create")                                                            \
    ROUTE(JoinSquadRoute, "metagame.squadHandler.join")                                                                \
    ROUTE(LeaveSquadRoute, "metagame.squadHandler.leave")                                                              \
    ROUTE(GetClanSquadsRoute, "metagame.squadHandler.getclansquads")                                                   \
    ROUTE(SetSquadMemberReadyRoute, "metagame.squadHandler.setreadystate")                                             \
    ROUTE(ChangeSquadGameModeRoute, "metagame.squadHandler.changematchtype")                                           \
    ROUTE(FindSquadMatchRoute, "metagame.squadHandler.findsquadmatch")                                                 \
    ROUTE(FindCasualSquadMatchRoute, "metagame.squadHandler.findsquadcasualmatch")                                     \
    ROUTE(BuyPackRoute, "metagame.packHandler.buypack")                                                                \
    ROUTE(BuyOfferRoute, "metagame.storeHandler.buyoffer")                                                             \
    ROUTE(DismissOneTimeOfferRoute, "metagame.storeHandler.dismissonetimeoffer")                                       \
    ROUTE(GetOffersRoute, "metagame.storeHandler.getoffers")                                                           \
    ROUTE(ViewOffersRoute, "metagame.storeHandler.viewoffers")                                                         \
    ROUTE(ViewAllPrimaryAndSecondaryOffersRoute, "metagame.storeHandler.viewmainoffers")                               \
    ROUTE(BuyWeaponUpgradeRoute, "metagame.itemHandler.buyupgradeweapon")                                              \
    ROUTE(BuyCharacterUpgradeRoute, "metagame.itemHandler.buyupgradecharacter")                                        \
    ROUTE(BuyConsumableUpgradeRoute, "metagame.itemHandler.buyupgradeconsumable")                                      \
    ROUTE(EquipWeaponRoute, "metagame.itemHandler.equipweapon")                                                        \
    ROUTE(AutoequipLoadoutRoute, "metagame.itemHandler.autoequiploadout")                                              \
    ROUTE(OptimizeLoadoutRoute, "metagame.itemHandler.optimizeloadout")                                                \
    ROUTE(EquipItemLoadoutRoute, "metagame.itemHandler.equipitemloadout")                                              \
    ROUTE(EquipSkinOnItemRoute, "metagame.itemHandler.equipskinonitem")                                                \
    ROUTE(VisualizeItemRoute, "metagame.itemHandler.visualize")                                                        \
    ROUTE(GetMetagameHashRoute, "metagame.metagameHandler.metagamehash")                                               \
    ROUTE(StartUnlockingChestSlotRoute, "metagame.chestHandler.startunlocking")                                        \
    ROUTE(UnlockChestSlotRoute, "metagame.chestHandler.openearly")                                                     \
    ROUTE(OpenChestSlotRoute, "metagame.chestHandler.open")                                                            \
    ROUTE(OpenClanChestRoute, "metagame.chestHandler.openclan")                                                        \
    ROUTE(OpenQuestChestRoute, "metagame.chestHandler.openquest")                                                      \
    ROUTE(OpenPendingChestRoute, "metagame.chestHandler.openpending")                                                  \
    ROUTE(OpenDailyChestRoute, "metagame.chestHandler.opendaily")                                                      \
    ROUTE(OpenFreeChestRoute, "metagame.chestHandler.openfree")                                                        \
    ROUTE(ApplyAdsReduceTimeRoute, "metagame.chestHandler.adsreducecratetime")                                         \
    ROUTE(AdsRewardRoute, "metagame.adsHandler.getgems")                                                               \
    ROUTE(DeliverPurchaseRoute, "billing.purchases.deliver")                                                           \
    ROUTE(PayRoute, "billing.payments.pay")                                                                            \
    ROUTE(GetQuestsRoute, "metagame.questHandler.getquests")                                                           \
    ROUTE(ClaimQuestRoute, "metagame.questHandler.claim")                                                              \
    ROUTE(SkipQuestRoute, "metagame.questHandler.skip")                                                                \
    ROUTE(GetTopGlobalRoute, "metagame.rankHandler.gettopglobal")                                                      \
    ROUTE(GetTopLocallRoute, "metagame.rankHandler.gettoplocal")                                                       \
    ROUTE(GetTopClansGlobalRoute, "metagame.rankHandler.gettopclansglobal")                                            \
    ROUTE(GetTopClansLocalRoute, "metagame.rankHandler.gettopclanslocal")                                              \
    ROUTE(GetTopPlayersLastSeasonRoute, "metagame.rankHandler.gettoplastseason")                                       \
    ROUTE(LinkFacebookAccountRoute, "metagame.accountHandler.linkfacebookaccount")                                     \
    ROUTE(LinkGameCenterAccountRoute, "metagame.accountHandler.linkgamecenteraccount")                                 \
    ROUTE(LinkGooglePlayAccountRoute, "metagame.accountHandler.linkgoogleplayaccount")                                 \
    ROUTE(GetPlayerWithFacebookIDRoute, "metagame.accountHandler.getplayerwithfacebookid")                             \
    ROUTE(GetPlayerWithGameCenterIDRoute, "metagame.accountHandler.getplayerwithgamecenterid")                         \
    ROUTE(GetPlayerWithGooglePlayIDRoute, "metagame.accountHandler.getplayerwithgoogleplayid")                         \
    ROUTE(ReportAbuseRoute, "metagame.abuseReportHandler.report")                                                      \
    ROUTE(GetClanRoute, "metagame.clanHandler.getclanpublicprofile")                                                   \
    ROUTE(CreateClanRoute, "metagame.clanHandler.createclan")                                                          \
    ROUTE(UpdateClanRoute, "metagame.clanHandler.updateclan")                                                          \
    ROUTE(ApplyForMembershipRoute, "metagame.clanHandler.applyformembership")                                          \
    ROUTE(LeaveClanRoute, "metagame.clanHandler.leaveclan")                                                            \
    ROUTE(PromoteDemoteRoute, "metagame.clanHandler.promotedemote")                                                    \
    ROUTE(DeleteMembershipRoute, "metagame.clanHandler.deletemembership")                                              \
    ROUTE(InviteToClanRoute, "metagame.clanHandler.invite")                                                            \
    ROUTE(ApproveDenyMembershipInvitationRoute, "metagame.clanHandler.approvedenymembershipinvitation")                \
    ROUTE(SearchClansRoute, "metagame.clanHandler.searchclans")                                                        \
    ROUTE(GetRecommendedClansRoute, "metagame.clanHandler.getrecommendedclans")                                        \
    ROUTE(MessageClanRoute, "metagame.clanHandler.sendmessage")                                                        \
    ROUTE(GetMemberOnlineRoute, "metagame.clanHandler.onlineplayers")                                                  \
    ROUTE(AuthorizeChatRoute, "metagame.chatHandler.authorize")

/// Pushes that the back end sends to a player. The match room comes on `FindMatchRoute`.
#define METAGAME_PUSHES(ROUTE)                                                                                         \
    ROUTE(LeaveClanPushRoute, "metagame.clanHandler.leaveclan")                                                        \
    ROUTE(PromoteDemotePushRoute, "metagame.clanHandler.promotedemote")                                                \
    ROUTE(DeleteMembershipPushRoute, "metagame.clanHandler.deletemembership")                                          \
    ROUTE(InviteToClanPushRoute, "metagame.clanHandler.invite")                                                        \
    ROUTE(MessageClanPushRoute, "metagame.clanHandler.sendmessage")                                                    \
    ROUTE(ClanChangedPushRoute, "metagame.clanHandler.clanchanged")                                                    \
    ROUTE(ChangePlayerStatusRoute, "metagame.clanHandler.changeplayerstatus")                                          \
    ROUTE(UpdateSquadPushRoute, "metagame.squadHandler.update")                                                        \
    ROUTE(FindSquadMatchPushRoute, "metagame.matchHandler.findsquadmatch")                                             \
    ROUTE(UpdateQuestsPushRoute, "metagame.questHandler.update")

/// Requests that a match server sends, on a listener of their own, which players cannot reach. `AdvertiseAddressRoute`
/// tells where players reach a match server that listens behind a relay.
#define MATCH_SERVER_REQUESTS(ROUTE)                                                                                   \
    ROUTE(GetPlayerProfileRoute, "game.playerHandler.getplayerprofile")                                                \
    ROUTE(GetMetagameHashRoute, "game.metagameHandler.metagamehash")                                                   \
    ROUTE(NotifyRespawnNowRoute, "game.matchHandler.notifyrespawnnow")                                                 \
    ROUTE(MatchEndedRoute, "game.matchHandler.matchended")                                                             \
    ROUTE(UseConsumableRoute, "game.itemHandler.useconsumable")                                                        \
    ROUTE(AdvertiseAddressRoute, "game.matchHandler.advertiseaddress")                                                 \
    ROUTE(GetServerTimeRoute, "game.metagameHandler.servertime")

// The semicolon belongs to the macro because the lists put nothing between their entries.
// ROUTE(PayRoute, "billing.payments.pay") becomes a member PayRoute that holds
// "billing.payments.pay". A static constexpr member is implicitly inline, so the header can be
// included in many sources without a definition elsewhere.
#define ROUTE_CONSTANT(Name, route) static constexpr const char* Name = route;

// Used by scope, as in MetagameRoutes::FindMatchRoute; no object is needed. Similar names don't
// imply the same route: FindSquadMatchRoute goes to "metagame.squadHandler.findsquadmatch", while
// FindSquadMatchPushRoute comes on "metagame.matchHandler.findsquadmatch".
struct MetagameRoutes {
    // Requests and pushes land in one scope, so a name may occur only once across both lists; the
    // compiler rejects a second member of that name. This is why LeaveClanPushRoute stands beside
    // LeaveClanRoute, although both hold "metagame.clanHandler.leaveclan".
    METAGAME_REQUESTS(ROUTE_CONSTANT)
    METAGAME_PUSHES(ROUTE_CONSTANT)
};

// A scope of its own, because GetMetagameHashRoute is in a player list and in this one with
// different texts: "metagame.metagameHandler.metagamehash" there,
// "game.metagameHandler.metagamehash" here. Merging the structs would not compile, and naming the
// wrong one compiles but sends to the other route.
struct MatchServerRoutes {
    // Each text in this list starts with "game.", and none in the players' lists does, so a match
    // server's route never equals a player's. Often only that prefix differs: MatchEndedRoute here
    // and SendMatchEnded there both end in "matchHandler.matchended".
    MATCH_SERVER_REQUESTS(ROUTE_CONSTANT)
};

// Says which list an entry came from, and with it who sends on the route. The text can't tell this
// alone: "metagame.clanHandler.invite" is a request and also a push.
enum class RouteKind { Request, Push, MatchServer };

// An aggregate that the entry macros fill by position, so the route must stay first and the kind
// second. Look entries up by both fields; a search by route alone stops at the request when a push
// shares its text, since the requests come first in the table.
struct RouteEntry {
    // Points at a string literal, which lives as long as the program, so nobody frees it. Compare
    // the characters: equal literals need not have equal addresses.
    const char* route;
    // Set by the macro that expands the list, not by the entry itself, so moving a route to
    // another list changes its kind.
    RouteKind kind;
};

// The constant's name is dropped, so the table knows routes by text only. The closing comma
// separates the entries, since the lists have no separators; the one left after the last entry is
// allowed in a braced initializer. PayRoute's entry becomes RouteEntry{"billing.payments.pay",
// RouteKind::Request}, with its comma.
#define REQUEST_ENTRY(Name, route) RouteEntry{route, RouteKind::Request},
// Differs from the request macro in the kind alone. That is enough to keep the two entries for
// "metagame.clanHandler.sendmessage" apart, one a request and one a push.
#define PUSH_ENTRY(Name, route) RouteEntry{route, RouteKind::Push},
// Its list is expanded last, so these entries form the end of the table. The parameters must match
// those of the other two macros, because all the lists call ROUTE with a name and a text.
#define MATCH_SERVER_ENTRY(Name, route) RouteEntry{route, RouteKind::MatchServer},

/// Every route above, in its order. A push can share its route with the request that causes it.
inline constexpr RouteEntry GameServerRoutes[] = {METAGAME_REQUESTS(REQUEST_ENTRY) METAGAME_PUSHES(PUSH_ENTRY)
                                                      MATCH_SERVER_REQUESTS(MATCH_SERVER_ENTRY)};

#undef ROUTE_CONSTANT
#undef REQUEST_ENTRY
#undef PUSH_ENTRY
#undef MATCH_SERVER_ENTRY

/// "ZRV" codes come from the server's handlers, "QLT-" codes from its framework, "QLT_" ones from the client library.
struct MetagameCodes {
    // From 200 on, the digits follow HTTP's status numbers. 000 is no HTTP status, so it can't be
    // mistaken for one.
    static constexpr const char* CodeUnknown = "ZRV-000";
    // Success has two texts in this family, this one and "ZRV-201". A check for this one alone
    // takes a created answer for something else.
    static constexpr const char* CodeOK = "ZRV-200";
    // HTTP's number for a request that made something new. It is a different string from CodeOK,
    // so test for both where either will do.
    static constexpr const char* CodeCreated = "ZRV-201";
    // HTTP's number for a request that is itself at fault, unlike the 500s, where the failure lies
    // with the server.
    static constexpr const char* CodeBadRequest = "ZRV-400";
    // Has the same text as UserNotFound, so an answer with "ZRV-404" matches both constants. Only
    // the request that was sent can tell what was missing.
    static constexpr const char* CodeNotFound = "ZRV-404";
    // A failure inside a handler. The framework's own is "QLT-500", so catching internal errors
    // from both sources takes two comparisons.
    static constexpr const char* CodeInternal = "ZRV-500";
    // An alias in value of CodeNotFound. In a chain of comparisons that tests both, the second
    // branch is never reached.
    static constexpr const char* UserNotFound = "ZRV-404";
    // HTTP's 412 means a failed precondition; here the name narrows it to a needed update.
    static constexpr const char* UpdateNeeded = "ZRV-412";
    // HTTP's 503 means that the service is unavailable for now, which sets it apart from the
    // internal error 500.
    static constexpr const char* UndeMaintenance = "ZRV-503";
    // Shares its digits with CodeUnknown but not its prefix, so the two don't compare equal.
    static constexpr const char* CodeQLTCodeUnknown = "QLT-000";
    static constexpr const char* CodeQLTCodeInternalError = "QLT_ST_UNKNOWN";
    // Spelled with a hyphen, as a framework code. Matching on "QLT" alone would mix it with the
    // client library's codes.
    static constexpr const char* CodeQLTInternal = "QLT-500";
    // Not equal to CodeNotFound: this one is the framework's, while "ZRV-404" means that a handler
    // ran and answered.
    static constexpr const char* CodeQLTNotFound = "QLT-404";
    // This and the next two are raised on the client's side, so they don't prove that the server
    // left the request undone.
    static constexpr const char* CodeQLTTimeout = "QLT_RC_TIMEOUT";
    // An input or output failure on the client's side, with words where the server's codes have
    // digits; code that parses a number after the prefix must not expect one here.
    static constexpr const char* CodeQLTReqError = "QLT_RC_IO_ERROR";
    // Distinct from the timeout and the I/O error, so handling for lost connections has to name
    // each of the three.
    static constexpr const char* CodeQLTReset = "QLT_RC_RESET";
};
