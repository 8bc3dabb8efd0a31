/*
 * Starts a program with fork and exec, follows it until it exits, and stops it on destruction. The
 * constructor prepares all strings before the fork and learns through a pipe whether exec failed.
 * After that the exit status can be collected from the system only once, so whichever method reaps
 * the child stores the result in `_exitCode`.
 */
#include "engine/system/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace Engine {
namespace {

// A child killed by signal 9 is reported as 137, as shells do.
constexpr int SignalExitBase = 128;

std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& additions) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // An addition replaces the inherited entry of the same name, where "PATH=/bin" has the
        // name "PATH".
        if (!additions.contains(text.substr(0, text.find('=')))) entries.push_back(text);
    }
    for (const auto& [name, value] : additions) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers lead into `texts`, which must outlive them unchanged.
std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size());
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

/// Runs between fork and exec, where nothing may allocate. Returns only on failure.
void BecomeProgram(const ChildProcess::Options& options, pid_t parent, char** arguments, char** environment) {
    // An ignored signal stays ignored across exec, which would make both Stop and the parent-death
    // signal below useless.
    signal(SIGTERM, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before the prctl call, its death signal will never come; the changed
    // parent id reveals that.
    if (getppid() != parent) return;
    // A group of its own: Ctrl+C then reaches only the parent, which stops its children in order.
    setpgid(0, 0);

    dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
    if (!options.outputFile.empty()) {
        const int output = open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (output < 0) return;
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
    }
    // Only marked to close at exec, not closed now, because the report pipe must still work if
    // exec fails.
    close_range(ChildProcess::InheritedDescriptor, ~0U, CLOSE_RANGE_CLOEXEC);
    if (options.descriptor) {
        dup2(*options.descriptor, ChildProcess::InheritedDescriptor);
        // The copy made by dup2 has the flag cleared already, but when both numbers are the same
        // dup2 does nothing and the mark from above would remain.
        fcntl(ChildProcess::InheritedDescriptor, F_SETFD, 0);
    }
    // A program name without a slash is looked up in this process's PATH, not in the one passed in
    // `environment`.
    execvpe(arguments[0], arguments, environment);
}

int ExitCodeOf(int status) {
    return WIFSIGNALED(status) ? SignalExitBase + WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace

ChildProcess::ChildProcess(const Options& options) {
    std::vector<std::string> arguments{options.program.string()};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> environment = EnvironmentWith(options.environment);
    std::vector<char*> argumentPointers = NullTerminated(arguments);
    std::vector<char*> environmentPointers = NullTerminated(environment);
    const auto failure = [&](int code) {
        return std::system_error(code, std::generic_category(), "Cannot start " + arguments[0]);
    };

    // The child writes its error here; a successful exec closes the pipe instead.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) throw failure(errno);
    const pid_t parent = getpid();
    _id = fork();
    int error = errno;
    if (_id == 0) {
        BecomeProgram(options, parent, argumentPointers.data(), environmentPointers.data());
        error = errno;
        // Skips exit handlers and the flushing of buffers, which are copies of the parent's.
        _exit(write(report[1], &error, sizeof error) > 0 ? 1 : 2);
    }
    // With this end left open in the parent, the read below would never see the end of the pipe.
    close(report[1]);
    // Blocks until exec closes the pipe, which reads as 0 bytes, or until the child's error number
    // arrives.
    const bool failed = _id < 0 || TEMP_FAILURE_RETRY(read(report[0], &error, sizeof error)) > 0;
    close(report[0]);
    if (!failed) return;
    // The destructor does not run after a throw here, so the failed child is reaped now.
    if (_id > 0) waitpid(_id, nullptr, 0);
    throw failure(error);
}

ChildProcess::~ChildProcess() {
    Stop();
}

std::optional<int> ChildProcess::ExitCode() {
    int status = 0;
    // Once reaped, the id may belong to another process, so a known exit code rules out a further
    // wait.
    if (!_exitCode && waitpid(_id, &status, WNOHANG) == _id) _exitCode = ExitCodeOf(status);
    return _exitCode;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (IsRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return _exitCode;
}

void ChildProcess::Signal(int number) {
    if (IsRunning()) kill(_id, number);
}

// Asks with SIGTERM and, if the limit passes, forces the end with SIGKILL, so a code is there to
// return.
int ChildProcess::Stop(std::chrono::milliseconds limit) {
    Signal(SIGTERM);
    if (!WaitForExit(limit)) Kill();
    return *_exitCode;
}

void ChildProcess::Kill() {
    if (!IsRunning()) return;
    kill(_id, SIGKILL);
    int status = 0;
    // Waits without a limit, since SIGKILL cannot be caught or ignored.
    TEMP_FAILURE_RETRY(waitpid(_id, &status, 0));
    _exitCode = ExitCodeOf(status);
}

void BoundOutputFile(const std::filesystem::path& file, uintmax_t maxBytes) {
    std::error_code ignored;
    // On an error the size comes back as the largest value, which passes the comparison, so the
    // error is checked as well.
    if (std::filesystem::file_size(file, ignored) < maxBytes || ignored) return;
    std::filesystem::path older = file;
    older += ".1";
    // Copied rather than renamed, because a writer with the file open would follow a renamed file.
    // One older copy is kept.
    std::filesystem::copy_file(file, older, std::filesystem::copy_options::overwrite_existing, ignored);
    // The writer appends, so it goes on at the start of the emptied file.
    std::filesystem::resize_file(file, 0, ignored);
}

} // namespace Engine
