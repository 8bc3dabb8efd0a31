/*
 * Starts the back end as a child process, waits for it and revives it when it dies. The address
 * file is the sign of readiness: Launch deletes it, and WaitUntilReady polls until the child has
 * written it again. KeepRunning is meant to be called repeatedly, and the launch time in
 * `_started` serves both its pause between restarts and the start limit.
 */
#include "platform/backend/BackendProcess.h"

#include "base/Error.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"
#include "platform/backend/BackendFolder.h"

namespace Platform {
namespace {

using namespace std::chrono_literals;
using Timer = std::chrono::steady_clock;

constexpr auto StartLimit = 60s;
constexpr auto RestartPause = 3s;

} // namespace

BackendProcess::BackendProcess(const std::filesystem::path& dataFolder, std::vector<std::string> options, Wait wait,
                               std::string program)
    : _dataFolder(std::filesystem::absolute(dataFolder)), _options(std::move(options)), _program(std::move(program)) {
    _options.insert(_options.end(), {"--data-dir", _dataFolder});
    std::filesystem::create_directories(_dataFolder);
    std::filesystem::remove(LogFile());
    Launch();
    if (wait == Wait::UntilReady) WaitUntilReady();
}

void BackendProcess::Restart() {
    if (_process) _process->Stop();
    Launch();
    WaitUntilReady();
}

void BackendProcess::Launch() {
    // A file left by the previous run would make WaitUntilReady return before the new child is
    // listening.
    std::filesystem::remove(_dataFolder / "public" / BackendFolder::AddressFile);
    _started = Timer::now();
    _process = std::make_unique<Engine::ChildProcess>(Engine::ChildProcess::Options{
        .program = Files::ProgramFolder() / _program, .arguments = _options, .outputFile = LogFile()});
}

void BackendProcess::WaitUntilReady() {
    const std::filesystem::path addresses = _dataFolder / "public" / BackendFolder::AddressFile;
    // WaitForExit doubles as the 5 ms pause between polls. A child that ends early stops the wait
    // at once, without using up StartLimit.
    while (!std::filesystem::exists(addresses))
        if (_process->WaitForExit(5ms) || Timer::now() - _started > StartLimit)
            throw Error(ErrorKind::Io,
                        "The back end did not start: " +
                            Text::Split(Text::Trim(Files::TryRead(LogFile()).value_or("")), '\n').back());
}

void BackendProcess::KeepRunning() {
    if (Timer::now() - _bounded >= 1s) {
        _bounded = Timer::now();
        Engine::BoundOutputFile(LogFile());
    }
    // The pause counts from the last launch: a child that dies after 1 s is left alone for 2 s
    // more, while one that dies after an hour is restarted on the next call.
    if (Timer::now() - _started < RestartPause || _process->IsRunning()) return;
    Log::Warning("The back end has ended; starting it again");
    try {
        // Blocks until the new child is ready or has failed, for up to about StartLimit. After a
        // failure a later call tries again.
        Restart();
    } catch (const Error& error) {
        Log::Error("{}", error.what());
    }
}

} // namespace Platform
