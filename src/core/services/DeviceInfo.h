#pragma once
#include "base/DateTime.h"

#include <string>

/// What the device says about itself; asked once. In an editor everything is empty.
namespace Vexlo::DeviceInfo {

std::string Model();
std::string SystemVersion();
int SystemSdkInt();
/// The device's integrity flag.
bool Smart();

} // namespace Vexlo::DeviceInfo

namespace BootTimePlugin {

/// When the device started, by its own clock: this moves when the clock is set. In an editor, the start of 1970.
DateTime GetUtcBootTime();

} // namespace BootTimePlugin
