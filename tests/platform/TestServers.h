#pragma once
#include "base/Json.h"
#include "platform/backend/BackendCertificates.h"
#include "platform/http/Http.h"

#include <functional>
#include <map>

/// Makes a back end's certificates in the test's folder, once, and joins it.
Platform::BackendCertificates JoinTestBackend();

/// A real HTTPS server on loopback, which is the joined back end's "{web}" while it lives.
class TestWebServer {
public:
    struct Request {
        std::string method;
        /// The path with its query, as sent.
        std::string target;
        std::string body;
        std::string authorization;
        bool hasClientCertificate = false;
    };

    /// By default it presents the back end's own web certificate.
    explicit TestWebServer(std::optional<Crypto::Identity> identity = {});
    ~TestWebServer();

    /// Paths that were not given answer 404.
    void Serve(const std::string& path, std::string body, int status = 200);
    std::string Url() const;
    std::vector<Request> Requests() const;

private:
    struct Server;
    std::unique_ptr<Server> _server;
};

/// A scripted game server on loopback that speaks the real wire over TLS. It is "{game}" and "{matchServers}", serves
/// the latest connection, and runs only inside `Until`.
class TestGameServer {
public:
    explicit TestGameServer(std::optional<Crypto::Identity> identity = {});
    ~TestGameServer();

    /// Steps the game and the server until the condition holds.
    [[nodiscard]] bool Until(const std::function<bool()>& condition);
    /// Waits for the oldest request that the test has not taken yet: {"id", "route", "body"}.
    Json NextRequest();

    void Answer(const Json& request, Json body);
    void Refuse(const Json& request, Json error);
    void Push(const std::string& route, Json body);
    void SendBytes(std::string bytes);
    void DropConnection();

    /// When set, it answers every request at once.
    std::function<Json(const Json& request)> respond;
    /// All that have arrived.
    std::vector<Json> requests;

private:
    struct Server;
    std::unique_ptr<Server> _server;
    size_t _taken = 0;
};
