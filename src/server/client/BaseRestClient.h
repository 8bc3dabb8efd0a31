#pragma once
#include "core/networking/SecureNetworking.h"
#include "engine/scene/Component.h"

/// The base of REST clients over secure networking. It sends no credentials.
class BaseRestClient : public Engine::Component {
    ENGINE_COMPONENT(BaseRestClient)

public:
    using Dictionary = Vexlo::Modules::SecureNetworking::Dictionary;
    using Callback = Vexlo::Modules::SecureNetworking::Callback;

    virtual std::string BaseUrl() const;

    /// The dictionary is the query of a GET, and the body of any other method.
    void CreateRequest(const std::string& path, Platform::HttpMethod method, const Dictionary& queryOrData,
                       Callback callback) const;
    void CreateRequest(const std::string& path, Platform::HttpMethod method, const Dictionary& queryParameters,
                       const Dictionary& data, Callback callback) const;
    /// A method other than GET, POST, PUT and PATCH is logged and dropped.
    static void CreateRequest(const std::string& baseUrl, const std::string& path, Platform::HttpMethod method,
                              const Dictionary& queryParameters, const Dictionary& data, Callback callback);

    static Dictionary Deserialize(const std::string& json);

private:
    std::string _urlProduction;
    std::string _urlStaging;
};
