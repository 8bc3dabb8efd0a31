#pragma once
#include "app/services/LoadingTips.h"
#include "core/GameMode.h"
#include "engine/math/Random.h"
#include "engine/scene/Component.h"

#include <optional>
#include <utility>

class LeagueBadgeController;
class MapSceneData;
namespace Engine {
class Image;
class Label;
} // namespace Engine

/// The screen that covers the search for a match, the download of its map and the loading of its scenes. Each state
/// switches on what it needs; all of it stays until the screen is hidden. Only a download's progress is real.
class Loading final : public Engine::Component {
    ENGINE_COMPONENT(Loading)

public:
    /// `ranked` is the player's choice, which the match that loads next keeps: the mode list holds conquest twice.
    void SetupFindingMatch(GameMode mode, bool ranked);
    void SetupDownloadingMap(Ref<MapSceneData> map);
    /// In bytes.
    void UpdateProgress(int64_t downloaded, int64_t total);
    /// The screen will stay for `delay` seconds after `LoadedScene`.
    void SetupLoading(Ref<MapSceneData> map, GameMode mode, float delay);
    void LoadedScene();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    /// The search's choice, for the mode searched; empty for a match that was not sought.
    std::optional<std::pair<GameMode, bool>> _searched;
    void SetupState(Ref<LocalizationKey> barText);
    void SetupSelectedMap(Ref<MapSceneData> map);
    void SetupModeLabel(GameMode mode);
    void SetupTipMessage();
    void SetupInitialProgress();
    void ActivateTip(Ref<LoadingMessageData> tip);
    void FinalFakeLoadProgress(float elapsed);
    Routine FakeLoadProgress(float elapsed, float stepsPerSecond);

    Ref<Engine::SceneObject> _trophiesAndLeagueGroup, _bgGroup, _shardGroup, _loadProgressObject,
        _downloadProgressGroup;
    Ref<Engine::Label> _downloadProgressText, _loadingBarText;
    Ref<Engine::Image> _loadProgress;
    Ref<LocalizationKey> _scanningAreaKey, _deployingKey, _downloadingKey;

    Ref<Engine::SceneObject> _mapInfoObject, _mapImageGroup;
    Ref<Engine::Image> _mapImage, _matchModeImage;
    Ref<Engine::Label> _battleType, _matchModeLabel, _mapName, _trophies;
    Ref<LocalizationKey> _rankedKey, _casualKey;
    OrderedMap<GameMode, Ref<LocalizationKey>> _modeMessages;
    Ref<LeagueBadgeController> _leagueBadge;
    Ref<Engine::Label> _gpsCoordinates;
    Ref<LocalizationKey> _gpsCoordinatesKey;

    Ref<Engine::SceneObject> _tipsObject, _textAndIconTipObject, _justTextTipObject, _controlTipObject, _dragTipObject;
    Ref<Engine::Label> _textTip, _justTextTip;
    Ref<Engine::Image> _iconTip;
    /// For players who have not finished the first tutorial battles.
    Ref<LoadingMessageData> _onboardingMessage;
    std::vector<MessageGroup> _messageGroups;
    /// The seconds over which the bar fills.
    float _maxLoadingTime = 5;

    Engine::RandomGenerator _random;
    float _fadeOutDelay = 0;
    float _sinceCoordinates = 0;
};
