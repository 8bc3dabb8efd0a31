// Requests to the back end, as players and match servers send them. The first line of the input picks the door and
// the route ("players metagame.storeHandler.buyoffer" or "match game.matchHandler.matchended"), the rest is the body;
// an input that starts with
// "{" is taken as a whole frame. Every request must be answered, by a body or a refusal, and none may fault.
#include "backend/server/Peer.h"
#include "backend/server/Server.h"
#include "base/JsonMapping.h"
#include "base/Log.h"
#include "server/api/Routes.h"

#include "support/FuzzFolder.h"

using namespace Backend;

namespace {

class RecordingPeer final : public Peer {
public:
    using Peer::Peer;
    void Send(std::string_view payload) override { answers.emplace_back(payload); }
    /// The server marks it `closed` as it calls this.
    void Close() override {}

    std::vector<std::string> answers;
};

struct Fixture {
    Fixture() : server(Server::Settings{.dataFolder = folder.path, .matchServers = 0}) {
        // A player who is logged in, so that the routes behind the login are reached too.
        LogIn(player);
    }

    void LogIn(RecordingPeer& peer) {
        const Json body = Json::Object({{"AccessToken", ToJson(UniqueId())}, {"locale", "en"}});
        server.Receive(
            peer,
            Json::Object({{"id", 1}, {"route", MetagameRoutes::AuthenticateUserRoute}, {"body", body}}).ToString());
    }

    // Made before the server, and removed after it.
    FuzzFolder folder;
    Server server;
    RecordingPeer player{Door::Players}, stranger{Door::Players}, matchServer{Door::MatchServers};
};

/// Each request is answered, before any push that it causes, with its id and either a body or an error with a code.
void CheckAnswered(const RecordingPeer& peer, size_t before) {
    if (peer.closed) return;
    if (peer.answers.size() <= before) std::abort();
    const std::optional<Json> answer = Json::TryParse(peer.answers[before]);
    if (!answer || !(*answer)["id"].IsInteger()) std::abort();
    if ((*answer)["body"].IsNull() && !(*answer)["error"]["code"].IsText()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Log::Listener noFaults([](Log::Level level, std::string_view) {
        if (level == Log::Level::Fault) std::abort();
    });
    Log::SetConsoleLevel(Log::Level::Fault);
    static Fixture fixture;
    // Inputs come far faster than any client's requests, and the limit on a connection's pace would refuse them.
    for (RecordingPeer* each : {&fixture.player, &fixture.stranger, &fixture.matchServer}) each->requests = {};

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // A peer that the server closed comes back as a new connection.
    if (input.starts_with('{')) {
        fixture.stranger.closed = false;
        const size_t before = fixture.stranger.answers.size();
        fixture.server.Receive(fixture.stranger, input);
        CheckAnswered(fixture.stranger, before);
        return 0;
    }
    const size_t lineEnd = std::min(input.find('\n'), input.size());
    const std::string_view head = input.substr(0, lineEnd), body = input.substr(std::min(lineEnd + 1, size));
    const size_t space = head.find(' ');
    if (space == std::string_view::npos) return 0;
    const std::string_view door = head.substr(0, space);
    RecordingPeer& peer = door == "match" ? fixture.matchServer : fixture.player;
    // A kicked player logs in again, as the client would.
    if (peer.door == Door::Players && peer.player.IsEmpty()) fixture.LogIn(peer);
    peer.closed = false;
    Json frame = Json::Object({{"id", 7}, {"route", std::string(head.substr(space + 1))}});
    frame.Set("body", Json::TryParse(body).value_or(Json(body)));
    const size_t before = peer.answers.size();
    fixture.server.Receive(peer, frame.ToString());
    CheckAnswered(peer, before);
    // What it keeps of old answers only costs memory.
    for (RecordingPeer* each : {&fixture.player, &fixture.stranger, &fixture.matchServer}) each->answers.clear();
    return 0;
}
