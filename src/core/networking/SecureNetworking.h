#pragma once
#include "base/OrderedMap.h"
#include "core/services/ModuleData.h"
#include "platform/http/Http.h"

namespace Engine {
struct Picture;
}

namespace Vexlo::Modules {

class SecureNetworkingData final : public ModuleData {
    DESCRIBED(SecureNetworkingData)

public:
    static SecureNetworkingData& Data() { return Held<SecureNetworkingData>(); }

    /// Never log it.
    std::string clientCertificatePassword;
};

/// The HTTPS client for the game's own web services. It presents the client certificate, and accepts only a server
/// whose key is pinned and whose certificate is not self-signed. Each operation returns at once, and throws
/// `InvalidOperation` when there are no pinned certificates.
namespace SecureNetworking {

struct Response {
    Response(int statusCode, std::string data) : Data(std::move(data)), StatusCode(statusCode) {}

    /// 304 counts.
    bool IsSuccess() const;
    const std::string& DataAsText() const { return Data; }
    /// The body as a PNG or JPEG image, decoded once; null when it is none.
    std::shared_ptr<const Engine::Picture> DataAsTexture2D() const;

    std::string Data;
    int StatusCode;

private:
    mutable std::shared_ptr<const Engine::Picture> _texture;
};

/// Runs on the main thread, with null when there was no answer.
using Callback = std::function<void(const Response*)>;
/// Pairs whose value is empty are left out.
using Query = std::optional<Platform::NameValues>;
/// Sent as a flat JSON object.
using Dictionary = OrderedMap<std::string, std::string>;

// Basic credentials are sent when neither `login` nor `password` is empty.
void Get(const std::string& url, const std::string& path, const std::string& login, const std::string& password,
         Callback callback, const Query& query = {});
void Post(const std::string& url, const std::string& path, const std::string& login, const std::string& password,
          std::string data, Callback callback, const Query& query = {});
void Post(const std::string& url, const std::string& path, const std::string& login, const std::string& password,
          const Dictionary& parameters, Callback callback, const Query& query = {});
void Put(const std::string& url, const std::string& path, const std::string& login, const std::string& password,
         const Dictionary& parameters, Callback callback, const Query& query = {});
void Patch(const std::string& url, const std::string& path, const std::string& login, const std::string& password,
           const Dictionary& parameters, Callback callback, const Query& query = {});

} // namespace SecureNetworking
} // namespace Vexlo::Modules
