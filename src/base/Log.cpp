/*
 * Sends each line to the console, an optional file and the registered listeners. One `Output`
 * holds the logger and the listeners, and `Write` keeps its mutex locked throughout, since the
 * sinks used here do no locking of their own.
 */
#include "base/Log.h"

#include "base/Error.h"

#include <mutex>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace Log {
namespace {

constexpr size_t MaxFileBytes = 8 << 20;
constexpr const char* Pattern = "%H:%M:%S.%e %^%-7l%$ %v";

spdlog::level::level_enum LibraryLevel(Level level) {
    // Indexed by `Level`, so the entries must follow the order of that enumeration.
    constexpr spdlog::level::level_enum Levels[] = {spdlog::level::debug, spdlog::level::info, spdlog::level::warn,
                                                    spdlog::level::err, spdlog::level::critical};
    return Levels[static_cast<int>(level)];
}

struct Output {
    Output() {
        // The logger lets debug lines through so that a file gets them; the console's sink holds
        // them back by itself.
        logger.set_level(spdlog::level::debug);
        logger.set_pattern(Pattern);
        logger.flush_on(spdlog::level::info);
        logger.sinks().front()->set_level(spdlog::level::info);
    }

    std::mutex mutex;
    spdlog::logger logger{"gravik", std::make_shared<spdlog::sinks::stderr_color_sink_st>()};
    std::vector<const Listener*> listeners;
};

/// Never destroyed, so that other statics can log while they are.
Output& TheOutput() {
    static auto* output = new Output;
    return *output;
}

} // namespace

void Write(Level level, std::string_view text) {
    Output& output = TheOutput();
    const std::scoped_lock lock(output.mutex);
    output.logger.log(LibraryLevel(level), text);
    // Called under the lock, which a thread cannot take twice: a listener that logs or destroys
    // itself here would ask for it again.
    for (const Listener* listener : output.listeners) listener->Hear(level, text);
}

void WriteFormatted(Level level, fmt::string_view format, fmt::format_args arguments) {
    Write(level, fmt::vformat(format, arguments));
}

void Fault(std::string_view where, const std::exception_ptr& failure) {
    Write(Level::Fault, fmt::format("Exception in {}: {}", where, Explain(failure)));
}

void SetConsoleLevel(Level level) {
    TheOutput().logger.sinks().front()->set_level(LibraryLevel(level));
}

void WriteToFile(const std::filesystem::path& file) {
    try {
        // A file already there is renamed on opening, and the current one again when it would pass
        // 8 MiB; one older file is kept.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(file.string(), MaxFileBytes, 1, true);
        // The logger's own `set_pattern` reached just the sinks it had at that time.
        sink->set_pattern(Pattern);
        const std::scoped_lock lock(TheOutput().mutex);
        TheOutput().logger.sinks().push_back(std::move(sink));
    } catch (const spdlog::spdlog_ex& failure) {
        // Inside this namespace, plain `Error` would find the logging function.
        throw ::Error(ErrorKind::Io, failure.what());
    }
}

Listener::Listener(std::function<void(Level, std::string_view)> onLine) : _onLine(std::move(onLine)) {
    const std::scoped_lock lock(TheOutput().mutex);
    TheOutput().listeners.push_back(this);
}

Listener::~Listener() {
    // Waits for a line being written, so no other thread is still in `Hear` once the listener is
    // gone.
    const std::scoped_lock lock(TheOutput().mutex);
    std::erase(TheOutput().listeners, this);
}

} // namespace Log
