#pragma once
#include "core/UniqueId.h"
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"

#include <functional>
#include <optional>

class GameModeData;
class GameModes;
class MapSceneData;

/// Ranked or casual: the choice is handed back when the popup closes.
class SelectGameModePopup final : public PopupWindow {
    ENGINE_COMPONENT(SelectGameModePopup)

public:
    using OnConfirm = std::function<void(Ref<GameModeData>)>;

    void Setup(OnConfirm onConfirm) { _onConfirm = std::move(onConfirm); }
    /// Locked ranked play leaves the choice as it was.
    void SelectRanked();
    void SelectCasual();
    void Confirm();

private:
    Ref<GameModes> _gameModes;
    OnConfirm _onConfirm;
};

/// One map of the roulette.
struct MapFrame {
    DESCRIBED(MapFrame)
    Ref<Engine::SceneObject> Transform;
    Ref<MapSceneData> Map;
    Ref<Engine::Label> UnlockIn;
};

/// The game's maps as frames, with an emphasis that hops between them until it lands on the room's map.
class SearchingForMatchPopup final : public PopupWindow {
    ENGINE_COMPONENT(SearchingForMatchPopup)

public:
    using MapFrame = ::MapFrame;

    RoutineHandle Activate();
    /// Where the roulette stops; `onDone` may be empty.
    void SetResult(UniqueId mapId, std::function<void()> onDone);
    Routine LoadEllipsis(float interval);

    void OnEnabled() override;

private:
    void PrepareFrames();
    bool HasFrameFor(UniqueId mapId) const;
    Routine ShiftEmphasis();
    Routine Flash(Ref<Engine::SceneObject> frame);

    std::vector<MapFrame> _frames;
    Ref<Engine::SceneObject> _emphasis;
    float _shiftInterval = 0.15f;
    Ref<Engine::Label> _ellipsis;
    float _ellipsisInterval = 0.4f;
    Ref<Engine::SceneObject> _flash;
    Ref<LocalizationKey> _unlockInMatches;
    std::function<void()> _onDone;
    std::optional<UniqueId> _stopOn;
    bool _framesPrepared = false;
};
