/*
 * Turns searches into seats on match servers and keeps those servers running. A search becomes a
 * ticket once its request commits; it is seated at once or retried by the one-second tick until it
 * lapses. Seating pushes an address and a secret to each player, the match server brings that
 * secret to AdmitPlayer, and EndMatch later pays the players and resets the room. The rooms and
 * waiting tickets behind all this live in memory only. Pointers to rooms are kept across commits,
 * which works because _rooms is a std::list from which nothing is erased.
 */
#include "backend/matches/Matchmaker.h"

#include "backend/matches/MatchResults.h"
#include "backend/players/Accounts.h"
#include "backend/server/Operator.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"
#include "data/ContentKey.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "engine/math/Random.h"
#include "engine/system/FreePort.h"
#include "platform/crypto/Digest.h"
#include "server/api/ClanRecords.h"
#include "server/api/Responses.h"
#include "server/api/Routes.h"
#include "server/api/UserProfileResponse.h"

namespace Backend {
namespace {

using namespace HandlerResponses;
using Access = Server::Access;

// Ranked searches have this one mode, unless the operator has fixed another.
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
// Counted down by Tick; until it reaches zero RoomFor passes the room over, though IsFree already
// holds.
constexpr int RestAfterLaunch = 2;
/// The longest name that the net allows.
constexpr size_t MaxHostLength = 253;
/// Random bytes in a seat's ticket and a match server's credential.
constexpr size_t TicketBytes = 16, CredentialBytes = 32;
/// The operator's names for the match servers started elsewhere, by the hashes of their credentials.
constexpr const char* RemoteServersSetting = "remoteMatchServers";
// The refusal in IssueCredential spells this number out, so the two must change together.
constexpr size_t MaxServerNameLength = 40;
/// In the private folder.
constexpr const char* CredentialFolder = "match-servers";
/// What the match servers that we start write, kept to two files of a bounded size.
constexpr const char* LogName = "match-servers.log";

// Hex doubles the length: 16 bytes become 32 characters, 32 bytes become 64.
std::string RandomText(size_t bytes) {
    return Text::ToHex(Crypto::RandomBytes(bytes));
}

/// The name under which a match server that we start is trusted. It has a colon, which an operator's name has not.
std::string LaunchedName(int port) {
    return "launched:" + std::to_string(port);
}

// "eu-west-1" passes, "eu_west" and "launched:7000" do not. The cast matters because isalnum is
// undefined for a negative char.
bool IsServerName(const std::string& name) {
    return !name.empty() && name.size() <= MaxServerNameLength &&
           std::ranges::all_of(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; });
}

// Beginners get the forced mode until they have played enough matches. It also serves when no
// modes are listed or the period is not positive, either of which would make the division or
// remainder below divide by zero.
GameMode CasualMode(int matchesPlayed) {
    const GameInfo::Casual& casual = GameCatalog::Rules().matchmaker.casual;
    if (matchesPlayed < casual.forceModeForStart.forceModeForNMatches || casual.gameModes.empty() ||
        casual.periodSeconds <= 0)
        return casual.forceModeForStart.gameMode;
    // Everyone gets the same mode within a period. With a period of 600 and three modes, second
    // 1500 gives 1500 / 600 = 2 and 2 % 3 = 2, the third mode; second 1800 wraps round to the
    // first.
    return casual.gameModes[Clock::UtcNow().UnixSeconds() / casual.periodSeconds % casual.gameModes.size()];
}

// With 3 matches played and maps that unlock at 0, 3 and 5, the first two are returned. A map not
// marked avaiable is left out whatever the count.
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
            // The caller searches as a party of one. Casual searches are answered on the ranked
            // route's push as well.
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
            // Asks the admitted list, not the seats, so a player who has since given up the seat
            // still passes until the room is reset.
            Demand(HasLetIn(request, request.Argument<UniqueId>(argument)), "The player is in no match of yours",
                   Refusal::NotFound);
            return Request::Done();
        });

    server.DescribingPlayer.Add(this, [this](Request&, Player& player, UserProfileResponse& record, bool own) {
        // The record of a current match carries the seat's ticket, so it is filled in only when
        // players read their own profile.
        if (own) record.currentMatch = CurrentMatchOf(player.Id());
    });
    // Launch hands this address to each process it starts, so it has to be set before the first
    // launch.
    server.Started.Add(this, [this](const Server::Addresses& addresses) { _servicesAddress = addresses.matchServers; });
    server.EverySecond.Add(this, &Matchmaker::Tick);
    server.MatchServerLeft.Add(this, [this](const std::string& name) {
        const auto room = std::ranges::find(_rooms, name, &Room::server);
        // Rooms with a process of ours are left alone here, since Tick watches the process itself
        // and starts it afresh.
        if (room == _rooms.end() || room->process) return;
        Log::Info("The match server {} has lost its connection", name);
        room->away = true;
    });
    Operator::AddCommand(server, "fix-matches MODE|any MAP|any", [this](Request&, const Operator::Arguments& words) {
        return FixMatches(words.at(0), words.at(1));
    });
    Operator::AddCommand(
        server, "match-server-credential NAME",
        [this](Request& request, const Operator::Arguments& words) { return IssueCredential(request, words.at(0)); });
    TrustRemoteServers();
    // Those of match servers that an earlier run started.
    std::error_code ignored;
    std::filesystem::remove_all(_server.PrivateFolder() / CredentialFolder, ignored);
}

// Restores what IssueCredential saved in earlier runs. It makes no rooms: each server gets one
// when it calls AdvertiseAddress.
void Matchmaker::TrustRemoteServers() {
    const Json known = _server.Data().Setting(RemoteServersSetting);
    if (!known.IsObject()) return;
    for (const auto& [name, hash] : known.Members()) _server.TrustMatchServer(name, hash.AsText());
}

// The plain credential leaves only through the return value; the setting keeps its hash.
std::string Matchmaker::IssueCredential(Request& request, const std::string& name) {
    Demand(IsServerName(name), "A match server's name is letters, digits and hyphens, 40 at most");
    const std::string credential = RandomText(CredentialBytes);
    Json known = request.Data().Setting(RemoteServersSetting);
    if (!known.IsObject()) known = Json::Object();
    known.Set(name, Server::CredentialHash(credential));
    request.Data().SetSetting(RemoteServersSetting, known);
    // Waits for the commit, so that a request that fails leaves the server's door in step with the
    // stored setting.
    request.AfterCommit(
        [this, name, credential] { _server.TrustMatchServer(name, Server::CredentialHash(credential)); });
    return credential;
}

std::string Matchmaker::FixMatches(const std::string& mode, const std::string& map) {
    const UniqueId mapId = ContentKey::IdOf("map/" + map);
    // Both words are checked before either field changes, so a wrong map leaves the fixed mode as
    // it was.
    Demand(mode == "any" || TryParseEnum<GameMode>(mode), "There is no such mode");
    Demand(map == "any" || std::ranges::count(GameCatalog::Rules().maps, mapId, &GameInfo::Map::mapId) > 0,
           "There is no such map");
    // "any" parses to no mode, which lifts the restriction. Tickets already waiting keep the mode
    // and maps they were made with, and a restart forgets both choices.
    _fixedMode = TryParseEnum<GameMode>(mode);
    _fixedMap = map == "any" ? std::nullopt : std::optional(mapId);
    return "New matches: " + mode + " on " + map;
}

// Checks and choices are made during the request, while profiles can be read; the rooms change
// only after the commit. The first of the party is its leader, so an empty party throws at
// party.at(0).
void Matchmaker::Search(Request& request, const std::vector<UniqueId>& party, GameType type, std::string pushRoute,
                        UniqueId squadId) {
    const auto matchesOf = [&](UniqueId id) { return request.GetPlayer(id).Profile().BattleStats().Matches(); };
    const int leaderMatches = matchesOf(party.at(0));
    Demand(type == GameType::Casual || leaderMatches >= GameCatalog::Rules().matchmaker.ranked.blockedForNMatches,
           "Ranked matches are still locked", Refusal::Forbidden);

    // The leader's count decides the ranked lock and the casual mode, but maps follow the least
    // experienced member. With counts of 20 and 3, a map that unlocks at 10 is not offered.
    int fewestMatches = leaderMatches;
    for (const UniqueId member : party) fewestMatches = std::min(fewestMatches, matchesOf(member));
    const GameMode mode = _fixedMode.value_or(type == GameType::Ranked ? RankedMode : CasualMode(leaderMatches));
    // A map fixed by the operator overrides the unlocks.
    const std::vector<UniqueId> maps = _fixedMap ? std::vector{*_fixedMap} : UnlockedMaps(fewestMatches);
    request.AfterCommit([this, ticket = Ticket{party, type, mode, maps, std::move(pushRoute), squadId}] {
        // Old seats and tickets go first, so that a player holds one seat at most and the party's
        // former places count as empty when a room is sought.
        for (const UniqueId member : ticket.party) Unseat(member);
        if (!Seat(ticket)) _waiting.push_back(ticket);
    });
}

// Finds seated players only; for one who is still waiting the answer is null.
Room* Matchmaker::RoomOf(UniqueId player) {
    const auto room = std::ranges::find_if(_rooms, [player](const Room& any) { return any.seats.Contains(player); });
    return room == _rooms.end() ? nullptr : &*room;
}

// Prefers a room that is still gathering, to fill matches before opening new ones. A free room
// takes on the ticket's type, mode and map here, so the caller must seat the party straight away.
Room* Matchmaker::RoomFor(const Ticket& ticket) {
    for (Room& room : _rooms) {
        const bool suits =
            room.type == ticket.type && room.mode == ticket.mode && std::ranges::count(ticket.maps, room.map) > 0;
        // The party must fit whole on the smaller team. With 3 on A and 2 on B, a party of two
        // makes 4 and fits, while a party of three makes 5 and does not.
        const bool fits = room.SeatsTaken(room.SmallerTeam()) + std::ssize(ticket.party) <= Room::TeamSize;
        // An empty room is skipped because its type, mode and map may be left from an earlier
        // match.
        if (!room.seats.empty() && room.age < GatheringTime && suits && fits && !room.away) return &room;
    }
    for (Room& room : _rooms) {
        if (!room.IsFree() || room.restingSeconds > 0 || room.away) continue;
        room.type = ticket.type;
        room.mode = ticket.mode;
        room.map = ticket.maps.at(Engine::Random::Range(0, static_cast<int>(ticket.maps.size())));
        // Free rooms age too. Without this, a room idle for over 90 seconds would be closed to
        // others at once and have its new seats cleared at the next tick.
        room.age = 0;
        return &room;
    }
    return nullptr;
}

// False means that no room would do, and then nothing has changed, so the caller may keep the
// ticket and try again.
bool Matchmaker::Seat(const Ticket& ticket) {
    Room* room = RoomFor(ticket);
    if (!room) return false;
    // Chosen once for the whole party. Asking again for each member would split friends, as every
    // seat taken can change which team is smaller.
    const Team team = room->SmallerTeam();
    FindMatchResponse found{
        {"200"},   room->Host(_server.GetSettings().publicHost), room->PublicPort(), room->map, ticket.squadId,
        room->mode};
    for (const UniqueId member : ticket.party) {
        // One response is reused for all, but each member gets a ticket of their own.
        found.ticket = RandomText(TicketBytes);
        room->seats.Set(member, {team, found.ticket});
        _server.Push(member, ticket.pushRoute, ToJson(found));
    }
    return true;
}

// A waiting ticket is dropped whole, even if only one of its party leaves. The room's admitted
// list is untouched, so a match left early can still pay.
void Matchmaker::Unseat(UniqueId player) {
    std::erase_if(_waiting, [player](const Ticket& ticket) { return std::ranges::count(ticket.party, player) > 0; });
    if (Room* room = RoomOf(player)) room->seats.Remove(player);
}

// Offers a way back into a match, hence only to those whom the match server has already let in; a
// fresh seat gives null.
std::shared_ptr<CurrentMatch> Matchmaker::CurrentMatchOf(UniqueId player) {
    const Room* room = RoomOf(player);
    // A match server that has lost its connection may be gone for good: nobody is sent back to it.
    if (!room || room->away || !room->seats.At(player).arrived) return nullptr;
    const Room::Seat& seat = room->seats.At(player);
    return std::make_shared<CurrentMatch>(CurrentMatch{room->Host(_server.GetSettings().publicHost), room->PublicPort(),
                                                       room->map, seat.team, room->mode, seat.ticket});
}

Room* Matchmaker::RoomOfCaller(const Request& request) {
    const auto room = std::ranges::find(_rooms, request.CallingMatchServer(), &Room::server);
    return room == _rooms.end() ? nullptr : &*room;
}

bool Matchmaker::HasLetIn(const Request& request, UniqueId player) {
    const Room* room = RoomOfCaller(request);
    return room && std::ranges::count(room->admitted, player) > 0;
}

// Checks the ticket that a player showed the match server and answers with the profile to play
// with. A wrong ticket gets a null response, not a refusal.
Json Matchmaker::AdmitPlayer(Request& request) {
    const auto id = request.Argument<UniqueId>("playerPublicId");
    const Json& ticket = request.Body()["ticket"];
    Room* room = RoomOfCaller(request);
    // An error would cancel the match server's other requests. The tickets are compared by their hashes, so that the
    // time taken tells nothing of the right one.
    if (!room || !room->seats.Contains(id) || !ticket.IsText() ||
        Crypto::Sha256(ticket.AsText()) != Crypto::Sha256(room->seats.At(id).ticket)) {
        Log::Info("A match server asked for a player who holds no seat of its room under that ticket");
        return Json::Object({{"response", nullptr}});
    }

    UserMatchProfileResponse answer{
        // It only has to be stable; the real token stays here.
        .playerPrivateId = UniqueId::GenerateName(id, "match"),
        .playerProfile =
            std::make_shared<UserProfileResponse>(_server.Get<Accounts>().PublicRecord(request, request.GetPlayer(id))),
        .roomInfo = UserMatchProfileResponse::Info{room->map, room->mode, EnumName(room->seats.At(id).team)},
    };
    if (const auto& clan = answer.playerProfile->clan; clan && clan->badge) answer.clan = {clan->name, clan->badge};
    request.AfterCommit([room, id] {
        // Being loaded keeps the room from being handed out again even if everyone gives up their
        // seat. Only a reset or a new launch clears it.
        room->loaded = room->seats.At(id).arrived = true;
        // The match server may ask again for a player who reconnects, and one entry is enough.
        if (std::ranges::count(room->admitted, id) == 0) room->admitted.push_back(id);
    });
    return Json::Object({{"response", ToJson(answer)}});
}

Json Matchmaker::AdvertiseAddress(Request& request) {
    const int port = request.Argument<int>("port"), advertisedPort = request.Argument<int>("advertisedPort");
    const auto host = request.Argument<std::string>("host");
    Demand(advertisedPort > 0 && advertisedPort <= std::numeric_limits<uint16_t>::max() && !host.empty() &&
               host.size() <= MaxHostLength,
           "That is not an address");
    // Null for a server's first call from elsewhere; the check below then accepts any port from 1
    // to 65535.
    const Room* known = RoomOfCaller(request);
    // We know the ports of those that we start; one started elsewhere may come back on another.
    Demand(known && known->process ? known->port == port : port > 0 && port <= std::numeric_limits<uint16_t>::max(),
           "That match server listens elsewhere", Refusal::Forbidden);
    Log::Info("The match server on port {} is reached at {}:{}", port, host, advertisedPort);
    // Takes the name and looks the room up again, since the room may not exist yet.
    request.AfterCommit([this, name = request.CallingMatchServer(), port, host, advertisedPort] {
        auto room = std::ranges::find(_rooms, name, &Room::server);
        if (room == _rooms.end()) {
            // One started elsewhere joins by saying where players reach it.
            room = _rooms.emplace(_rooms.end());
            room->server = name;
        }
        room->port = port;
        room->away = false;
        room->advertisedHost = host;
        room->advertisedPort = advertisedPort;
    });
    return Request::Done();
}

// Pays each reported player who was admitted, then resets the room for its next match. Lines for
// others are skipped without failing the rest.
Json Matchmaker::EndMatch(Request& request) {
    Room* room = RoomOfCaller(request);
    bool ended = false;
    for (const PlayedMatch& match : ReadMatchReport(request, true)) {
        const UniqueId id = match.line.playerPublicId;
        // A match server reports only on those whom it has let in.
        if (!HasLetIn(request, id)) {
            Log::Info("A match report names a player whom its server has not let in");
            continue;
        }
        // The room closes only on a report of its own mode, once gathering is over. At age 5 a
        // report still pays but leaves the room as it is; at 12 it ends the match. HasLetIn has
        // shown by now that room is not null.
        ended = ended || (room->mode == match.mode && room->age >= GatheringTime);
        if (Player* player = request.FindPlayer(id)) ApplyMatchResult(_server, request, *player, match);
    }
    // The reset waits for the commit, so the admitted list stays whole while lines are checked.
    // The new value is built before it is assigned, which carries process, name and address over
    // while seats, admitted, age and loaded return to their defaults.
    if (ended)
        request.AfterCommit([room] {
            *room = {std::move(room->process), room->port,           room->server,
                     RestAfterMatch,           room->advertisedHost, room->advertisedPort};
        });
    return Request::Done();
}

// Rooms come first, then the waiting tickets, so that a room whose rest ends in this second can be
// given out in it.
void Matchmaker::Tick() {
    Engine::BoundOutputFile(_server.PrivateFolder() / LogName);
    for (Room& room : _rooms) {
        room.restingSeconds = std::max(0, room.restingSeconds - 1);
        ++room.age;
        // Only a loaded room can be abandoned; a free one has no seats either and must not be
        // restarted for that.
        const bool abandoned = room.loaded && (room.seats.empty() || room.age > LongestMatch);
        // Nobody came within 90 seconds. As the room was never loaded, losing its seats makes it
        // free again without a restart.
        if (!room.loaded && room.age > ArrivalTime) room.seats.clear();
        if (!room.process) {
            // The operator's to restart; the room is kept, still away if it was, for when it tells us where it is
            // again.
            if (abandoned) {
                // The assignment below would set away back to false and let players be seated on a
                // server that cannot be reached.
                const bool away = room.away;
                room = {nullptr, room.port, room.server, RestAfterMatch, room.advertisedHost, room.advertisedPort};
                room.away = away;
            }
            continue;
        }
        // Logged before Launch replaces the process and its exit code with it.
        if (const auto exitCode = room.process->ExitCode())
            Log::Warning("The match server on port {} ended with code {}", room.port, *exitCode);
        if (abandoned || !room.process->IsRunning()) Launch(room);
    }
    // A ticket is tried on its first eight ticks and lapses on the ninth, with no push to tell the
    // player. The age is tested first, so a lapsed ticket is never seated. Older tickets stand
    // earlier in the list and choose first.
    std::erase_if(_waiting, [this](Ticket& ticket) { return ++ticket.age > TicketLife || Seat(ticket); });
    KeepOneWarm();
}

// Starts one server at most per tick. With a limit of 4 and three of ours in use, a fourth is
// started; at four, searches wait for a room. Servers started elsewhere do not count towards the
// limit.
void Matchmaker::KeepOneWarm() {
    const auto ours = std::ranges::count_if(_rooms, [](const Room& room) { return room.process != nullptr; });
    if (ours >= _server.GetSettings().matchServers || std::ranges::any_of(_rooms, &Room::IsFree)) return;
    Room room;
    Launch(room);
    _rooms.push_back(std::move(room));
}

std::filesystem::path Matchmaker::CredentialFile(int port) const {
    return _server.PrivateFolder() / CredentialFolder / (std::to_string(port) + ".credential");
}

/// Each start has a credential of its own, which reaches the match server in a file that only this user can read,
/// never on its command line or in its environment.
void Matchmaker::Launch(Room& room) {
    const Server::Settings& settings = _server.GetSettings();
    // Also restarts a room that has a process. The old name and credential file go before the new
    // port is picked: the system may give the same port again, and removing them later would take
    // away the new ones.
    if (room.process) room.process->Kill();
    if (!room.server.empty()) {
        _server.DistrustMatchServer(room.server);
        std::error_code ignored;
        std::filesystem::remove(CredentialFile(room.port), ignored);
    }
    const int port = Engine::FreePort(Engine::Protocol::Udp);
    const std::string credential = RandomText(CredentialBytes);
    // The file and the hash must both be in place before the process starts, as it reads the one
    // and is checked against the other.
    Files::WriteAtomically(CredentialFile(port), credential, Files::Access::OwnerOnly);
    _server.TrustMatchServer(LaunchedName(port), Server::CredentialHash(credential));
    auto process = std::make_unique<Engine::ChildProcess>(
        Engine::ChildProcess::Options{.program = Files::ProgramFolder() / "gravik-match-server",
                                      .arguments = {"--backend", settings.dataFolder, "--services", _servicesAddress,
                                                    "--listen", settings.listenAddress, "--port", std::to_string(port),
                                                    "--credential", CredentialFile(port).string()},
                                      .outputFile = _server.PrivateFolder() / LogName});
    // Replaces the whole room, so any seats, admitted players and age of the former process are
    // gone.
    room = {std::move(process), port, LaunchedName(port), RestAfterLaunch};
}

} // namespace Backend
