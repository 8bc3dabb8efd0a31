/*
 * Fills the home screen's progress widgets from the profile on every frame and opens the league
 * and rank screens on request.
 */
#include "progression/leagues/ProgressCorner.h"

#include "app/App.h"
#include "app/AppStateManager.h"
#include "data/user/PrivateProfile.h"
#include "progression/LeagueBadgeController.h"
#include "ui/UiKit.h"
#include "progression/leagues/TopPlayersHome.h"

DESCRIBE(ProgressCorner, FIELDS(_topPlayers, _league, _trophies, _rank), METHODS(OpenLeagues, OpenRanks))

void ProgressCorner::Show() {
    WindowBackgroundBase::Show();
    if (_topPlayers) _topPlayers->Setup();
}

void ProgressCorner::OpenLeagues() {
    App::GetAppStateManager()->GoToState(Constants::AppState::League);
}

void ProgressCorner::OpenRanks() {
    App::GetAppStateManager()->GoToState(Constants::AppState::LevelRoad);
}

void ProgressCorner::OnFrame() {
    // Until a profile exists the widgets keep what they last showed.
    const auto user = App::PrivateUser();
    if (!user) return;
    SetNumber(_trophies, user->Trophies());
    // Ranks count from 0 in the profile and from 1 on screen.
    SetNumber(_rank, user->Rank() + 1);
    _league->UpdateBadge(user->League());
}
