#pragma once
#include "core/networking/SecureNetworking.h"
#include "engine/scene/Component.h"

/// A link to a matchmaker on the same machine, over plain HTTP. The back end starts its match servers itself, so none
/// has to register.
class MatchMakerServerComm final : public Engine::Component {
    ENGINE_COMPONENT(MatchMakerServerComm)

public:
    struct Register {
        DESCRIBED(Register)
        struct Metadata {
            DESCRIBED(Metadata)
            std::string host, map, region;
        };
        std::string id, gameId, roomType;
        Metadata metadata;
    };

    void RegisterRoomMatchMaker() {}

    /// With a JSON body.
    static Platform::HttpRequest CreateRequest(const std::string& url, const std::string& path,
                                               Platform::HttpMethod method, std::string content);
    static void GetResponse(Platform::HttpRequest request, const Vexlo::Modules::SecureNetworking::Callback& callback);

private:
    std::string _urlLocal = "http://127.0.0.1:9002/games/";
};
