/*
 * Runs the back end's server process, or sends one operator command to a back end that is already
 * running. The command line fills one settings object, which main completes and hands to Serve;
 * the admin subcommand uses only its data folder. Serve takes the folder's lock, opens the game
 * and web listeners around one shared server, then publishes their real ports in a file in the
 * folder's public part. Its network loop then holds the program until it stops.
 */
#include "backend/server/Network.h"
#include "backend/server/Operator.h"
#include "backend/web/WebServer.h"
#include "base/CommandLine.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Version.h"
#include "core/networking/SecureNetworking.h"
#include "engine/system/FolderLock.h"
#include "engine/system/UserFolders.h"
#include "platform/backend/BackendFolder.h"

#include <csignal>

#include <CLI/CLI.hpp>

using namespace Backend;

namespace {

/// How long a back end waits for the one before it in the same folder to end, such as a crashed client's.
constexpr std::chrono::seconds LockPatience{5};

/// The test build (gravik-backend-testing) takes `--test-hooks`; the players' program refuses it.
#ifdef GRAVIK_TEST_BUILD
constexpr bool TestBuild = true;
#else
constexpr bool TestBuild = false;
#endif

/// Where the match servers that it starts reach their door.
std::string MatchServersHost(const Server::Settings& settings) {
    // The wildcard address can be listened on but names no host to connect to, so loopback stands
    // in for it, as it does when no port is set for match servers elsewhere.
    return settings.matchServerPort == 0 || settings.listenAddress == "0.0.0.0" ? "127.0.0.1" : settings.listenAddress;
}

void Serve(const Server::Settings& settings) {
    // Writing to a connection that its peer has closed then returns an error instead of killing
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    const Engine::FolderLock lock(settings.dataFolder, "back end", LockPatience);
    const std::filesystem::path addressFile = settings.dataFolder / "public" / Platform::BackendFolder::AddressFile;
    // This comes after the lock, so that a back end still waiting for the folder can't remove the
    // file of the one that runs. Removing it before the slow steps keeps a client from reading the
    // ports of an earlier run.
    std::filesystem::remove(addressFile);

    // The network and the web server are built on this object and declared after it, so they are
    // destroyed before it. The lock goes last.
    Server server(settings);
    const auto certificates =
        Platform::BackendCertificates::Ensure(settings.dataFolder, {settings.publicHost},
                                              Vexlo::Modules::SecureNetworkingData::Data().clientCertificatePassword);
    Network network(server, certificates.game);
    const WebServer web(server, certificates.web);
    // The ports are asked of the listeners rather than taken from the settings, where 0 stands for
    // any free port.
    const Server::Addresses addresses{
        fmt::format("{}:{}", settings.publicHost, network.PortOf(Door::Players)),
        fmt::format("https://{}:{}", settings.publicHost, web.Port()),
        fmt::format("{}:{}", MatchServersHost(settings), network.PortOf(Door::MatchServers)), certificates};
    server.Started.Raise(addresses);
    Operator::Publish(server, network.PortOf(Door::Operator));
    // Written last, once both listeners have their ports and the operator's door is published:
    // whoever finds the file can take the back end as ready. The atomic write keeps a reader from
    // seeing half of it.
    Files::WriteAtomically(addressFile, Json::Object({{"game", addresses.game}, {"web", addresses.web}}).ToString());

    Log::Info("Ready on {}. Players join with --backend {}", addresses.game, addressFile.parent_path().string());
    Log::Info("Match servers reach us at {}", addresses.matchServers);
    network.Run();
    Log::Info("Stopping");
}

} // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): what escapes ends the program, with its message
int main(int argc, char** argv) {
    Server::Settings settings{.dataFolder = Engine::UserFolders::Default() / "backend"};
    Operator::Arguments words;

    CLI::App line("The online services of Gravik Brawl: accounts, items, matchmaking, chat and content.",
                  "gravik-backend");
    UseReadableHelp(line);
    line.set_version_flag("--version", std::string(ProgramVersion()));
    line.add_option("--data-dir", settings.dataFolder, "Where its files are kept")->option_text("DIR");
    line.add_option("--listen", settings.listenAddress, "The address to listen on")
        ->check(CLI::ValidIPV4)
        ->option_text("ADDRESS [127.0.0.1]");
    const auto* host =
        line.add_option("--public-host", settings.publicHost, "The address that players connect to, if it is another")
            ->option_text("HOST");
    line.add_option("--port", settings.gamePort, "The game port (default: a free one)")
        ->check(CLI::Range(0, 65535))
        ->option_text("N");
    line.add_option("--web-port", settings.webPort, "The HTTPS port (default: a free one)")
        ->check(CLI::Range(0, 65535))
        ->option_text("N");
    line.add_option("--match-servers", settings.matchServers, "How many matches can run at once")
        ->check(CLI::Range(0, 256))
        ->option_text("N [4]");
    // Unlike the two ports above, 0 is refused here, because MatchServersHost reads it as no port
    // for other hosts.
    line.add_option("--match-server-port", settings.matchServerPort,
                    "Where match servers on other hosts reach it, with the operator's match-server-credential "
                    "(default: loopback only)")
        ->check(CLI::Range(1, 65535))
        ->option_text("N");
    auto* hooks = line.add_flag("--test-hooks", settings.testHooks,
                                "Lets the operator hold a request at its commit (the test build only)");
    if (!TestBuild) hooks->group("");
    auto* admin = line.add_subcommand("admin", "Give a command to the running back end; \"admin help\" lists them");
    // Falling through lets the main options follow the subcommand, as in "admin help --data-dir
    // DIR".
    admin->fallthrough()->add_option("words", words, "The command and its arguments")->required();

    if (const auto stop = ParseCommandLine(line, argc, argv)) return *stop;
    // The players' program still parses the flag, so using it ends here with this message rather
    // than as an unknown option.
    if (settings.testHooks && !TestBuild) {
        fmt::print(stderr, "--test-hooks is for the back end's test build; this program refuses it\n");
        return BadOptionExitCode;
    }
    try {
        // With only --listen given, players are sent to that same address. The wildcard is no use
        // to them, so with it the setting keeps its default.
        if (!*host && settings.listenAddress != "0.0.0.0") settings.publicHost = settings.listenAddress;
        settings.dataFolder = std::filesystem::absolute(settings.dataFolder);
        if (*admin)
            fmt::print("{}\n", Operator::Send(settings.dataFolder, words));
        else
            Serve(settings);
        return 0;
    } catch (const std::exception& problem) {
        fmt::print(stderr, "{}\n", problem.what());
        return 1;
    }
}
