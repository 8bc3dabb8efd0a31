// Pushes, the error hook and the built-in profile. The routes are in MetagameHandlerRoutes.cpp.
#include "server/api/MetagameHandlerClient.h"

#include "base/JsonMapping.h"
#include "base/Log.h"
#include "engine/assets/DataAsset.h"

#include <algorithm>

namespace {

using Routes = MetagameRoutes;
using Codes = MetagameCodes;

// The routes subscribed to on each connection. A handler registered for a route outside this list
// is stored, but nothing here subscribes to that route.
constexpr std::array PushRoutes = {
    Routes::FindMatchRoute,         Routes::LeaveClanPushRoute,
    Routes::PromoteDemotePushRoute, Routes::DeleteMembershipPushRoute,
    Routes::InviteToClanPushRoute,  Routes::MessageClanPushRoute,
    Routes::ClanChangedPushRoute,   Routes::ChangePlayerStatusRoute,
    Routes::UpdateSquadPushRoute,   Routes::FindSquadMatchPushRoute,
    Routes::UpdateQuestsPushRoute,
};

// Codes that make HandleError raise EventDataMismatch; others are only logged.
constexpr std::array MismatchCodes = {
    Codes::CodeUnknown,     Codes::CodeBadRequest,  Codes::CodeNotFound,       Codes::CodeInternal,
    Codes::UpdateNeeded,    Codes::UndeMaintenance, Codes::CodeQLTCodeUnknown, Codes::CodeQLTCodeInternalError,
    Codes::CodeQLTInternal, Codes::CodeQLTNotFound, Codes::CodeQLTTimeout,     Codes::CodeQLTReqError,
    Codes::CodeQLTReset,
};

} // namespace

DESCRIBE(MetagameHandlerClient, FIELDS(_debugUserProfile))

void MetagameHandlerClient::RegisterForPush(const std::string& route, PushCallback callback, bool oneTime) {
    // An empty callback changes nothing: an earlier handler of the route stays.
    if (!callback) return;
    // Replaces the whole entry, including any wait of the previous handler, so the new wait has to
    // be started after it.
    CallbackOject& handler = _pushesCallback[route] = {std::move(callback), oneTime};
    if (oneTime) handler.wait.emplace();
}

void MetagameHandlerClient::OnClientConnect() {
    // Handlers live in _pushesCallback and survive a lost connection; only the subscriptions are
    // made again.
    for (const char* route : PushRoutes) MetagameClientBase::RegisterForPush(route);
}

void MetagameHandlerClient::OnPushReceived(const std::string& route, const Json& body) {
    const auto entry = _pushesCallback.find(route);
    if (entry == _pushesCallback.end()) return;
    const PushCallback callback = entry->second.callback; // it may replace or remove itself
    // Erased before the call, so a handler that the callback registers for the same route is not
    // removed with the old one. Erasing also ends the entry's wait.
    if (entry->second.oneTime) _pushesCallback.erase(entry);
    callback(body);
}

void MetagameHandlerClient::HandleError(const std::exception_ptr& exception, const std::string& code,
                                        const std::string& message) {
    Log::Warning("err code: {} msg: {} Exception: {}", code, message, Explain(exception));
    if (std::ranges::count(MismatchCodes, code) > 0) EventDataMismatch.Raise();
}

MetagameClientBase::ErrorHook MetagameHandlerClient::Hook() {
    // The hook holds a plain pointer to this client, so it must not be called after the client is
    // gone.
    return std::bind_front(&MetagameHandlerClient::HandleError, this);
}

std::shared_ptr<HandlerResponses::UserProfileResponse> MetagameHandlerClient::GetOfflinePublicProfile() const {
    // Parsing the text at each call gives the caller an answer of its own, which
    // GetTemporaryPublicProfile relies on when it changes the id.
    return FromJson<std::shared_ptr<UserProfileResponse>>(Json::Parse(_debugUserProfile->text).At("response"));
}

std::shared_ptr<User::PublicProfile> MetagameHandlerClient::GetTemporaryPublicProfile(UniqueId uniqueId) const {
    const auto answer = GetOfflinePublicProfile();
    UserProfileResponse::Profile& player = Require(Require(answer).player);
    player.publicId = uniqueId;
    // The built-in login token is cleared so that it does not pass into the temporary profile.
    player.accessToken = UniqueId::Empty;
    return answer->CreatePublicProfile();
}
