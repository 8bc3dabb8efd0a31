#pragma once
#include "core/AppState.h"

// What the two guided menu tutorials allow and point at, as the menu bar and the home screen see them.
namespace MenuTutorials {

/// During the weapon tutorial the bar leads only from home to the armoury, and not away from it; the same for the
/// character tutorial and the characters screen.
bool MayLeave(Constants::AppState target);
/// The hand over the armoury button is shown: the weapon tutorial is at its start, or begins now.
bool PointsAtWeapons();
bool PointsAtCharacters();

} // namespace MenuTutorials
