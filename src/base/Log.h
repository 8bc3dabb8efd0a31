#pragma once
#include <exception>
#include <filesystem>
#include <functional>
#include <string_view>

#include <fmt/core.h>

/// The program's log. Safe on any thread.
namespace Log {

enum class Level {
    Debug,
    Info,
    Warning,
    /// Something outside went wrong and was handled.
    Error,
    /// Our own code is wrong: an exception escaped a hook, a routine or a handler. Fails any test.
    Fault,
};

void Write(Level level, std::string_view text);
void WriteFormatted(Level level, fmt::string_view format, fmt::format_args arguments);

template <class... Args> void Debug(fmt::format_string<Args...> format, Args&&... arguments) {
    WriteFormatted(Level::Debug, format, fmt::make_format_args(arguments...));
}
template <class... Args> void Info(fmt::format_string<Args...> format, Args&&... arguments) {
    WriteFormatted(Level::Info, format, fmt::make_format_args(arguments...));
}
template <class... Args> void Warning(fmt::format_string<Args...> format, Args&&... arguments) {
    WriteFormatted(Level::Warning, format, fmt::make_format_args(arguments...));
}
template <class... Args> void Error(fmt::format_string<Args...> format, Args&&... arguments) {
    WriteFormatted(Level::Error, format, fmt::make_format_args(arguments...));
}

/// Reports an exception that escaped `where`; by default the one being handled.
void Fault(std::string_view where, const std::exception_ptr& failure = std::current_exception());

/// Lines below this level stay off the console (default: `Info`).
void SetConsoleLevel(Level level);
/// Also writes every line to a file, keeping the previous run's beside it.
void WriteToFile(const std::filesystem::path& file);

/// Hears every line for as long as it lives, on the thread that logs. It must not log.
class Listener {
public:
    explicit Listener(std::function<void(Level, std::string_view)> onLine);
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    ~Listener();

    void Hear(Level level, std::string_view text) const { _onLine(level, text); }

private:
    std::function<void(Level, std::string_view)> _onLine;
};

} // namespace Log
