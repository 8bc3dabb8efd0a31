/*
 * Builds JSON requests for the matchmaker and hands its answers to a callback in the form that
 * SecureNetworking uses.
 */
#include "match/manager/MatchMakerServerComm.h"

#include "base/Fields.h"

using namespace Platform;
namespace SecureNetworking = Vexlo::Modules::SecureNetworking;

DESCRIBE(MatchMakerServerComm::Register::Metadata, FIELDS(host, map, region))
DESCRIBE(MatchMakerServerComm::Register, FIELDS(id, gameId, roomType, metadata))
DESCRIBE(MatchMakerServerComm, FIELDS(_urlLocal))

HttpRequest MatchMakerServerComm::CreateRequest(const std::string& url, const std::string& path, HttpMethod method,
                                                std::string content) {
    // The two parts are joined as they are, so one of them has to bring the slash.
    return {.url = url + path,
            .method = method,
            .headers = {{"Content-Type", "application/json; charset=UTF-8"}},
            .body = std::move(content)};
}

void MatchMakerServerComm::GetResponse(HttpRequest request, const SecureNetworking::Callback& callback) {
    Http::Send(std::move(request), [callback](const HttpResponse& answer) {
        const SecureNetworking::Response response(answer.status, answer.body);
        // The callback gets null when the request reports an error. Otherwise the pointer is to a
        // local object, valid only until the callback returns.
        callback(answer.error.empty() ? &response : nullptr);
    });
}
