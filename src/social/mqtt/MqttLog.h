#pragma once
#include "base/Enum.h"

#include <filesystem>

namespace ChatMqtt::Logger {

enum class LogLevel { DEV, DEBUG, INFO, ERROR, CRITICAL };
ENUM_NAMES(LogLevel, DEV, DEBUG, INFO, ERROR, CRITICAL)

/// What a file log does at its size limit: go on, start the file afresh, or start another file.
enum class LogFileModes { NORMAL, ROTATE, SEPARATE };

class ILog {
public:
    virtual ~ILog() = default;
    virtual void Write(std::string_view message) = 0;
    virtual void Write(LogLevel level, std::string_view message) = 0;
    virtual LogLevel LoggingLevel() const = 0;
    virtual void SetLoggingLevel(LogLevel level) = 0;
};

/// Discards everything, and has no level.
class ConsoleLog final : public ILog {
public:
    void Write(std::string_view) override {}
    void Write(LogLevel, std::string_view) override {}
    LogLevel LoggingLevel() const override;
    void SetLoggingLevel(LogLevel) override;
};

/// Opens its file for every line, and never throws. One thread at a time.
class FileLog final : public ILog {
public:
    FileLog(const std::filesystem::path& path, std::string name, LogFileModes mode = LogFileModes::ROTATE);
    explicit FileLog(std::string name) : FileLog(".", std::move(name)) {}

    void Write(std::string_view message) override;
    void Write(LogLevel level, std::string_view message) override;
    LogLevel LoggingLevel() const override { return _loggingLevel; }
    void SetLoggingLevel(LogLevel level) override { _loggingLevel = level; }

    const std::filesystem::path& Filename() const { return _filename; }

    LogFileModes mode;
    /// In KiB.
    int maxSize = 1024;

private:
    void WriteText(const std::string& text);
    bool Append(const std::string& lines);
    std::filesystem::path NewFilename(const std::filesystem::path& folder) const;

    std::string _name;
    std::filesystem::path _filename;
    LogLevel _loggingLevel = LogLevel::DEV;
};

/// The client's own log, which is a `ConsoleLog`: chat traffic stays out of the game's.
namespace Log {

ILog& CreateLog();
inline void Write(LogLevel level, std::string_view message) {
    CreateLog().Write(level, message);
}
inline void Write(std::string_view message) {
    CreateLog().Write(message);
}
/// The exception being handled, at `ERROR`.
void WriteFailure(std::string_view prefix = {});

} // namespace Log
} // namespace ChatMqtt::Logger
