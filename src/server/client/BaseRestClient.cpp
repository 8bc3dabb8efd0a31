/*
 * Sends REST calls through SecureNetworking in three steps. The first overload sorts a single
 * dictionary into query or body, the second adds the base address, and the static one picks the
 * HTTP method. Results come back through the callback alone.
 */
#include "server/client/BaseRestClient.h"

#include <utility>

#include "base/JsonMapping.h"
#include "base/Log.h"
#include "platform/backend/BackendFolder.h"

using Platform::HttpMethod;
namespace Secure = Vexlo::Modules::SecureNetworking;

DESCRIBE(BaseRestClient, FIELDS(_urlProduction, _urlStaging), ADDED_BY_CODE)

std::string BaseRestClient::BaseUrl() const {
    // The member overloads call this virtually, so a derived client that overrides it redirects
    // them all.
    return Platform::BackendFolder::Resolve(_urlProduction);
}

void BaseRestClient::CreateRequest(const std::string& path, HttpMethod method, const Dictionary& queryOrData,
                                   Callback callback) const {
    if (method == HttpMethod::Get)
        CreateRequest(path, method, queryOrData, {}, std::move(callback));
    else
        CreateRequest(path, method, {}, queryOrData, std::move(callback));
}

void BaseRestClient::CreateRequest(const std::string& path, HttpMethod method, const Dictionary& queryParameters,
                                   const Dictionary& data, Callback callback) const {
    CreateRequest(BaseUrl(), path, method, queryParameters, data, std::move(callback));
}

void BaseRestClient::CreateRequest(const std::string& baseUrl, const std::string& path, HttpMethod method,
                                   const Dictionary& queryParameters, const Dictionary& data, Callback callback) {
    Secure::Query query;
    // Without parameters the query stays unset.
    if (!queryParameters.empty()) query.emplace(queryParameters.begin(), queryParameters.end());
    switch (method) {
    // A GET carries no body, so data passed along with it is not sent.
    case HttpMethod::Get: return Secure::Get(baseUrl, path, {}, {}, std::move(callback), query);
    case HttpMethod::Post: return Secure::Post(baseUrl, path, {}, {}, data, std::move(callback), query);
    case HttpMethod::Put: return Secure::Put(baseUrl, path, {}, {}, data, std::move(callback), query);
    case HttpMethod::Patch: return Secure::Patch(baseUrl, path, {}, {}, data, std::move(callback), query);
    // The callback is dropped with the request and never called.
    default: Log::Warning("BaseRestClient: method not implemented:{}", EnumName(method));
    }
}

BaseRestClient::Dictionary BaseRestClient::Deserialize(const std::string& json) {
    // An empty body, such as that of a 204 answer, gives an empty dictionary without reaching the
    // parser.
    return json.empty() ? Dictionary() : FromJson<Dictionary>(Json::Parse(json));
}
