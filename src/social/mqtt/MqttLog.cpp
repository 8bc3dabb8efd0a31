/*
 * Appends timestamped lines to a size-limited log file, and provides the client's own log, which
 * discards its input. In `FileLog` a line gets its level tag in `Write` and its time in
 * `WriteText`, and `Append` then checks the size and opens the file anew.
 */
#include "social/mqtt/MqttLog.h"

#include "base/DateTime.h"

#include <cstring>
#include <fstream>

#include <fmt/core.h>
#include <utility>

namespace ChatMqtt::Logger {
namespace {

[[noreturn]] void NotImplemented() {
    throw Error(ErrorKind::NotSupported, "The method or operation is not implemented.");
}

} // namespace

LogLevel ConsoleLog::LoggingLevel() const {
    NotImplemented();
}
void ConsoleLog::SetLoggingLevel(LogLevel) {
    NotImplemented();
}

// `NewFilename` reads `mode` and `_name`, so both must stay declared before `_filename`.
FileLog::FileLog(const std::filesystem::path& path, std::string name, LogFileModes mode)
    : mode(mode), _name(std::move(name)), _filename(NewFilename(path)) {
    Append("#\n# Creating new log\n#\n");
}

std::filesystem::path FileLog::NewFilename(const std::filesystem::path& folder) const {
    return folder /
           (mode == LogFileModes::SEPARATE ? fmt::format("{}_{}.log", _name, Clock::Now().Ticks()) : _name + ".log");
}

void FileLog::Write(std::string_view message) {
    WriteText(fmt::format("[DEBUG]{}", message));
}

void FileLog::Write(LogLevel level, std::string_view message) {
    if (level >= _loggingLevel) WriteText(fmt::format("[{}]{}", EnumName(level), message));
}

void FileLog::WriteText(const std::string& text) {
    // The console gets the line without its time, and only if the file took it.
    if (Append(Clock::Now().ToString("MM/dd/yyyy - HH:mm:ss - ") + text + "\n")) std::puts(text.c_str());
}

bool FileLog::Append(const std::string& lines) {
    std::error_code absent;
    const auto size = std::filesystem::file_size(_filename, absent);
    // Whole KiB: with a `maxSize` of 1024, 1048575 bytes give 1023 and are not full, 1048576 are.
    // A file whose size cannot be read counts as not full.
    const bool full = !absent && std::cmp_greater_equal(size / 1024, maxSize);
    if (full && mode == LogFileModes::SEPARATE) _filename = NewFilename(_filename.parent_path());

    std::ofstream file(_filename, full && mode == LogFileModes::ROTATE ? std::ios::trunc : std::ios::app);
    const char* failure = !file                            ? "Failed to open log file: "
                          : !(file << lines << std::flush) ? "Failed writing to log: "
                                                           : nullptr;
    if (failure) std::fprintf(stderr, "%s%s\n", failure, std::strerror(errno));
    return !failure;
}

ILog& Log::CreateLog() {
    static ConsoleLog log;
    return log;
}

void Log::WriteFailure(std::string_view prefix) {
    // Call it only inside a `catch` block, where there is a current exception.
    Write(LogLevel::ERROR, std::string(prefix) + Explain(std::current_exception()));
}

} // namespace ChatMqtt::Logger
