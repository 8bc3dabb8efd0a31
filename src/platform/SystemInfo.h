#pragma once
#include <string>

/// The machine that the program runs on. What it does not report is empty, or zero.
namespace Platform::SystemInfo {

/// Such as "Linux 6.1.0".
std::string OperatingSystem();
int MemoryMegabytes();
int ProcessorCount();
int ProcessorMegahertz();
std::string ProcessorName();

} // namespace Platform::SystemInfo
