// What each program says when the machine cannot give it what it needs: one line that names the cause, and a failing
// exit code, rather than a trail of later faults.
#include "base/Files.h"
#include "base/Text.h"
#include "engine/system/ChildProcess.h"
#include "support/DrivenGame.h"
#include "support/EngineTest.h"
#include "support/TestBackend.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr int FailureExitCode = 1;

struct Outcome {
    std::optional<int> exitCode;
    std::vector<std::string> lines;
};

std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

Outcome RunProgram(const std::string& name, std::filesystem::path program, std::vector<std::string> arguments,
                   std::map<std::string, std::string> environment = {}) {
    const auto output = ShotsFolder() / (name + ".log");
    std::filesystem::remove(output);
    Engine::ChildProcess child({std::move(program), std::move(arguments), std::move(environment), output});
    Outcome outcome{child.WaitForExit(120s), {}};
    if (!outcome.exitCode) child.Kill();
    outcome.lines = LinesOf(output);
    return outcome;
}

/// A line of the program's own log that reports progress: "12:00:00.000 info    ...".
bool IsProgress(std::string_view line) {
    constexpr size_t TimeLength = 12;
    const std::string_view level = line.size() > TimeLength ? line.substr(TimeLength + 1) : "";
    return line.size() > TimeLength && line[2] == ':' && line[8] == '.' &&
           (level.starts_with("info") || level.starts_with("warning"));
}

/// The one line that names the cause, and nothing else but progress: no second fault, nor a library's complaint.
void ExpectOneClearLine(const Outcome& outcome, std::string_view cause) {
    EXPECT_EQ(outcome.exitCode, FailureExitCode);
    const auto naming = std::ranges::count_if(
        outcome.lines, [&](const std::string& line) { return line.find(cause) != std::string::npos; });
    const auto other = std::ranges::count_if(outcome.lines, [&](const std::string& line) {
        return line.find(cause) == std::string::npos && !IsProgress(line);
    });
    EXPECT_EQ(naming, 1) << Text::Join(outcome.lines, "\n");
    EXPECT_EQ(other, 0) << Text::Join(outcome.lines, "\n");
}

/// A folder whose disk is full or read-only needs a file system of its own, which a user namespace lends without
/// special rights. Where the machine allows none, those cases are skipped.
bool CanMountPrivately() {
    return RunProgram("mount-check", "unshare", {"--user", "--map-root-user", "--mount", "true"}).exitCode == 0;
}

/// Runs the program with `folder` on a file system of its own: "full" has no byte left, "read-only" takes no write.
Outcome RunOnDisk(const std::string& name, const std::string& disk, const std::filesystem::path& folder,
                  const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::filesystem::create_directories(folder);
    const std::string options = disk == "full" ? "size=1m" : "ro";
    std::string script = "mount -t tmpfs -o " + options + " tmpfs \"$0\" || exit 99; ";
    if (disk == "full") script += "cat /dev/zero > \"$0/filler\" 2>/dev/null; ";
    script += "shift; exec \"$@\"";
    std::vector<std::string> words{"--user", "--map-root-user", "--mount", "sh", "-c", script, folder.string(),
                                   "-",      program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunProgram(name, "unshare", words);
}

/// A TCP or UDP port on loopback that stays taken while the descriptor is open.
struct TakenPort {
    explicit TakenPort(int type) : descriptor(socket(AF_INET, type, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        socklen_t length = sizeof address;
        if (bind(descriptor, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            (type == SOCK_STREAM && listen(descriptor, 1) != 0) ||
            getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot take a port");
        port = ntohs(address.sin_port);
    }
    ~TakenPort() { close(descriptor); }
    int descriptor, port = 0;
};

/// The address where the back end's match servers report and the credential that they show there, as it handed them
/// to the one that it started; empty until it has.
std::vector<std::string> ServicesOptions(const TestBackend& backend) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto status = Files::TryRead(entry.path() / "stat");
        const auto command = Files::TryRead(entry.path() / "cmdline");
        if (!status || !command || command->find("gravik-match-server") == std::string::npos ||
            command->find(backend.DataFolder().string()) == std::string::npos)
            continue;
        const std::vector<std::string> words = Text::Split(*command, '\0');
        std::vector<std::string> options;
        for (const char* option : {"--services", "--credential"}) {
            const auto found = std::ranges::find(words, option);
            if (found == words.end() || std::next(found) == words.end()) return {};
            options.insert(options.end(), {option, *std::next(found)});
        }
        return options;
    }
    return {};
}

} // namespace

TEST(Journey, StartFailures) {
    const auto bin = Files::ProgramFolder();
    const auto folder = TestFolder();

    // No desktop, or one that does not answer (a session left without its runtime folder): the client says so
    // before it tries anything else.
    const std::vector<std::tuple<std::string, std::string, std::string>> desktops{
        {"no-display", "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"display-gone", ":4711", "nothing answers at DISPLAY=:4711"}};
    for (const auto& [name, display, cause] : desktops) {
        SCOPED_TRACE(name);
        ExpectOneClearLine(RunProgram(name, bin / "gravik", {"--data-dir", (folder / "client").string()},
                                      {{"DISPLAY", display}, {"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", ""}}),
                           "Cannot reach a desktop (--headless runs without one): " + cause);
    }

    // A port that another program holds.
    {
        const TakenPort taken(SOCK_STREAM);
        ExpectOneClearLine(
            RunProgram("backend-port", bin / "gravik-backend",
                       {"--data-dir", (folder / "backend").string(), "--port", std::to_string(taken.port)}),
            "Address already in use");
    }
    {
        TestBackend backend(1);
        std::vector<std::string> options;
        for (int attempt = 0; attempt < 600 && options.empty(); ++attempt) {
            options = ServicesOptions(backend);
            if (options.empty()) std::this_thread::sleep_for(100ms);
        }
        ASSERT_FALSE(options.empty()) << "the back end started no match server";
        const TakenPort taken(SOCK_DGRAM);
        options.insert(options.end(),
                       {"--backend", backend.PublicFolder().string(), "--port", std::to_string(taken.port)});
        ExpectOneClearLine(RunProgram("match-server-port", bin / "gravik-match-server", options),
                           "Address already in use");
    }

    if (!CanMountPrivately()) GTEST_SKIP() << "this machine lends no private file system for the disk cases";
    const std::vector<std::pair<std::string, std::string>> disks{{"full", "is full"},
                                                                 {"read-only", "Read-only file system"}};
    for (const auto& [disk, cause] : disks) {
        SCOPED_TRACE(disk);
        ExpectOneClearLine(RunOnDisk("client-" + disk, disk, folder / ("client-" + disk), bin / "gravik",
                                     {"--headless", "--data-dir", (folder / ("client-" + disk) / "data").string()}),
                           cause);
        ExpectOneClearLine(RunOnDisk("backend-" + disk, disk, folder / ("backend-" + disk), bin / "gravik-backend",
                                     {"--data-dir", (folder / ("backend-" + disk) / "data").string()}),
                           cause);
    }
}
