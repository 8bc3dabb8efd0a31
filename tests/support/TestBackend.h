#pragma once
#include "backend/server/BlockingClient.h"
#include "core/UniqueId.h"
#include "platform/backend/BackendProcess.h"

#include <chrono>

/// A connection that is logged in, for testing routes and for setting up what a journey needs.
class TestPlayer : public Backend::BlockingClient {
public:
    /// The empty token makes a new player.
    TestPlayer(const std::string& address, const std::filesystem::path& authority, UniqueId token,
               const std::string& from = {});

    /// Logs in again on this connection, and keeps the answer in `profile`.
    const Json& Reload();
    /// With the "stateHash" of the player's present balances.
    Json CallInSync(std::string_view route, Json body = Json::Object());
    /// The code of the error that the request is answered with; empty when it succeeds.
    std::string ErrorOf(std::string_view route, Json body = Json::Object());

    UniqueId token, id;
    /// The "response" of the latest login.
    Json profile;
};

/// The real `gravik-backend` in the test's folder. A fault in its log, or a match server's, fails the test.
class TestBackend : public Platform::BackendProcess {
public:
    /// The back end that players run; with `testHooks`, its test build, which can hold a request at its commit.
    explicit TestBackend(int matchServers = 0, std::vector<std::string> options = {}, bool testHooks = false);
    ~TestBackend();

    /// With test hooks: the next request on the route waits `each` before its commit and again after it. Returns once
    /// the request is held at that moment ("before" or "after"), which may be seconds later.
    void HoldAtCommit(std::string_view route, std::chrono::milliseconds each) const;
    void WaitUntilHeld(std::string_view route, std::string_view moment) const;

    /// For `DrivenGame::Options::backend`.
    std::filesystem::path PublicFolder() const { return DataFolder() / "public"; }
    /// An entry of the address file: "game" or "web".
    std::string Address(std::string_view name) const;
    std::filesystem::path Authority() const;
    /// The match servers' door, as the back end logged it.
    std::string MatchServersDoor() const;

    /// An operator's command, such as "grant all soft 500"; returns what it prints. It ends the connection of a player
    /// whom it changes, so that the client logs in again.
    std::string Admin(std::string_view command) const;
    /// The public ids of its players, in the order they were made.
    std::vector<std::string> PlayerIds() const;
    /// From the local address `from` when one is named, as from a machine of its own.
    std::unique_ptr<TestPlayer> LogIn(UniqueId token = {}, const std::string& from = {}) const;
    /// Waits until a match server of its own has said where players reach it, and gives the port that it listens on.
    int AdvertisedMatchServerPort() const;
    /// The process ids of the programs that it started, by the name that the system shows ("mosquitto").
    std::vector<int> Children(std::string_view name);
};
