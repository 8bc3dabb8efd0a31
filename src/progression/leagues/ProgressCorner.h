#pragma once
#include "ui/UiTypes.h"
#include "ui/shell/WindowBackgroundBase.h"

class TopPlayersHome;

/// The progress widgets of the home screen: shown with it, and the top-players carousel set up at each entry.
class ProgressCorner final : public WindowBackgroundBase {
    ENGINE_COMPONENT(ProgressCorner)

public:
    void OpenLeagues();
    void OpenRanks();
    /// The leagues button shows the player's league and trophies.
    void OnFrame() override;

protected:
    void Show() override;

private:
    Ref<TopPlayersHome> _topPlayers;
    Ref<class LeagueBadgeController> _league;
    Ref<Engine::Label> _trophies, _rank;
};
