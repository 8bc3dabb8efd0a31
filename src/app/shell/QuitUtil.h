#pragma once
#include "core/services/AndroidUtils.h"

namespace Vexlo::AppQuitter::QuitUtil {

/// Leaves the game as a phone does: it goes to the background, and resumes when the player returns.
inline void Quit() {
    AndroidUtils::Activity().Call("moveTaskToBack", true);
}

} // namespace Vexlo::AppQuitter::QuitUtil
