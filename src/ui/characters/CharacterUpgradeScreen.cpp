/*
 * Presents a hero's upgrade by comparing the attributes from before it with the current ones and
 * moving the camera in and out. Entering the state hands over the hero and its old attributes,
 * Setup turns them into stat rows, and Present and Show bring up the result. Each camera move runs
 * two routines side by side, one for position and rotation and one for field of view.
 */
#include "ui/characters/CharacterUpgradeScreen.h"

#include "data/items/CharacterDataItem.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(CharacterUpgradeScreen,
         FIELDS(_defaultCameraTransform, _customCameraTransform, _hpKey, _ultimateKey, _speedKey))

namespace {

constexpr float Widen = 2;
constexpr float MoveSeconds = 0.3f;

} // namespace

void CharacterUpgradeScreen::ProcessEnterState(AppState previousState, AppState currentState,
                                               StateParameter parameter) {
    // Goes on only when arriving from a state that does not show this screen, so a move between
    // two of its states does not restart the presentation.
    if (ShowsOn(previousState) || !ShowsOn(currentState)) return;
    // Opened without a hero, it shows what it showed last, darkened all the same.
    ShowVignetting();
    if (const auto upgraded = std::dynamic_pointer_cast<UpgradeScreenCharacterStateParameter>(parameter)) {
        Setup(*upgraded->Character, upgraded->TempCharacterParams);
        Present();
    }
    Show();
}

void CharacterUpgradeScreen::Setup(const CharacterDataItem& character, const CharacterParams& before) {
    // Rows from an earlier upgrade go first, or the three added below would join them.
    ClearStatsInstances();
    const CharacterParams& after = character.CurrentAttributes();
    SetupStatsItems(_hpKey, static_cast<float>(before.hp), static_cast<float>(after.hp));
    SetupStatsItems(_ultimateKey, before.skillDamage, after.skillDamage);
    // Both sides pass through the same conversion, a factor of 14.4, so a moveSpeed of 2 is shown
    // as 28.8.
    SetupStatsItems(_speedKey, ShownSpeed(before.moveSpeed), ShownSpeed(after.moveSpeed));
    SetupRarity(character.Data()->GetRarity());
    // The price comes from the previous upgrade level, which is dereferenced unchecked, so the
    // hero must have one.
    ShowItem(character.Data()->Title(), character.GetCurrentLevel(),
             character.GetPreviousUpgradeLevel()->buyInfo.ItemCurrency().Value());
}

Routine CharacterUpgradeScreen::CameraIn() {
    // The move is started on its own and the field of view routine is returned, so the caller
    // waits on the latter. Both get 0.3 seconds.
    StartRoutine(CameraTransition(_defaultCameraTransform, _customCameraTransform, MoveSeconds));
    return CameraChangeFOVRoutine(_camera->FieldOfView(), _defaultCameraFOV + Widen, MoveSeconds);
}

Routine CharacterUpgradeScreen::CameraOut() {
    StartRoutine(CameraTransition(_customCameraTransform, _defaultCameraTransform, MoveSeconds));
    return CameraChangeFOVRoutine(_camera->FieldOfView(), _defaultCameraFOV, MoveSeconds);
}

Routine CharacterUpgradeScreen::CameraTransition(Ref<SceneObject> from, Ref<SceneObject> to, float duration) {
    for (float elapsed = 0; elapsed < duration; elapsed += Time::Delta()) {
        // Checked again on each pass, since the scene objects may be gone after a frame's wait.
        if (!_camera || !from || !to) co_return;
        const float t = elapsed / duration;
        SceneObject& camera = _camera->GetObject();
        camera.SetLocalPosition(Vector3::Lerp(from->LocalPosition(), to->LocalPosition(), t));
        camera.SetRotation(Quaternion::Lerp(from->Rotation(), to->Rotation(), t));
        co_await EndOfFrame{};
    }
    if (!_camera || !to) co_return;
    // The loop ends before t reaches 1, so the exact end position and rotation are set here.
    _camera->GetObject().SetLocalPosition(to->LocalPosition());
    _camera->GetObject().SetRotation(to->Rotation());
}
