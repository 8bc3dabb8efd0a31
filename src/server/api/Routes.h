#pragma once

/// The routes of the game server. The clients derive from these, and the back end serves them.
struct MetagameRoutes {
    static constexpr const char* AuthenticateUserRoute = "metagame.playerHandler.authenticate";
    static constexpr const char* GetPublicProfileRoute = "metagame.playerHandler.getpublicprofile";
    static constexpr const char* UpdateNameRoute = "metagame.playerHandler.updatename";
    static constexpr const char* FinishTutorialStepRoute = "metagame.playerHandler.finishtutorialstep";
    static constexpr const char* CurrentMatchRoute = "metagame.playerHandler.currentmatch";
    static constexpr const char* OpenSeasonResetChestRoute = "metagame.playerHandler.acceptseasonreset";

    static constexpr const char* FindMatchRoute = "metagame.matchHandler.findmatch";
    static constexpr const char* FindCasualMatchRoute = "metagame.matchHandler.findcasualmatch";
    static constexpr const char* SendMatchEnded = "metagame.matchHandler.matchended";

    static constexpr const char* CreateSquadRoute = "metagame.squadHandler.create";
    static constexpr const char* JoinSquadRoute = "metagame.squadHandler.join";
    static constexpr const char* LeaveSquadRoute = "metagame.squadHandler.leave";
    static constexpr const char* GetClanSquadsRoute = "metagame.squadHandler.getclansquads";
    static constexpr const char* SetSquadMemberReadyRoute = "metagame.squadHandler.setreadystate";
    static constexpr const char* ChangeSquadGameModeRoute = "metagame.squadHandler.changematchtype";
    static constexpr const char* FindSquadMatchRoute = "metagame.squadHandler.findsquadmatch";
    static constexpr const char* FindCasualSquadMatchRoute = "metagame.squadHandler.findsquadcasualmatch";

    static constexpr const char* BuyPackRoute = "metagame.packHandler.buypack";

    static constexpr const char* BuyOfferRoute = "metagame.storeHandler.buyoffer";
    static constexpr const char* DismissOneTimeOfferRoute = "metagame.storeHandler.dismissonetimeoffer";
    static constexpr const char* GetOffersRoute = "metagame.storeHandler.getoffers";
    static constexpr const char* ViewOffersRoute = "metagame.storeHandler.viewoffers";
    static constexpr const char* ViewAllPrimaryAndSecondaryOffersRoute = "metagame.storeHandler.viewmainoffers";

    static constexpr const char* BuyWeaponUpgradeRoute = "metagame.itemHandler.buyupgradeweapon";
    static constexpr const char* BuyCharacterUpgradeRoute = "metagame.itemHandler.buyupgradecharacter";
    static constexpr const char* BuyConsumableUpgradeRoute = "metagame.itemHandler.buyupgradeconsumable";
    static constexpr const char* EquipWeaponRoute = "metagame.itemHandler.equipweapon";
    static constexpr const char* AutoequipLoadoutRoute = "metagame.itemHandler.autoequiploadout";
    static constexpr const char* OptimizeLoadoutRoute = "metagame.itemHandler.optimizeloadout";
    static constexpr const char* EquipItemLoadoutRoute = "metagame.itemHandler.equipitemloadout";
    static constexpr const char* EquipSkinOnItemRoute = "metagame.itemHandler.equipskinonitem";
    static constexpr const char* VisualizeItemRoute = "metagame.itemHandler.visualize";

    static constexpr const char* GetMetagameHashRoute = "metagame.metagameHandler.metagamehash";

    static constexpr const char* StartUnlockingChestSlotRoute = "metagame.chestHandler.startunlocking";
    static constexpr const char* UnlockChestSlotRoute = "metagame.chestHandler.openearly";
    static constexpr const char* OpenChestSlotRoute = "metagame.chestHandler.open";
    static constexpr const char* OpenClanChestRoute = "metagame.chestHandler.openclan";
    static constexpr const char* OpenQuestChestRoute = "metagame.chestHandler.openquest";
    static constexpr const char* OpenPendingChestRoute = "metagame.chestHandler.openpending";
    static constexpr const char* OpenDailyChestRoute = "metagame.chestHandler.opendaily";
    static constexpr const char* OpenFreeChestRoute = "metagame.chestHandler.openfree";
    static constexpr const char* ApplyAdsReduceTimeRoute = "metagame.chestHandler.adsreducecratetime";

    static constexpr const char* AdsRewardRoute = "metagame.adsHandler.getgems";

    /// The device's store, not the game: it has a product delivered before it reports the purchase.
    static constexpr const char* DeliverPurchaseRoute = "billing.purchases.deliver";
    /// The payment service that the device's store stands in for: it takes the payment and signs the receipt.
    static constexpr const char* PayRoute = "billing.payments.pay";

    static constexpr const char* GetQuestsRoute = "metagame.questHandler.getquests";
    static constexpr const char* ClaimQuestRoute = "metagame.questHandler.claim";
    static constexpr const char* SkipQuestRoute = "metagame.questHandler.skip";

    static constexpr const char* GetTopGlobalRoute = "metagame.rankHandler.gettopglobal";
    static constexpr const char* GetTopLocallRoute = "metagame.rankHandler.gettoplocal";
    static constexpr const char* GetTopClansGlobalRoute = "metagame.rankHandler.gettopclansglobal";
    static constexpr const char* GetTopClansLocalRoute = "metagame.rankHandler.gettopclanslocal";
    static constexpr const char* GetTopPlayersLastSeasonRoute = "metagame.rankHandler.gettoplastseason";

    static constexpr const char* LinkFacebookAccountRoute = "metagame.accountHandler.linkfacebookaccount";
    static constexpr const char* LinkGameCenterAccountRoute = "metagame.accountHandler.linkgamecenteraccount";
    static constexpr const char* LinkGooglePlayAccountRoute = "metagame.accountHandler.linkgoogleplayaccount";
    static constexpr const char* GetPlayerWithFacebookIDRoute = "metagame.accountHandler.getplayerwithfacebookid";
    static constexpr const char* GetPlayerWithGameCenterIDRoute = "metagame.accountHandler.getplayerwithgamecenterid";
    static constexpr const char* GetPlayerWithGooglePlayIDRoute = "metagame.accountHandler.getplayerwithgoogleplayid";

    static constexpr const char* ReportAbuseRoute = "metagame.abuseReportHandler.report";

    static constexpr const char* GetClanRoute = "metagame.clanHandler.getclanpublicprofile";
    static constexpr const char* CreateClanRoute = "metagame.clanHandler.createclan";
    static constexpr const char* UpdateClanRoute = "metagame.clanHandler.updateclan";
    static constexpr const char* ApplyForMembershipRoute = "metagame.clanHandler.applyformembership";
    static constexpr const char* LeaveClanRoute = "metagame.clanHandler.leaveclan";
    static constexpr const char* PromoteDemoteRoute = "metagame.clanHandler.promotedemote";
    static constexpr const char* DeleteMembershipRoute = "metagame.clanHandler.deletemembership";
    static constexpr const char* InviteToClanRoute = "metagame.clanHandler.invite";
    static constexpr const char* ApproveDenyMembershipInvitationRoute =
        "metagame.clanHandler.approvedenymembershipinvitation";
    static constexpr const char* SearchClansRoute = "metagame.clanHandler.searchclans";
    static constexpr const char* GetRecommendedClansRoute = "metagame.clanHandler.getrecommendedclans";
    static constexpr const char* MessageClanRoute = "metagame.clanHandler.sendmessage";
    static constexpr const char* GetMemberOnlineRoute = "metagame.clanHandler.onlineplayers";

    static constexpr const char* AuthorizeChatRoute = "metagame.chatHandler.authorize";

    // Pushes. The match room comes on `FindMatchRoute`.
    static constexpr const char* LeaveClanPushRoute = "metagame.clanHandler.leaveclan";
    static constexpr const char* PromoteDemotePushRoute = "metagame.clanHandler.promotedemote";
    static constexpr const char* DeleteMembershipPushRoute = "metagame.clanHandler.deletemembership";
    static constexpr const char* InviteToClanPushRoute = "metagame.clanHandler.invite";
    static constexpr const char* MessageClanPushRoute = "metagame.clanHandler.sendmessage";
    static constexpr const char* ClanChangedPushRoute = "metagame.clanHandler.clanchanged";
    static constexpr const char* ChangePlayerStatusRoute = "metagame.clanHandler.changeplayerstatus";
    static constexpr const char* UpdateSquadPushRoute = "metagame.squadHandler.update";
    static constexpr const char* FindSquadMatchPushRoute = "metagame.matchHandler.findsquadmatch";
    static constexpr const char* UpdateQuestsPushRoute = "metagame.questHandler.update";
};

/// Served on a listener of their own, which players cannot reach.
struct MatchServerRoutes {
    static constexpr const char* GetPlayerProfileRoute = "game.playerHandler.getplayerprofile";
    static constexpr const char* GetMetagameHashRoute = "game.metagameHandler.metagamehash";
    static constexpr const char* NotifyRespawnNowRoute = "game.matchHandler.notifyrespawnnow";
    static constexpr const char* MatchEndedRoute = "game.matchHandler.matchended";
    static constexpr const char* UseConsumableRoute = "game.itemHandler.useconsumable";
    /// Where players reach a match server that listens behind a relay.
    static constexpr const char* AdvertiseAddressRoute = "game.matchHandler.advertiseaddress";
};

/// "ZRV" codes come from the server's handlers, "QLT-" codes from its framework, "QLT_" ones from the client library.
struct MetagameCodes {
    static constexpr const char* CodeUnknown = "ZRV-000";
    static constexpr const char* CodeOK = "ZRV-200";
    static constexpr const char* CodeCreated = "ZRV-201";
    static constexpr const char* CodeBadRequest = "ZRV-400";
    static constexpr const char* CodeNotFound = "ZRV-404";
    static constexpr const char* CodeInternal = "ZRV-500";
    static constexpr const char* UserNotFound = "ZRV-404";
    static constexpr const char* UpdateNeeded = "ZRV-412";
    static constexpr const char* UndeMaintenance = "ZRV-503";
    static constexpr const char* CodeQLTCodeUnknown = "QLT-000";
    static constexpr const char* CodeQLTCodeInternalError = "QLT_ST_UNKNOWN";
    static constexpr const char* CodeQLTInternal = "QLT-500";
    static constexpr const char* CodeQLTNotFound = "QLT-404";
    static constexpr const char* CodeQLTTimeout = "QLT_RC_TIMEOUT";
    static constexpr const char* CodeQLTReqError = "QLT_RC_IO_ERROR";
    static constexpr const char* CodeQLTReset = "QLT_RC_RESET";
};
