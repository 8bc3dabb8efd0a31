#pragma once
#include "support/DrivenGame.h"

#include <utility>

class TestBackend;

/// The screens that the menu bar opens: each button's name, and the state it opens.
inline constexpr std::pair<const char*, const char*> MenuBarScreens[] = {
    {"Heroes", "Characters"}, {"Armoury", "Weapons"}, {"Store", "Packs"},
    {"League", "League"},     {"Ranking", "Ranking"}, {"Clan", "Clan"}};

/// A new player is sent into the tutorial, so the menu comes only with the second start. Past the tutorial, the
/// game then opens on its home screen. The grants ("soft 200") are the operator's, given while the game is closed.
void ReachHome(DrivenGame& game, const TestBackend& backend, const std::vector<std::string>& grants = {});
/// The same for several new players at once: all of them close before the tutorial is skipped, and the grants given,
/// for everyone.
void ReachHome(const TestBackend& backend, const std::vector<DrivenGame*>& players,
               double deadline = DrivenGame::DefaultDeadline, const std::vector<std::string>& grants = {});
/// The same for the newest player alone, leaving the others as they are. Gives the player's public id.
std::string ReachHomeAlone(DrivenGame& game, const TestBackend& backend, const std::vector<std::string>& grants = {},
                           double deadline = DrivenGame::DefaultDeadline);
/// From the home screen: the player picks a language in the settings ("Português (Brasil)"), and closes them on the
/// menu drawn again in it.
void ChooseLanguage(DrivenGame& game, const std::string& language);
/// Waits for the home screen after a restart.
void WaitForHome(DrivenGame& game, double deadline = DrivenGame::DefaultDeadline);
/// The store may offer something when a screen opens, within a second or so; a player closes the offer.
void CloseOffers(DrivenGame& game);
/// Waits for the home screen and closes what the store offers there.
void SettleAtHome(DrivenGame& game);
/// The player closes the game, the operator gives the commands ("clock 1000"), and the player comes back to the
/// home screen and closes what the store offers there.
void ComeBackAfter(DrivenGame& game, const TestBackend& backend, const std::vector<std::string>& commands);
/// Presses an upgrade button, pictures the presentation of the `presentation` state once every statistic has counted
/// up and shows its gain, and waits through it back to the `screen` state.
void BuyUpgrade(DrivenGame& game, const std::string& button, const std::string& presentation, const std::string& screen,
                const std::string& shot);
/// Taps through the cards of a chest opening and out of its report, with screenshots of the first two cards and of the
/// report, named after `shot`. The game then goes back to where the chest was opened from.
void TapThroughTheCards(DrivenGame& game, const std::string& shot);
