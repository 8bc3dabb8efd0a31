#include "backend/web/WebServer.h"

#include "backend/chat/ChatBroker.h"
#include "backend/web/ServedContent.h"
#include "base/Files.h"
#include "base/Format.h"
#include "core/services/RemoteConfigData.h"
#include "engine/assets/Resources.h"
#include "platform/crypto/Digest.h"

#include <httplib.h>

namespace Backend {
namespace {

namespace fs = std::filesystem;
using HttpRequest = httplib::Request;
using HttpResponse = httplib::Response;

constexpr int Unauthorized = 401, Forbidden = 403, NotFound = 404, HistoryLimit = 40;
constexpr size_t Threads = 8, MaxRequestBytes = 4096;
constexpr std::string_view BearerPrefix = "Bearer ";

void ServeConfiguration(httplib::Server& web, const fs::path& file) {
    const auto& access = Vexlo::Modules::RemoteConfigModule::RemoteConfigData::Data().Access;
    const std::string expected =
        Crypto::Sha256("Basic " + Crypto::ToBase64(access.productionUserName + ":" + access.productionPassword));
    web.Get("/config", [file, expected](const HttpRequest& request, HttpResponse& response) {
        if (Crypto::Sha256(request.get_header_value("Authorization")) != expected)
            response.status = Unauthorized;
        else
            response.set_content(Files::TryRead(file).value_or("{}"), "application/json");
    });
}

void ServeCalibration(httplib::Server& web, const std::vector<ServedContent::File>& files) {
    for (const ServedContent::File& file : files)
        web.Get("/calibration/" + file.hash, [&file](const HttpRequest&, HttpResponse& response) {
            response.set_content(file.text, "application/json");
        });
}

void ServeBundles(httplib::Server& web, const std::vector<fs::path>& folders) {
    web.Get("/bundles/([^/]{1,200})", [folders](const HttpRequest& request, HttpResponse& response) {
        const std::string name = request.matches[1];
        for (const fs::path& folder : folders)
            if (const auto bytes = Files::IsPlainName(name) ? Files::TryRead(folder / name) : std::nullopt)
                return response.set_content(*bytes, "application/octet-stream");
        response.status = NotFound;
    });
}

/// The last messages of a room, oldest first, for a player who may read it.
void ServeHistory(httplib::Server& web, const ChatBroker& chat) {
    web.Get("/history/(.{1,200})", [&chat](const HttpRequest& request, HttpResponse& response) {
        const auto limit = TryParseInt(request.get_param_value("limit"));
        // The player's access token, which the broker also takes as their password.
        const std::string authorization = request.get_header_value("Authorization");
        const std::string_view token = std::string_view(authorization).starts_with(BearerPrefix)
                                           ? std::string_view(authorization).substr(BearerPrefix.size())
                                           : std::string_view();
        const auto records = chat.History(request.matches[1], request.get_param_value("userid"), token,
                                          std::clamp(limit.value_or(HistoryLimit), 0, HistoryLimit));
        if (!records) {
            response.status = Forbidden;
            return;
        }
        Json answer = Json::Array();
        for (const ChatBroker::HistoryRecord& record : *records)
            answer.Add(Json::Object(
                {{"timestamp", record.timestamp.ToIso()}, {"payload", record.payload}, {"topic", record.topic}}));
        response.set_content(answer.ToString(), "application/json");
    });
}

} // namespace

struct WebServer::Listener {
    httplib::SSLServer web;
    std::jthread thread;
};

WebServer::WebServer(const Server& server, const Platform::IdentityFiles& identity)
    : _listener(new Listener{{identity.certificate.c_str(), identity.key.c_str()}}) {
    const Server::Settings& settings = server.GetSettings();
    httplib::SSLServer& web = _listener->web;
    web.new_task_queue = [] { return new httplib::ThreadPool(Threads); };
    web.set_payload_max_length(MaxRequestBytes);
    web.set_tcp_nodelay(true);
    // An idle connection would hold a thread, and delay the stop.
    web.set_keep_alive_max_count(1);
    // The library's default lets a second server share a port unnoticed.
    web.set_socket_options([](int socket) {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });

    ServeConfiguration(web, settings.dataFolder / "config.json");
    ServeCalibration(web, server.Get<ServedContent>().CalibrationFiles());
    ServeBundles(web, {settings.dataFolder / "bundles", Engine::Resources::DataFolder() / "bundles"});
    ServeHistory(web, server.Get<ChatBroker>());
    web.Get("/time", [](const HttpRequest&, HttpResponse& response) {
        response.set_content(std::to_string(Clock::UtcNow().UnixSeconds()), "text/plain");
    });
    web.Get("/update", [](const HttpRequest&, HttpResponse& response) {
        response.set_content("This server needs a newer Gravik Brawl. Update your copy and run ./play again.\n",
                             "text/plain");
    });

    _port = settings.webPort == 0                                        ? web.bind_to_any_port(settings.listenAddress)
            : web.bind_to_port(settings.listenAddress, settings.webPort) ? settings.webPort
                                                                         : -1;
    if (_port < 0)
        throw Error(ErrorKind::Io, fmt::format("Cannot listen on {}:{}", settings.listenAddress, settings.webPort));
    _listener->thread = std::jthread([&web] { web.listen_after_bind(); });
    // Stopping a server that has not begun to listen does nothing.
    while (!web.is_running()) std::this_thread::yield();
}

WebServer::~WebServer() {
    _listener->web.stop();
}

} // namespace Backend
