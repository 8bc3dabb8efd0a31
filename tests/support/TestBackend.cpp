/*
 * Runs a back end process for a test and learns what it does by polling its log and reading the
 * files in its public folder. LogIn takes the address and the authority from there and makes a
 * TestPlayer, which logs in and keeps the token, id and profile of the answer for its later calls.
 * A wait that runs out adds a test failure and returns, with an empty or zero value where one is
 * due, so the test goes on. The destructor stops the process before it searches the logs for
 * faults.
 */
#include "support/TestBackend.h"

#include "backend/server/Operator.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "platform/backend/BackendFolder.h"
#include "server/api/Routes.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

/// The port of the first "The match server on port N is reached at" line that the back end logged.
std::optional<int> AdvertisedPort(std::string_view log) {
    constexpr std::string_view Before = "The match server on port ", After = " is reached at";
    for (size_t at = log.find(Before); at != std::string_view::npos; at = log.find(Before, at + 1)) {
        const std::string_view rest = log.substr(at + Before.size());
        // When the log ends in the middle of the number, the search gives npos, which becomes the
        // length of the rest. The line then lacks its ending and is passed over until a later
        // look.
        const size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
        if (digits > 0 && rest.substr(digits).starts_with(After))
            if (const std::optional<int> port = TryParseInt(rest.substr(0, digits))) return port;
    }
    return std::nullopt;
}

} // namespace

// The token has to be set before Reload, which sends it.
TestPlayer::TestPlayer(const std::string& address, const std::filesystem::path& authority, UniqueId token,
                       const std::string& from)
    : BlockingClient(address, authority, from), token(token) {
    Reload();
}

const Json& TestPlayer::Reload() {
    profile =
        Call(MetagameRoutes::AuthenticateUserRoute, Json::Object({{"AccessToken", ToJson(token)}, {"locale", "BR"}}))
            .Take("response");
    // The token of the answer replaces the one that was sent. A player made with the empty token
    // so logs in as the same player at the next Reload.
    token = FromJson<UniqueId>(profile["player"]["accessToken"]);
    id = FromJson<UniqueId>(profile["player"]["publicId"]);
    return profile;
}

// Logs in again first, so the balances are fresh. The hash is their exclusive or: 500 soft and 20
// hard give 480. `player` points into `profile` and holds until the next Reload.
Json TestPlayer::CallInSync(std::string_view route, Json body) {
    const Json& player = Reload()["player"];
    body.Set("stateHash", player["softCurrency"].AsInt() ^ player["hardCurrency"].AsInt());
    return Call(route, std::move(body));
}

// A body that brings its own "stateHash" is sent as it is, so a test can try a wrong one; an
// object without it gets the right one. Exceptions other than a refusal pass through to the test.
std::string TestPlayer::ErrorOf(std::string_view route, Json body) {
    try {
        if (body.IsObject() && !body.Contains("stateHash"))
            CallInSync(route, std::move(body));
        else
            Call(route, std::move(body));
        return {};
    } catch (const Backend::Refusal& refusal) {
        return refusal.Code();
    }
}

namespace {

// The counter gives each back end of one test process a folder of its own: backend-1, then
// backend-2.
std::filesystem::path NewFolder() {
    static int count = 0;
    return TestFolder() / ("backend-" + std::to_string(++count));
}

} // namespace

namespace {

// The number of match servers goes in front of the test's own options, the hooks' switch behind
// them.
std::vector<std::string> With(std::vector<std::string> options, int matchServers, bool testHooks) {
    options.insert(options.begin(), {"--match-servers", std::to_string(matchServers)});
    if (testHooks) options.push_back("--test-hooks");
    return options;
}

} // namespace

// `testHooks` both adds the switch and picks the program that knows it, so the two agree.
TestBackend::TestBackend(int matchServers, std::vector<std::string> options, bool testHooks)
    : BackendProcess(NewFolder(), With(std::move(options), matchServers, testHooks), Wait::UntilReady,
                     testHooks ? "gravik-backend-testing" : "gravik-backend") {}

// Admin splits the command at its spaces, so the route must not contain one.
void TestBackend::HoldAtCommit(std::string_view route, std::chrono::milliseconds each) const {
    Admin(fmt::format("hold-at-commit {} {}", route, each.count()));
}

void TestBackend::WaitUntilHeld(std::string_view route, std::string_view moment) const {
    const std::string line = fmt::format("Holding {} {} its commit", route, moment);
    // 600 looks, 100 ms apart, are about a minute. Each look searches the whole log, so a line
    // written before the call counts too.
    for (int waited = 0; waited < 600; ++waited) {
        if (Text::Contains(Files::TryRead(LogFile()).value_or(""), line)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "the back end never logged \"" << line << "\"";
}

TestBackend::~TestBackend() {
    // Stopped before the logs are read, so that what it writes while it shuts down is in them. A
    // test may have ended the process itself; then no exit code is checked.
    if (Process().IsRunning()) EXPECT_EQ(Process().Stop(std::chrono::seconds(20)), 0);
    for (const std::filesystem::path& file : {LogFile(), DataFolder() / "private/match-servers.log"}) {
        const std::string log = Files::TryRead(file).value_or("");
        // The last 4000 bytes are printed when the test has failed by now, which includes a bad
        // exit code above.
        if (testing::Test::HasFailure() && !log.empty())
            std::cerr << "---- " << file.filename().string() << " ends:\n"
                      << log.substr(log.size() - std::min<size_t>(log.size(), 4000));
        // The spaces around "critical" make it match as a word of its own; "Sanitizer" matches the
        // reports of the compiler's run-time checkers, such as AddressSanitizer.
        for (const std::string& line : Text::Split(log, '\n'))
            if (Text::Contains(line, " critical ") || Text::Contains(line, "Sanitizer"))
                ADD_FAILURE() << file.filename().string() << ": " << line;
    }
}

std::string TestBackend::Address(std::string_view name) const {
    return Json::Parse(Files::Read(PublicFolder() / Platform::BackendFolder::AddressFile)).At(name).AsText();
}

std::filesystem::path TestBackend::Authority() const {
    return PublicFolder() / Platform::BackendFolder::AuthorityFile;
}

std::string TestBackend::Admin(std::string_view command) const {
    return Backend::Operator::Send(DataFolder(), Text::Split(command, ' '));
}

std::vector<std::string> TestBackend::PlayerIds() const {
    std::vector<std::string> ids;
    // One player to a line, with the id as its first word.
    for (const std::string& line : Text::Split(Admin("players"), '\n'))
        if (!line.empty()) ids.push_back(Text::Split(line, ' ').at(0));
    return ids;
}

std::unique_ptr<TestPlayer> TestBackend::LogIn(UniqueId token, const std::string& from) const {
    return std::make_unique<TestPlayer>(Address("game"), Authority(), token, from);
}

std::string TestBackend::MatchServersDoor() const {
    // The back end names this door just after it says it is ready, so the line may be a moment behind.
    constexpr std::string_view Line = "Match servers reach us at ";
    for (int waited = 0; waited < 100; ++waited) {
        const std::string log = Files::TryRead(LogFile()).value_or("");
        // The end of the line must be there too, or an address that is still being written would
        // be returned cut short. If the line is missing, both searches give npos.
        const size_t at = log.find(Line), end = log.find_first_of("\r\n", at);
        if (at != std::string::npos && end != std::string::npos)
            return log.substr(at + Line.size(), end - at - Line.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the back end names no match servers' door";
    return "";
}

int TestBackend::AdvertisedMatchServerPort() const {
    // Waits about a minute, since a match server has to start before it can advertise.
    for (int waited = 0; waited < 600; ++waited) {
        if (const std::optional<int> port = AdvertisedPort(Files::TryRead(LogFile()).value_or(""))) return *port;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "no match server has advertised an address";
    return 0;
}

// Searches Linux's /proc, whose folders with a number for a name are processes. It finds direct
// children, not the children of those.
std::vector<int> TestBackend::Children(std::string_view name) {
    std::vector<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto pid = TryParseInt(entry.path().filename().string());
        if (!pid) continue;
        // A process may end between the listing and this read; its empty text is then skipped
        // below.
        const std::string stat = Files::TryRead(entry.path() / "stat").value_or("");
        // The name stands in brackets and may itself hold brackets or spaces, so it runs from the
        // first opening one to the last closing one.
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        // What follows the name is the state and then the parent's id: "812 (mosquitto) S 640"
        // gives "S" and "640".
        const auto fields = Text::Split(stat.substr(close + 2), ' ');
        // The system cuts this name to 15 characters, so a longer `name` finds nothing.
        if (stat.substr(open + 1, close - open - 1) == name && fields.size() > 1 &&
            ParseInt(fields[1]) == Process().Id())
            found.push_back(*pid);
    }
    return found;
}
