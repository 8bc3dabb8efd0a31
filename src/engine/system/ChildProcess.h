#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// Another program, started without a shell. It cannot outlive this object, nor this process however that ends: the
/// kernel then sends it SIGTERM, and the same happens to the children that it started this way.
class ChildProcess {
public:
    struct Options {
        /// A path, or a name to look for on PATH.
        std::filesystem::path program;
        std::vector<std::string> arguments;
        /// Added to this process's environment.
        std::map<std::string, std::string> environment;
        /// Its output and errors are appended to this file; empty shares ours. `BoundOutputFile` keeps it small.
        std::filesystem::path outputFile;
        /// A descriptor of ours that it receives as `InheritedDescriptor`. It gets no other.
        std::optional<int> descriptor;
    };

    static constexpr int InheritedDescriptor = 3;

    /// Throws when the program cannot be started. The child is tied to the calling thread, which must outlive it.
    explicit ChildProcess(const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int Id() const { return _id; }
    bool IsRunning() { return !ExitCode(); }
    /// None while it runs; 128 plus the signal's number when a signal ended it.
    std::optional<int> ExitCode();
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

    void Signal(int number);
    /// Asks it to stop, and kills it when it has not within the limit. Gives the exit code.
    int Stop(std::chrono::milliseconds limit = std::chrono::seconds(5));
    /// Ends it at once, as a crash or a power cut would.
    void Kill();

private:
    int _id = 0;
    std::optional<int> _exitCode;
};

/// Keeps the output file of a running program (or any log that its writer appends to) within `maxBytes` or little
/// more, and the lines before them in one older file beside it ("name.1"): once the file has grown that large, it is
/// copied there and emptied, and the writer goes on at its start. Call it now and then; it costs one look at the size.
void BoundOutputFile(const std::filesystem::path& file, uintmax_t maxBytes = uintmax_t{4} << 20);

} // namespace Engine
