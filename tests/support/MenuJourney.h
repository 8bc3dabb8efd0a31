#pragma once
#include "support/DrivenGame.h"

class TestBackend;

/// A new player is sent into the tutorial, so the menu comes only with the second start. Past the tutorial, the
/// game then opens on its home screen.
void ReachHome(DrivenGame& game, const TestBackend& backend);
/// Waits for the home screen after a restart.
void WaitForHome(DrivenGame& game);
/// Taps through the cards of a chest opening and out of its report, with screenshots of the first two cards and of the
/// report, named after `shot`. The game then goes back to where the chest was opened from.
void TapThroughTheCards(DrivenGame& game, const std::string& shot);
