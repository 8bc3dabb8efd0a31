#include "server/api/DedicatedServerHandlerClient.h"

#include "base/Text.h"
#include "core/GameMode.h"
#include "server/api/RequestParts.h"
#include "server/api/Routes.h"
#include "server/roomservice/ServerRegion.h"

using namespace RequestParts;
using HandlerResponses::UserMatchProfileResponse;
using Routes = MatchServerRoutes;

namespace {

/// A copy that is fit for the log.
Json WithoutSecrets(Json value) {
    if (!value.IsObject()) return value;
    for (auto& [key, member] : value.Members()) {
        member = key == "playerPrivateId" || key == "accessToken" ? "***" : WithoutSecrets(std::move(member));
    }
    return value;
}

std::vector<MatchReport::Bot> SumByBot(const std::vector<MatchReport::Bot>& bots) {
    std::vector<MatchReport::Bot> sums;
    for (const MatchReport::Bot& bot : bots) {
        if (bot.botId.IsEmpty()) continue;
        const auto sum = std::ranges::find(sums, bot.botId, &MatchReport::Bot::botId);
        if (sum == sums.end())
            sums.push_back(bot);
        else
            sum->trueEloDelta += bot.trueEloDelta;
    }
    return sums;
}

} // namespace

DESCRIBE(DedicatedServerHandlerClient)

std::string DedicatedServerHandlerClient::ForLog(const UserMatchProfileResponse& answer) {
    return WithoutSecrets(ToJson(answer)).ToString();
}

Framework::TaskPtrOf<std::shared_ptr<UserMatchProfileResponse>>
DedicatedServerHandlerClient::GetUserMatchProfile(UniqueId publicId) {
    const Reader<UserMatchProfileResponse> read = [](const Json& answer) {
        Log::Debug("{}", WithoutSecrets(answer).ToString());
        return FromJson<std::shared_ptr<UserMatchProfileResponse>>(FilterRequest(answer));
    };
    return CreateRequest(Routes::GetPlayerProfileRoute,
                         Body({{"playerPublicId", publicId}, {"region", ServerRegion()}}), read);
}

Framework::TaskPtrOf<std::string> DedicatedServerHandlerClient::GetMetagameHash(const std::string& fileName) {
    const auto read = [](const Json& answer) {
        Log::Debug("hash {}", answer.ToString());
        return ReadHash(answer);
    };
    return CreateRequest<std::string>(Routes::GetMetagameHashRoute, Body({{"fileName", Text::ToLower(fileName)}}),
                                      read);
}

void DedicatedServerHandlerClient::NotifyRespawnNow(UniqueId playerPublicId) {
    CreateRequest(Routes::NotifyRespawnNowRoute, Body({{"playerPublicId", playerPublicId}}));
}

void DedicatedServerHandlerClient::AdvertiseAddress(int port, const std::string& host, int advertisedPort) {
    CreateRequest(Routes::AdvertiseAddressRoute,
                  Body({{"port", port}, {"host", host}, {"advertisedPort", advertisedPort}}));
}

Framework::TaskPtrOf<bool> DedicatedServerHandlerClient::SubmitMatchEnd(
    const std::string& matchId, const std::vector<MatchReport::Player>& playerList,
    const std::vector<MatchReport::Bot>& botList, GameMode gameMode, bool tie) {
    return CreateRequest(Routes::MatchEndedRoute, Body({{"players", playerList},
                                                        {"bots", SumByBot(botList)},
                                                        {"matchId", matchId},
                                                        {"gameMode", gameMode},
                                                        {"tie", tie}}));
}

Framework::TaskPtrOf<bool> DedicatedServerHandlerClient::SubmitUsedConsumable(UniqueId playerId, UniqueId consumableId,
                                                                              int quantity) {
    return CreateRequest(Routes::UseConsumableRoute,
                         Body({{"publicId", playerId}, {"itemId", consumableId}, {"quantity", quantity}}));
}
