#pragma once
#include "core/GameMode.h"
#include "core/Team.h"
#include "engine/scene/Component.h"

class MapSceneData;
namespace Engine {
class InputField;
class Label;
class Toggle;
} // namespace Engine

class GameModeToggleDebug final : public Engine::Component {
    ENGINE_COMPONENT(GameModeToggleDebug)

public:
    GameMode Mode() const { return _mode; }
    Ref<Engine::Toggle> GetToggle() const { return _toggle; }
    void SetActive(bool on);

private:
    GameMode _mode{};
    Ref<Engine::Toggle> _toggle;
};

/// Joins a match server by its address, starts one in this process, or plays a map offline.
/// While the map's number or the mode is not valid, nothing starts.
class NetworkDebugScreen final : public Engine::Component {
    ENGINE_COMPONENT(NetworkDebugScreen)

public:
    /// A host, with or without ":port".
    std::string ServerIp() const;
    std::string ServerMap() const;
    /// Of the last join. It is the game server that assigns the teams.
    Team SelectedTeam() const { return _selectedTeam; }

    void PlayTeamA();
    void PlayTeamB();
    void StartClientPlay();
    void OnStartServer();
    void PlaySingleplayer();

    void OnStarted() override;

private:
    Ref<MapSceneData> ChosenMap() const;
    void UseAddress() const;

    Ref<Engine::InputField> _ipInput, _mapInput;
    std::vector<Ref<GameModeToggleDebug>> _gameModeToggles;
    GameMode _selected = GameMode::Conquest;
    Team _selectedTeam = Team::None;
};

/// Lies over a match that the network debug screen has started, with a button for leaving it.
class DebugUIControl final : public Engine::Component {
    ENGINE_COMPONENT(DebugUIControl)

public:
    /// Counted where the server runs.
    int deathsTeamA = 0, deathsTeamB = 0;

    void ShowHud() { _clientGroup->SetActive(true); }
    void GoToMenus() { _clientGroup->SetActive(false); }
    void Disconnect();
    void UpdateDeaths();

    void OnStarted() override;
    void OnFrame() override;

private:
    Ref<Engine::SceneObject> _clientGroup, _serverGroup, _bgCamera;
    Ref<Engine::Label> _ipText, _status;
};
