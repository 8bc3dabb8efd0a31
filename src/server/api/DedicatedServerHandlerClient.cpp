/*
 * Builds the match server's requests to the game server and reads the answers. Each body goes
 * through Signed, which adds the credential that SetCredential stored, so that must be set before
 * the first request. Answers with player secrets are masked by WithoutSecrets before they reach
 * the log. The advertised address is kept after it is sent, and OnClientConnect repeats it on a
 * new connection, where it may also ask for the time.
 */
#include "server/api/DedicatedServerHandlerClient.h"

#include "base/Text.h"
#include "core/GameMode.h"
#include "core/services/AppDateTime.h"
#include "server/api/RequestParts.h"
#include "server/api/Routes.h"
#include "server/roomservice/ServerRegion.h"

using namespace RequestParts;
using HandlerResponses::UserMatchProfileResponse;
using Routes = MatchServerRoutes;

namespace {

// One string for the whole process, created on first use. It is returned by reference so that
// SetCredential can write what Signed reads.
std::string& Credential() {
    static std::string credential;
    return credential;
}

/// A request's body, with the credential.
Json Signed(std::initializer_list<Member> members) {
    // The credential is read at each call, so a change reaches only bodies built afterwards.
    return Body({{"credential", Credential()}}, Body(members));
}

/// A copy that is fit for the log.
Json WithoutSecrets(Json value) {
    // This ends the recursion: a value that is not an object comes back as it is.
    if (!value.IsObject()) return value;
    for (auto& [key, member] : value.Members()) {
        // The key alone decides, at any depth of nested objects: {"player": {"accessToken": 7}}
        // becomes {"player": {"accessToken": "***"}}. A new secret field needs its key added here.
        member = key == "playerPrivateId" || key == "accessToken" ? "***" : WithoutSecrets(std::move(member));
    }
    return value;
}

// Keeps the order in which ids first appear. Changes of +2 for A, -1 for B and +3 for A give A +5
// and B -1.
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

void DedicatedServerHandlerClient::SetCredential(std::string credential) {
    Credential() = std::move(credential);
}

std::string DedicatedServerHandlerClient::ForLog(const UserMatchProfileResponse& answer) {
    return WithoutSecrets(ToJson(answer)).ToString();
}

Framework::TaskPtrOf<std::shared_ptr<UserMatchProfileResponse>>
DedicatedServerHandlerClient::GetUserMatchProfile(UniqueId publicId, const std::string& ticket) {
    const Reader<UserMatchProfileResponse> read = [](const Json& answer) {
        // Only the logged value is masked; the next line reads the answer with its secrets, which
        // the caller needs.
        Log::Debug("{}", WithoutSecrets(answer).ToString());
        return FromJson<std::shared_ptr<UserMatchProfileResponse>>(FilterRequest(answer));
    };
    return CreateRequest(Routes::GetPlayerProfileRoute,
                         Signed({{"playerPublicId", publicId}, {"ticket", ticket}, {"region", ServerRegion()}}), read);
}

Framework::TaskPtrOf<std::string> DedicatedServerHandlerClient::GetMetagameHash(const std::string& fileName) {
    const auto read = [](const Json& answer) {
        Log::Debug("hash {}", answer.ToString());
        return ReadHash(answer);
    };
    // The name is sent in lower case, so "Weapons" and "weapons" ask for the same file.
    return CreateRequest<std::string>(Routes::GetMetagameHashRoute, Signed({{"fileName", Text::ToLower(fileName)}}),
                                      read);
}

void DedicatedServerHandlerClient::NotifyRespawnNow(UniqueId playerPublicId) {
    // The task is dropped, so the caller learns nothing of the outcome.
    CreateRequest(Routes::NotifyRespawnNowRoute, Signed({{"playerPublicId", playerPublicId}}));
}

void DedicatedServerHandlerClient::AdvertiseAddress(int port, const std::string& host, int advertisedPort) {
    // Kept before it is sent, so that OnClientConnect can repeat it. The stored body includes the
    // credential as it was at this call, and a later advertisement replaces it.
    _advertised = Signed({{"port", port}, {"host", host}, {"advertisedPort", advertisedPort}});
    CreateRequest(Routes::AdvertiseAddressRoute, _advertised);
}

void DedicatedServerHandlerClient::OnClientConnect() {
    // Null means that nothing has been advertised yet, so the first connection may have nothing to
    // repeat.
    if (!_advertised.IsNull()) CreateRequest(Routes::AdvertiseAddressRoute, _advertised);
    if (Vexlo::AppDateTime::TimeFromMatchServersDoor()) AskTime();
}

void DedicatedServerHandlerClient::AskTime() {
    const Converter<bool> measure = [](const Json& answer) {
        const DateTime time = DateTime::FromUnixSeconds(answer.At("unixSeconds").AsInt64());
        // The answer arrives later, when there may be no clock to set; the time is then dropped.
        if (const Ref<Vexlo::AppDateTime> clock = Vexlo::AppDateTime::Instance()) clock->Measured(time);
        return true;
    };
    CreateRequest(Routes::GetServerTimeRoute, Signed({}), measure);
}

Framework::TaskPtrOf<bool> DedicatedServerHandlerClient::SubmitMatchEnd(
    const std::string& matchId, const std::vector<MatchReport::Player>& playerList,
    const std::vector<MatchReport::Bot>& botList, GameMode gameMode, bool tie) {
    // The player lines go out as given, while the bots are first merged into one line for each id.
    return CreateRequest(Routes::MatchEndedRoute, Signed({{"players", playerList},
                                                          {"bots", SumByBot(botList)},
                                                          {"matchId", matchId},
                                                          {"gameMode", gameMode},
                                                          {"tie", tie}}));
}

Framework::TaskPtrOf<bool> DedicatedServerHandlerClient::SubmitUsedConsumable(UniqueId playerId, UniqueId consumableId,
                                                                              int quantity) {
    return CreateRequest(Routes::UseConsumableRoute,
                         Signed({{"publicId", playerId}, {"itemId", consumableId}, {"quantity", quantity}}));
}
