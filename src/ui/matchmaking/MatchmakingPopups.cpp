/*
 * Runs two popups: one takes the choice of game mode, the other turns a roulette of maps during a
 * search. The first leaves the rules to GameModes and hands its selected mode to a callback on
 * closing. The second drops unusable frames when first enabled; then Activate starts the hopping,
 * and SetResult tells the running routine where to stop.
 */
#include "ui/matchmaking/MatchmakingPopups.h"

#include "app/App.h"
#include "base/Log.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/MapSceneData.h"
#include "data/user/PrivateProfile.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "ui/matchmaking/GameModes.h"

#include <algorithm>

using namespace Engine;

DESCRIBE(SelectGameModePopup, FIELDS(_gameModes), METHODS(SelectRanked, SelectCasual, Confirm))
DESCRIBE(MapFrame, FIELDS(Transform, Map, UnlockIn))
DESCRIBE(SearchingForMatchPopup,
         FIELDS(_frames, _emphasis, _shiftInterval, _ellipsis, _ellipsisInterval, _unlockInMatches), OPTIONAL(_flash))

void SelectGameModePopup::SelectRanked() {
    _gameModes->RankedSelected();
    Confirm();
}

void SelectGameModePopup::SelectCasual() {
    _gameModes->CasualSelected();
    Confirm();
}

// Hands over what GameModes holds as selected, which may be empty. The callback is copied first
// and runs after Back, so a popup it opens comes after this one has been told to close.
void SelectGameModePopup::Confirm() {
    const OnConfirm onConfirm = _onConfirm;
    PopupManager::Instance()->Back();
    if (onConfirm) onConfirm(_gameModes->SelectedMode());
}

void SearchingForMatchPopup::OnEnabled() {
    // Once is enough for the erasing, since the removed frames do not come back. The unlock labels
    // are written in that one pass too.
    if (!std::exchange(_framesPrepared, true)) PrepareFrames();
}

void SearchingForMatchPopup::PrepareFrames() {
    // Without a user, maps that need any matches show as locked.
    const int played = App::PrivateUser() ? App::PrivateUser()->BattleStats().Matches() : 0;
    std::erase_if(_frames, [&](const MapFrame& frame) {
        const auto& maps = GameCatalog::Rules().maps;
        const auto map = std::ranges::find(maps, frame.Map->GetUniqueId(), &GameInfo::Map::mapId);
        if (map == maps.end() || !map->avaiable) {
            SetShown(frame.Transform, false);
            return true;
        }
        // A locked map stays in the roulette with its label: 5 matches to unlock and 3 played
        // shows 2.
        const bool locked = played < map->matchesToUnlock;
        SetShown(frame.UnlockIn, locked);
        if (locked) SetText(frame.UnlockIn, _unlockInMatches->GetLocalized(map->matchesToUnlock - played));
        return false;
    });
}

RoutineHandle SearchingForMatchPopup::Activate() {
    // Forgets the last result, which would stop the new roulette early. SetResult must therefore
    // come after Activate.
    _stopOn.reset();
    return StartRoutine(ShiftEmphasis());
}

void SearchingForMatchPopup::SetResult(UniqueId mapId, std::function<void()> onDone) {
    _onDone = std::move(onDone);
    _stopOn = mapId;
}

bool SearchingForMatchPopup::HasFrameFor(UniqueId mapId) const {
    return std::ranges::any_of(_frames, [mapId](const MapFrame& frame) { return frame.Map->GetUniqueId() == mapId; });
}

// Moves the emphasis one frame per interval and wraps at the end: with three frames, 0, 1, 2, 0.
// The pointer leads into _frames, so that list must not change while the routine waits.
Routine SearchingForMatchPopup::ShiftEmphasis() {
    size_t index = 0;
    const MapFrame* current = _frames.empty() ? nullptr : &_frames.front();
    while (GetObject().ActiveInHierarchy() && current) {
        current = &_frames[index];
        index = (index + 1) % _frames.size();
        _emphasis->SetParent(current->Transform, Keep::LocalPose);
        _emphasis->SetLocalPosition(Vector3::Zero);
        // Tested after the move, so the emphasis already lies on the frame it stops at. A result
        // is noticed at the next hop, up to one interval after SetResult.
        if (_stopOn) {
            Log::Info("{} {}", _stopOn->ToString(), current->Map->GetUniqueId().ToString());
            // A map without a frame would keep the roulette turning for ever: it stops where it is.
            if (current->Map->GetUniqueId() == *_stopOn || !HasFrameFor(*_stopOn)) break;
        }
        co_await Seconds{_shiftInterval};
    }
    Log::Info("Received map {} / Stopped on {}", _stopOn ? _stopOn->ToString() : std::string{},
              current ? current->Map->Title() : std::string{});
    if (_flash && current) co_await Flash(current->Transform);
    // Reached however the loop ends: on a result, with no frames, or when the popup is switched
    // off.
    if (_onDone) _onDone();
}

Routine SearchingForMatchPopup::Flash(Ref<SceneObject> frame) {
    _flash->SetParent(frame, Keep::LocalPose);
    _flash->SetLocalPosition(Vector3::Zero);
    _flash->SetActive(true);
    float duration = 0;
    if (const Ref<TweenAlpha> tween = _flash->GetComponent<TweenAlpha>()) {
        tween->ResetToBeginning();
        tween->PlayForward();
        duration = tween->Duration();
    }
    co_await Seconds{duration + 0.1f};
    _flash->SetActive(false);
}

Routine SearchingForMatchPopup::LoadEllipsis(float interval) {
    // Goes through 0, 1, 2 and 3 dots, then starts again with none.
    for (int count = 0; GetObject().ActiveInHierarchy(); count = (count + 1) % 4) {
        SetText(_ellipsis, std::string(static_cast<size_t>(count), '.'));
        co_await Seconds{interval};
    }
}
