/*
 * Asks the Linux system for facts about the machine, partly through system calls and partly from
 * the text of /proc/cpuinfo.
 */
#include "platform/SystemInfo.h"

#include "base/Format.h"
#include "base/Text.h"

#include <fmt/core.h>
#include <fstream>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace Platform::SystemInfo {
namespace {

// Returns the value of the first line that starts with the name, so with several processors the
// first one listed counts. "cpu MHz : 2400.5" gives "2400.5".
std::string ProcessorFact(std::string_view name) {
    std::ifstream facts("/proc/cpuinfo");
    for (std::string line; std::getline(facts, line);)
        if (line.starts_with(name)) return Text::Trim(line.substr(line.find(':') + 1));
    return {};
}

} // namespace

std::string OperatingSystem() {
    utsname system{};
    return uname(&system) == 0 ? fmt::format("{} {}", system.sysname, system.release) : "";
}

int MemoryMegabytes() {
    // The shift comes after the multiplication and turns bytes into megabytes: 2097152 pages of
    // 4096 bytes give 8192.
    return static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGE_SIZE) >> 20);
}

int ProcessorCount() {
    return static_cast<int>(std::thread::hardware_concurrency());
}

int ProcessorMegahertz() {
    // The fraction is cut off, so 2400.5 becomes 2400. A missing or unreadable value becomes zero.
    return static_cast<int>(TryParseDouble(ProcessorFact("cpu MHz")).value_or(0));
}

std::string ProcessorName() {
    return ProcessorFact("model name");
}

} // namespace Platform::SystemInfo
