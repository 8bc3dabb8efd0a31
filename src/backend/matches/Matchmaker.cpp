#include "backend/matches/Matchmaker.h"

#include "backend/matches/MatchResults.h"
#include "backend/players/Accounts.h"
#include "backend/server/Operator.h"
#include "base/Files.h"
#include "base/Log.h"
#include "data/ContentKey.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "engine/math/Random.h"
#include "engine/system/FreePort.h"
#include "server/api/ClanRecords.h"
#include "server/api/Responses.h"
#include "server/api/Routes.h"
#include "server/api/UserProfileResponse.h"

namespace Backend {
namespace {

using namespace HandlerResponses;
using Access = Server::Access;

constexpr GameMode RankedMode = GameMode::Conquest;

// In seconds.
/// The client gives a search up after ten.
constexpr int TicketLife = 8;
/// Others may join a room this long after it was opened.
constexpr int GatheringTime = 12;
/// A seat is held for longer than the download of a map may take.
constexpr int ArrivalTime = 90;
/// With overtime. A server that has not reported by then has been left by everyone.
constexpr int LongestMatch = 15 * 60;
/// A match server restarts three seconds after its report.
constexpr int RestAfterMatch = 5;
constexpr int RestAfterLaunch = 2;
/// The longest name that the net allows.
constexpr size_t MaxHostLength = 253;

GameMode CasualMode(int matchesPlayed) {
    const GameInfo::Casual& casual = GameCatalog::Rules().matchmaker.casual;
    if (matchesPlayed < casual.forceModeForStart.forceModeForNMatches || casual.gameModes.empty() ||
        casual.periodSeconds <= 0)
        return casual.forceModeForStart.gameMode;
    return casual.gameModes[Clock::UtcNow().UnixSeconds() / casual.periodSeconds % casual.gameModes.size()];
}

std::vector<UniqueId> UnlockedMaps(int matchesPlayed) {
    std::vector<UniqueId> maps;
    for (const GameInfo::Map& map : GameCatalog::Rules().maps)
        if (map.avaiable && matchesPlayed >= map.matchesToUnlock) maps.push_back(map.mapId);
    return maps;
}

} // namespace

BACKEND_SERVICE(Matchmaker);

Matchmaker::Matchmaker(Server& server) : _server(server) {
    for (const auto& [route, type] : {std::pair{MetagameRoutes::FindMatchRoute, GameType::Ranked},
                                      {MetagameRoutes::FindCasualMatchRoute, GameType::Casual}})
        server.Serve(route, Access::LoggedIn, [this, type](Request& request) {
            Search(request, {request.CallerInSync().Id()}, type, MetagameRoutes::FindMatchRoute);
            return Request::Done();
        });
    server.Serve(MetagameRoutes::CurrentMatchRoute, Access::LoggedIn, [this](Request& request) {
        const auto match = CurrentMatchOf(request.GetPeer().player);
        return match ? ToJson(match) : Request::Done();
    });
    server.Serve(MatchServerRoutes::GetPlayerProfileRoute, Access::MatchServer, this, &Matchmaker::AdmitPlayer);
    server.Serve(MatchServerRoutes::MatchEndedRoute, Access::MatchServer, this, &Matchmaker::EndMatch);
    server.Serve(MatchServerRoutes::AdvertiseAddressRoute, Access::MatchServer, this, &Matchmaker::AdvertiseAddress);
    // Respawning and using a consumable cost nothing in this balance, so there is only the player to check.
    for (const auto& [route, argument] : {std::pair{MatchServerRoutes::NotifyRespawnNowRoute, "playerPublicId"},
                                          {MatchServerRoutes::UseConsumableRoute, "publicId"}})
        server.Serve(route, Access::MatchServer, [this, argument](Request& request) {
            Demand(RoomOf(request.Argument<UniqueId>(argument)) != nullptr, "The player is in no match",
                   Refusal::NotFound);
            return Request::Done();
        });

    server.DescribingPlayer.Add(this, [this](Request&, Player& player, UserProfileResponse& record, bool own) {
        if (own) record.currentMatch = CurrentMatchOf(player.Id());
    });
    server.Started.Add(this, [this](const Server::Addresses& addresses) { _servicesAddress = addresses.matchServers; });
    server.EverySecond.Add(this, &Matchmaker::Tick);
    Operator::AddCommand(server, "fix-matches MODE|any MAP|any", [this](Request&, const Operator::Arguments& words) {
        return FixMatches(words.at(0), words.at(1));
    });
}

std::string Matchmaker::FixMatches(const std::string& mode, const std::string& map) {
    const UniqueId mapId = ContentKey::IdOf("map/" + map);
    Demand(mode == "any" || TryParseEnum<GameMode>(mode), "There is no such mode");
    Demand(map == "any" || std::ranges::count(GameCatalog::Rules().maps, mapId, &GameInfo::Map::mapId) > 0,
           "There is no such map");
    _fixedMode = TryParseEnum<GameMode>(mode);
    _fixedMap = map == "any" ? std::nullopt : std::optional(mapId);
    return "New matches: " + mode + " on " + map;
}

void Matchmaker::Search(Request& request, const std::vector<UniqueId>& party, GameType type, std::string pushRoute,
                        UniqueId squadId) {
    const auto matchesOf = [&](UniqueId id) { return request.GetPlayer(id).Profile().BattleStats().Matches(); };
    const int leaderMatches = matchesOf(party.at(0));
    Demand(type == GameType::Casual || leaderMatches >= GameCatalog::Rules().matchmaker.ranked.blockedForNMatches,
           "Ranked matches are still locked", Refusal::Forbidden);

    int fewestMatches = leaderMatches;
    for (const UniqueId member : party) fewestMatches = std::min(fewestMatches, matchesOf(member));
    const GameMode mode = _fixedMode.value_or(type == GameType::Ranked ? RankedMode : CasualMode(leaderMatches));
    const std::vector<UniqueId> maps = _fixedMap ? std::vector{*_fixedMap} : UnlockedMaps(fewestMatches);
    request.AfterCommit([this, ticket = Ticket{party, type, mode, maps, std::move(pushRoute), squadId}] {
        for (const UniqueId member : ticket.party) Unseat(member);
        if (!Seat(ticket)) _waiting.push_back(ticket);
    });
}

Room* Matchmaker::RoomOf(UniqueId player) {
    const auto room = std::ranges::find_if(_rooms, [player](const Room& any) { return any.seats.Contains(player); });
    return room == _rooms.end() ? nullptr : &*room;
}

Room* Matchmaker::RoomFor(const Ticket& ticket) {
    for (Room& room : _rooms) {
        const bool suits =
            room.type == ticket.type && room.mode == ticket.mode && std::ranges::count(ticket.maps, room.map) > 0;
        const bool fits = room.SeatsTaken(room.SmallerTeam()) + std::ssize(ticket.party) <= Room::TeamSize;
        if (!room.seats.empty() && room.age < GatheringTime && suits && fits) return &room;
    }
    for (Room& room : _rooms) {
        if (!room.IsFree() || room.restingSeconds > 0) continue;
        room.type = ticket.type;
        room.mode = ticket.mode;
        room.map = ticket.maps.at(Engine::Random::Range(0, static_cast<int>(ticket.maps.size())));
        room.age = 0;
        return &room;
    }
    return nullptr;
}

bool Matchmaker::Seat(const Ticket& ticket) {
    Room* room = RoomFor(ticket);
    if (!room) return false;
    const Team team = room->SmallerTeam();
    const FindMatchResponse found{
        {"200"},   room->Host(_server.GetSettings().publicHost), room->PublicPort(), room->map, ticket.squadId,
        room->mode};
    for (const UniqueId member : ticket.party) {
        room->seats.Set(member, {team});
        _server.Push(member, ticket.pushRoute, ToJson(found));
    }
    return true;
}

void Matchmaker::Unseat(UniqueId player) {
    std::erase_if(_waiting, [player](const Ticket& ticket) { return std::ranges::count(ticket.party, player) > 0; });
    if (Room* room = RoomOf(player)) room->seats.Remove(player);
}

std::shared_ptr<CurrentMatch> Matchmaker::CurrentMatchOf(UniqueId player) {
    const Room* room = RoomOf(player);
    if (!room || !room->seats.At(player).arrived) return nullptr;
    return std::make_shared<CurrentMatch>(CurrentMatch{room->Host(_server.GetSettings().publicHost), room->PublicPort(),
                                                       room->map, room->seats.At(player).team, room->mode});
}

Json Matchmaker::AdmitPlayer(Request& request) {
    const auto id = request.Argument<UniqueId>("playerPublicId");
    Room* room = RoomOf(id);
    // An error would cancel the match server's other requests.
    if (!room) return Json::Object({{"response", nullptr}});

    UserMatchProfileResponse answer{
        // It only has to be stable; the real token stays here.
        .playerPrivateId = UniqueId::GenerateName(id, "match"),
        .playerProfile =
            std::make_shared<UserProfileResponse>(_server.Get<Accounts>().PublicRecord(request, request.GetPlayer(id))),
        .roomInfo = UserMatchProfileResponse::Info{room->map, room->mode, EnumName(room->seats.At(id).team)},
    };
    if (const auto& clan = answer.playerProfile->clan; clan && clan->badge) answer.clan = {clan->name, clan->badge};
    request.AfterCommit([room, id] { room->loaded = room->seats.At(id).arrived = true; });
    return Json::Object({{"response", ToJson(answer)}});
}

Json Matchmaker::AdvertiseAddress(Request& request) {
    const int port = request.Argument<int>("port"), advertisedPort = request.Argument<int>("advertisedPort");
    const auto host = request.Argument<std::string>("host");
    Demand(advertisedPort > 0 && advertisedPort <= std::numeric_limits<uint16_t>::max() && !host.empty() &&
               host.size() <= MaxHostLength,
           "That is not an address");
    const auto found = std::ranges::find(_rooms, port, &Room::port);
    Demand(found != _rooms.end(), "No match server of ours listens on that port", Refusal::NotFound);
    Room* room = &*found;
    Log::Info("The match server on port {} is reached at {}:{}", port, host, advertisedPort);
    request.AfterCommit([room, host, advertisedPort] {
        room->advertisedHost = host;
        room->advertisedPort = advertisedPort;
    });
    return Request::Done();
}

Json Matchmaker::EndMatch(Request& request) {
    for (const PlayedMatch& match : ReadMatchReport(request, true)) {
        const UniqueId id = match.line.playerPublicId;
        Room* room = RoomOf(id);
        // Someone who has gone on to another match is paid, but says nothing about which room this is.
        if (room && room->seats.At(id).arrived && room->mode == match.mode && room->age >= GatheringTime)
            request.AfterCommit([room] {
                *room = {std::move(room->process), room->port, RestAfterMatch, room->advertisedHost,
                         room->advertisedPort};
            });
        if (Player* player = request.FindPlayer(id)) ApplyMatchResult(_server, request, *player, match);
    }
    return Request::Done();
}

void Matchmaker::Tick() {
    for (Room& room : _rooms) {
        room.restingSeconds = std::max(0, room.restingSeconds - 1);
        ++room.age;
        const bool abandoned = room.loaded && (room.seats.empty() || room.age > LongestMatch);
        if (!room.loaded && room.age > ArrivalTime) room.seats.clear();
        if (const auto exitCode = room.process->ExitCode())
            Log::Warning("The match server on port {} ended with code {}", room.port, *exitCode);
        if (abandoned || !room.process->IsRunning()) Launch(room);
    }
    std::erase_if(_waiting, [this](Ticket& ticket) { return ++ticket.age > TicketLife || Seat(ticket); });
    KeepOneWarm();
}

void Matchmaker::KeepOneWarm() {
    if (std::ssize(_rooms) >= _server.GetSettings().matchServers || std::ranges::any_of(_rooms, &Room::IsFree)) return;
    Room room;
    Launch(room);
    _rooms.push_back(std::move(room));
}

void Matchmaker::Launch(Room& room) {
    const Server::Settings& settings = _server.GetSettings();
    if (room.process) room.process->Kill();
    const int port = Engine::FreePort(Engine::Protocol::Udp);
    auto process = std::make_unique<Engine::ChildProcess>(
        Engine::ChildProcess::Options{.program = Files::ProgramFolder() / "gravik-match-server",
                                      .arguments = {"--backend", settings.dataFolder, "--services", _servicesAddress,
                                                    "--listen", settings.listenAddress, "--port", std::to_string(port)},
                                      .outputFile = _server.PrivateFolder() / "match-servers.log"});
    room = {std::move(process), port, RestAfterLaunch};
}

} // namespace Backend
