/*
 * Runs a match server without picture or sound: one process that plays matches until it is told to
 * quit. Options come from the command line or, for some, the environment, and are checked before
 * the engine starts. Serve then joins the back end, starts the game's services, passes the options
 * to the match and network managers, and enters the frame loop. The loop also measures what each
 * frame of a match costs in processor time.
 */
#include "app/App.h"
#include "app/StartUp.h"
#include "base/CommandLine.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/Version.h"
#include "core/services/AppDateTime.h"
#include "engine/audio/Sound.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Time.h"
#include "engine/system/RunLoop.h"
#include "match/manager/MatchDrill.h"
#include "match/manager/MatchManager.h"
#include "match/network/FrameCosts.h"
#include "match/network/MultiplayerManager.h"
#include "platform/backend/BackendFolder.h"
#include "server/api/DedicatedServerHandlerClient.h"
#include "server/roomservice/ServerRegion.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <unistd.h>

using namespace Engine;

namespace {

/// "host:port", split at the last colon.
std::optional<std::pair<std::string, int>> SplitHostAndPort(const std::string& text) {
    // The last colon splits, so a host that has colons itself stays whole: "[::1]:7000" gives
    // "[::1]" and 7000.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    int port = 0;
    const std::string digits = text.substr(colon + 1);
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // The number must use up all the digits: "7000x" stops early and is refused, as are an empty
    // port and one too large for an int. A minus sign does parse, and the range check catches it.
    if (problem != std::errc{} || end != digits.data() + digits.size() || port < 1 || port > 65535) return std::nullopt;
    return std::pair{text.substr(0, colon), port};
}

// CLI11 takes an empty result as success and other text as the error to show. Serve splits the
// text again, so both go by the same rule.
const CLI::Validator
    HostAndPort([](const std::string& text) { return SplitHostAndPort(text) ? std::string() : "expected HOST:PORT"; },
                "HOST:PORT");

// The two optionals tell "not given" from a number, so that the mode's own match time and the
// usual team size can stand. The region starts as the current one, so setting it again without the
// option changes nothing.
struct Options {
    std::string backendFolder;
    std::string services;
    std::string credential;
    std::string address = "127.0.0.1";
    int port = 0;
    std::string advertise;
    std::string region = ServerRegion();
    MultiplayerManager::StartRule startRule;
    std::optional<int> matchTime, teamSize;
    std::string drill;
};

// The options are bound by reference: parsing writes straight into the struct, which must
// therefore outlive the parse.
void DeclareOptions(CLI::App& line, Options& options) {
    line.set_version_flag("--version", std::string(ProgramVersion()));
    line.add_option("--backend", options.backendFolder, "The back end's public folder, for its certificates")
        ->required()
        ->check(CLI::ExistingDirectory)
        ->option_text("DIR");
    line.add_option("--services", options.services, "Where the back end listens for match servers")
        ->required()
        ->option_text("HOST:PORT");
    // Only the path is kept here; Serve reads the file.
    line.add_option("--credential", options.credential,
                    "A file that holds what names this server to the back end: one that the back end wrote, or the "
                    "operator's match-server-credential")
        ->required()
        ->check(CLI::ExistingFile)
        ->option_text("FILE");
    line.add_option("--listen", options.address, "The address for players (default: 127.0.0.1)")
        ->option_text("ADDRESS");
    line.add_option("--port", options.port, "Their UDP port (default: any free one)")
        ->check(CLI::Range(0, 65535))
        ->option_text("N");
    line.add_option("--advertise", options.advertise,
                    "Where players reach it, when that is not where it listens (default: there)")
        ->envname("GRAVIK_ADVERTISE")
        ->check(HostAndPort)
        ->option_text("HOST:PORT");
    line.add_option("--region", options.region, "The region that it reports (default: eu)")->option_text("NAME");

    MultiplayerManager::StartRule& rule = options.startRule;
    // From here on, as for --advertise, CLI11 looks at the environment only when the option is
    // missing from the command line, so the command line wins.
    line.add_option("--min-players", rule.minPlayersToStart,
                    "So many players start a match after the short wait (default: 2)")
        ->envname("GRAVIK_MIN_PLAYERS")
        ->check(CLI::PositiveNumber)
        ->option_text("N");
    line.add_option("--min-wait", rule.minTimeWaitForPlayers, "The short wait (default: 5)")
        ->envname("GRAVIK_MIN_WAIT")
        ->check(CLI::NonNegativeNumber)
        ->option_text("SECONDS");
    line.add_option("--max-wait", rule.maxTimeWaitForPlayers, "After this long, whoever is there plays (default: 15)")
        ->envname("GRAVIK_MAX_WAIT")
        ->check(CLI::NonNegativeNumber)
        ->option_text("SECONDS");
    line.add_option("--match-time", options.matchTime, "The length of a match (default: the mode's own)")
        ->envname("GRAVIK_MATCH_TIME")
        ->check(CLI::PositiveNumber)
        ->option_text("SECONDS");
    line.add_option("--team-size", options.teamSize, "Bots fill each team up to this (default: 4)")
        ->envname("GRAVIK_TEAM_SIZE")
        ->check(CLI::Range(1, 4))
        ->option_text("N");
    // The check runs only on a value that is given, so the empty default gets past it and reaches
    // MatchDrill::Named.
    line.add_option("--drill", options.drill,
                    "Arranges a moment for tests: double-kill, charged-ultimate or endless (default: none)")
        ->envname("GRAVIK_DRILL")
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(MatchDrill::Names), std::end(MatchDrill::Names))))
        ->option_text("NAME");
    // "The last six" counts the options from --min-players to --drill, so an option added after
    // them must change this text too.
    line.footer("--advertise and the last six may also be given as GRAVIK_ADVERTISE, GRAVIK_MIN_PLAYERS,\n"
                "GRAVIK_MIN_WAIT, GRAVIK_MAX_WAIT, GRAVIK_MATCH_TIME, GRAVIK_TEAM_SIZE and GRAVIK_DRILL, which reach\n"
                "the match servers that a back end starts.");
}

/// One frame for each physics step. A frame's cost runs from the start of its wait to the start of the next one's,
/// which is read without a system call.
void RunFrames(std::optional<MatchDrill> drill) {
    // Rounded because the division may fall just short of a whole number: a step of 0.02 s gives
    // 50 frames a second.
    Application::SetTargetFrameRate(Math::RoundToInt(1 / Time::PhysicsStepLength));
    FrameCosts costs;
    double before = RunLoop::ProcessorSecondsAtWait();
    while (!Application::IsQuitting()) {
        RunLoop::RunFrame();
        if (drill) drill->Step();
        // The frame before this one has ended.
        const double after = RunLoop::ProcessorSecondsAtWait();
        // Only frames that end with a match running are counted. Outside a match, Report is called
        // on each frame.
        if (MatchManager::MatchRunning())
            costs.Add(after - before);
        else
            costs.Report();
        // Moves on in both cases, so that the time between matches isn't charged to the first
        // frame of the next one.
        before = after;
    }
    // A quit in the middle of a match leaves the loop before the branch above could report it.
    costs.Report();
}

// The order matters: drawing and sound are turned off and the back end's details are set before
// StartUp::MatchServer, and the managers are fetched after it. They get their settings before the
// first frame runs.
void Serve(const Options& options) {
    Log::Info("Match server process {}", getpid());
    SetServerRegion(options.region);
    RenderDevice::NeverDraw();
    Sound::NeverPlay();
    Platform::BackendFolder::Join(options.backendFolder);
    // The folder serves for its certificates; the door for match servers is the one that
    // --services names.
    Platform::BackendFolder::OverrideAddress("matchServers", options.services);
    // Trimmed so that a line break at the file's end doesn't become part of the credential.
    DedicatedServerHandlerClient::SetCredential(Text::Trim(Files::Read(options.credential)));
    Vexlo::AppDateTime::TakeTimeFromMatchServersDoor();
    StartUp::MatchServer();

    MultiplayerManager& network = *App::Get<MultiplayerManager>();
    network.SetAddress(options.address);
    network.SetPort(options.port);
    // Without --advertise the text has no colon, so the split fails and no advertised address is
    // set.
    if (const auto advertised = SplitHostAndPort(options.advertise))
        network.SetAdvertisedAddress(advertised->first, advertised->second);
    network.SetStartRule(options.startRule);
    App::Get<MatchManager>()->SetServerMatchTime(options.matchTime);
    if (options.teamSize) App::Get<MatchManager>()->SetPlayersPerTeam(*options.teamSize);
    RunFrames(MatchDrill::Named(options.drill));
}

} // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): what escapes ends the program, with its message
int main(int argc, char** argv) {
    Options options;
    CLI::App line("Runs matches of Gravik Brawl, one after another.", "gravik-match-server");
    UseReadableHelp(line);
    DeclareOptions(line, options);
    if (const auto stop = ParseCommandLine(line, argc, argv)) return *stop;

    return RunLoop::RunProgram([&] { Serve(options); });
}
