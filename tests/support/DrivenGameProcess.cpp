// Starting, stopping and talking to the process, and what is reported when a journey fails.
#include "base/Files.h"
#include "base/Text.h"
#include "engine/control/LineSocket.h"
#include "engine/system/ChildProcess.h"
#include "support/DrivenGame.h"
#include "support/EngineTest.h"

#include <csignal>
#include <sys/socket.h>

using namespace std::chrono_literals;

namespace {

/// One request may be minutes of play on a busy machine; longer than this is a hang.
constexpr auto AnswerLimit = 300s;
// Also bounds the symbolizer's run and the wait for a process that was just aborted.
constexpr auto QuitLimit = 60s;
constexpr size_t LogTailLines = 40;
/// A wide phone's screen, and the desktop window that journeys play in.
constexpr int PhoneWidth = 2340, PhoneHeight = 1080;
constexpr int DesktopWidth = 1280, DesktopHeight = 720;

// Shared by all games of a test, so that pictures of several clients sort in the order in which
// they were taken. ShotsFolder() sets it back to 0 when it empties a folder.
int shotCount = 0;

/// Turns the addresses of the stack that a crash left in the log into names and lines.
std::string NamedStack(const std::vector<std::string>& logLines) {
    constexpr std::string_view AddressMark = "/gravik(+";
    std::vector<std::string> arguments{"--pretty-print", "--basenames", "--no-inlines", "--obj",
                                       Files::ProgramFolder() / "gravik"};
    // Whatever is added after the options is an address, so an unchanged size means that the log
    // holds no stack.
    const size_t optionCount = arguments.size();
    // A line with "/gravik(+0x1a2b) [0x55]" gives "0x1a2b": the text after the mark, up to the
    // next parenthesis.
    for (const std::string& line : logLines)
        if (const size_t mark = line.find(AddressMark); mark != std::string::npos)
            arguments.push_back(Text::Split(line.substr(mark + AddressMark.size()), ')').front());
    // Without addresses on its command line the symbolizer would wait for them on standard input.
    if (arguments.size() == optionCount) return "";

    const auto output = TestFolder() / "stack.txt";
    // One test can report several failures, and the stack of an earlier one must not be read as
    // this one's.
    std::filesystem::remove(output);
    Engine::ChildProcess({"llvm-symbolizer-19", arguments, {}, output}).WaitForExit(QuitLimit);
    return "Stack:\n" + Text::Replace(Files::Read(output), "\n\n", "\n");
}

} // namespace

// The folder is named after the running test, with the run appended: test "Hud" in run "3" gets
// build/shots/Hud-3. Outside a test there is no test info, and "Benchmark" takes its place.
std::filesystem::path ShotsFolder() {
    static std::filesystem::path emptied;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // Runs of one journey side by side (the monkey's seeds) each name theirs.
    const char* run = std::getenv("GRAVIK_JOURNEY_RUN");
    const auto folder = SourceFolder() / "build/shots" /
                        (std::string(test ? test->name() : "Benchmark") + (run && *run ? std::string("-") + run : ""));
    // The static holds the folder that was emptied last, so further calls in the same test keep
    // the logs and pictures that are already there.
    if (std::exchange(emptied, folder) != folder) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        shotCount = 0;
    }
    return folder;
}

// Data folder and log file are chosen once, here, so a restarted game finds the data of its
// earlier run. The counter keeps two games with the same label apart: "client-1", then "client-2".
DrivenGame::DrivenGame(Options options) : _options(std::move(options)) {
    static int started = 0;
    _dataFolder = TestFolder() / fmt::format("{}-{}", Label(), ++started);
    _logFile = ShotsFolder() / (Label() + ".log");
    for (int copy = 2; std::filesystem::exists(_logFile); ++copy)
        _logFile = ShotsFolder() / fmt::format("{}-{}.log", Label(), copy);
    Start();
}

// A game that the test left running still has its faults and exit code checked.
DrivenGame::~DrivenGame() {
    Quit();
}

std::string DrivenGame::Label() const {
    return _options.name.empty() ? "client" : _options.name;
}

// Built anew at each start, which is how a scene given to Restart() takes effect.
std::vector<std::string> DrivenGame::Arguments() const {
    std::vector<std::string> arguments = _options.arguments;
    arguments.push_back(fmt::format("--control-fd={}", Engine::ChildProcess::InheritedDescriptor));
    arguments.push_back("--data-dir=" + _dataFolder.string());
    arguments.push_back(fmt::format("--size={}x{}", _options.width, _options.height));
    if (!_options.scene.empty()) arguments.push_back("--scene=" + _options.scene);
    if (!_options.backend.empty()) arguments.push_back("--backend=" + _options.backend.string());
    if (!_options.realTime) arguments.push_back("--driven-clock");
    if (_options.touch) arguments.push_back("--touch");
    if (_options.picture == Picture::Offscreen) arguments.push_back("--offscreen");
    if (_options.picture == Picture::None) arguments.push_back("--headless");
    return arguments;
}

void DrivenGame::Start() {
    int ends[2];
    // Close-on-exec keeps both ends out of other child processes, such as a second game. A copy
    // held there would keep the connection open after this game died.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw Error(ErrorKind::Io, "No socket pair");
    _socket = std::make_unique<Engine::LineSocket>(ends[0]);
    {
        // Our copy of its end must close, or we would not notice when it dies.
        const Engine::LineSocket itsEnd(ends[1]);
        auto environment = _options.environment;
        environment.emplace("LP_NUM_THREADS", "2"); // the software renderer would take every core
        _process = std::make_unique<Engine::ChildProcess>(Engine::ChildProcess::Options{
            Files::ProgramFolder() / "gravik", Arguments(), environment, _logFile, ends[1]});
    }
    // Fingers and mouse buttons held in the process before do not carry over to the new one.
    _fingers.clear();
    _mouse = {};
    Play();
}

// Does nothing once the game has ended, because Ended() clears the process. The destructor can
// therefore follow an explicit Quit().
void DrivenGame::Quit() {
    if (_process) Ended(_process->Stop(QuitLimit));
}

// For a game that is expected to end by itself: it is not told to stop, and one that outlasts the
// limit fails the test.
void DrivenGame::WaitForExit(double seconds) {
    if (!_process) Fail("It is not running");
    const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(seconds));
    const std::optional<int> exitCode = _process->WaitForExit(limit);
    if (!exitCode) Fail(fmt::format("It still runs after {} s", seconds));
    Ended(*exitCode);
}

// Faults sent since the last answer still wait in the socket, and no later request would collect
// them. They are recorded as test failures and not thrown, since the destructor comes through here
// too.
void DrivenGame::Ended(int exitCode) {
    while (const auto line = _socket->Read(0ms))
        if (const auto message = Json::TryParse(*line); message && message->Contains("fault"))
            ADD_FAILURE() << Label() << " logged a fault: " << message->At("fault").AsText();
    _process.reset();
    if (exitCode != 0) ADD_FAILURE() << Label() << " ended with exit code " << exitCode << "\n" << LogTail();
}

void DrivenGame::Kill() {
    if (!_process) return;
    Ask("texts", Json::Object({{"target", ""}})); // collects the faults so far
    // The process is cleared without going through Ended(), so the exit code of a killed game does
    // not count as a failure.
    std::exchange(_process, nullptr)->Kill();
}

int DrivenGame::ProcessId() const {
    return _process ? _process->Id() : 0;
}

void DrivenGame::Restart() {
    Quit();
    Start();
}

// The scene stays in the options and holds for later restarts too.
void DrivenGame::Restart(std::string scene) {
    _options.scene = std::move(scene);
    Restart();
}

// Faults arrive unasked on the same connection as answers. Each is recorded as a failure and
// skipped, and the wait for the next line starts afresh. Empty when the time runs out or the
// connection closes; Ask() tells the two apart.
std::optional<Json> DrivenGame::NextAnswer() {
    while (const auto line = _socket->Read(AnswerLimit)) {
        Json message = Json::Parse(*line);
        if (!message.Contains("fault")) return message;
        ADD_FAILURE() << Label() << " logged a fault: " << message.At("fault").AsText();
    }
    return std::nullopt;
}

// Requests go one at a time, so the next line that is not a fault is the answer to this one.
Json DrivenGame::Ask(std::string_view op, Json request) {
    if (!_process) Fail("It is not running");
    request.Set("op", op);
    _socket->Write(request.ToString());
    std::optional<Json> answer = NextAnswer();
    if (!answer) {
        const bool hung = !_socket->IsClosed();
        // Aborting a hung process makes it print where it was.
        if (hung) _process->Signal(SIGABRT);
        // Cleared before Fail(), which would otherwise ask a dead process for its texts and a
        // picture. An exit code of -1 means that it had not ended within the limit.
        const int exitCode = std::exchange(_process, nullptr)->WaitForExit(QuitLimit).value_or(-1);
        Fail(hung ? "It hung at " + request.ToString() : fmt::format("It ended, with exit code {}", exitCode));
    }
    if (answer->Contains("error")) Fail(answer->At("error").AsText() + ": " + request.ToString());
    return answer->Take("result");
}

// Always throws. While the game runs, the report also says what is on the screen.
void DrivenGame::Fail(std::string_view message) {
    std::string report = fmt::format("{}: {}", Label(), message);
    // Taking the picture is a request that can itself fail. The flag makes that inner failure
    // throw at once instead of gathering the same details again.
    if (_process && !std::exchange(_failing, true)) {
        report += "\nOn the screen: " + Text::Join(Texts(), " | ");
        if (_options.picture != Picture::None) report += "\nScreenshot: " + SavePicture("failure").string();
        _failing = false;
    }
    throw Error(report + "\n" + LogTail());
}

// The layout check belongs to pictures that a test asks for; the picture of a failure goes
// straight to SavePicture().
std::filesystem::path DrivenGame::Screenshot(std::string_view name) {
    if (_options.lookOver) ExpectTidyLayout(name);
    return SavePicture(name);
}

// Plays on after the resize so that the layout can settle. Afterwards the window gets the desktop
// size, whatever size it had before.
void DrivenGame::ScreenshotOnAPhone(std::string_view name, double settleSeconds) {
    Resize(PhoneWidth, PhoneHeight);
    Play(settleSeconds);
    Screenshot(name);
    Resize(DesktopWidth, DesktopHeight);
}

// The third picture of a test, "lobby" by the client "anna", becomes "03-anna-lobby.png". Without
// a picture mode the number still advances and the path is returned, but no file is requested.
std::filesystem::path DrivenGame::SavePicture(std::string_view name) {
    const std::string owner = _options.name.empty() ? "" : _options.name + "-";
    const auto file = ShotsFolder() / fmt::format("{:02}-{}{}.png", ++shotCount, owner, name);
    if (_options.picture != Picture::None) Ask("screenshot", Json::Object({{"file", file.string()}}));
    return file;
}

bool DrivenGame::Logged(std::string_view text) const {
    return Text::Contains(Files::Read(_logFile), text);
}

// Counts lines, not occurrences: a line that holds the text twice counts once.
int DrivenGame::TimesLogged(std::string_view text) const {
    return static_cast<int>(std::ranges::count_if(Text::Split(Files::Read(_logFile), '\n'),
                                                  [&](const std::string& line) { return Text::Contains(line, text); }));
}

// A log that cannot be read counts as empty, so that the failure itself is still reported. The
// stack is sought in all lines, as it may lie above the tail.
std::string DrivenGame::LogTail() const {
    const std::vector<std::string> lines = Text::Split(Files::TryRead(_logFile).value_or(""), '\n');
    const auto tail = std::span(lines).last(std::min(lines.size(), LogTailLines));
    return "End of " + _logFile.string() + ":\n" + Text::Join(tail, "\n") + NamedStack(lines);
}
