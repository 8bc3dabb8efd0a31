#pragma once
#include "base/DateTime.h"

/// Notices that the device's clock has been set, or the device restarted: either moves the moment of its boot.
namespace DateChangedDetector {

/// Notes the present moment of boot as the trusted one.
void ValidateDate();
bool IsDateSameSinceLastValidation();

} // namespace DateChangedDetector
