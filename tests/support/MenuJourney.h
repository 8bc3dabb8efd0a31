#pragma once
#include "support/DrivenGame.h"

class TestBackend;

/// A new player is sent into the tutorial, so the menu comes only with the second start. Past the tutorial, the
/// game then opens on its home screen.
void ReachHome(DrivenGame& game, const TestBackend& backend);
/// Waits for the home screen after a restart.
void WaitForHome(DrivenGame& game);
