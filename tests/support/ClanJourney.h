#pragma once
#include "support/DrivenGame.h"

class TestBackend;

// Steps that the clan journeys share.

/// Several players' games share the machine while a clan forms, so each waits longer for its menu.
constexpr double ClanDeadline = 60;

/// A new player past the tutorial, with a rank that allows clans and the given name, on the home screen. Gives the
/// player's public id.
std::string ReachMenuRanked(DrivenGame& game, const TestBackend& backend, const std::string& name);
/// Clicks the field, types and presses Return.
void TypeInto(DrivenGame& game, const std::string& field, const std::string& text);
/// From the clan screen, which shows the search page.
void FoundClan(DrivenGame& game, const std::string& name);
/// Searches for the clan from the clan screen and joins it.
void JoinClan(DrivenGame& game, const std::string& name);
