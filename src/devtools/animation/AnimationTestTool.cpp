/*
 * Polls keyboard and mouse each frame and turns them into playback speed, camera moves and
 * animator parameters. The base tool's camera handlers change stored values and raise
 * applySettings, and OnLateFrame then writes the values to the camera in one go. The bench runs
 * the base OnFrame first, then its own handlers, which write to the animators at once and put
 * weapon copies into hands and holsters. Its two instance lists, one for each weapon kind, run
 * parallel to playerModels. Two separate components dump bones to text files and fire triggers.
 */
#include "devtools/animation/AnimationTestTool.h"

#include "base/Fields.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "combat/weapons/RemoteWeapon.h"
#include "core/AnimatorHashes.h"
#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Time.h"
#include "engine/system/Application.h"
#include "engine/system/UserFolders.h"
#include "player/view/PlayerModel.h"
#include "player/view/Ragdoll.h"

#include <algorithm>
#include <fstream>

DESCRIBE(AnimationTestTool, FIELDS(camera, cameraFocus, cameraRotation, positionReference), OPTIONAL(cameraComponent),
         FIELDS(vSync, targetFrameRate, speed, ortographic, zoom, polarAngle, azimutalAngle),
         PROPERTIES(Speed, Zoom, PolarAngle, AzimuthalAngle, Orthographic))
DESCRIBE(AnimationTestTool_GravikBrawl, FIELDS(delayBetweenShots, Weapons_OneHanded, Weapons_TwoHanded),
         PROPERTIES(Forward, Right, UsingOneHanded, OneHandedIndex, TwoHandedIndex))
DESCRIBE(AnimationDebbuger, METHODS(DebugAnim))
DESCRIBE(FpsTester)

using Engine::Key;
using Engine::MouseButton;
namespace Input = Engine::Input;
namespace Hashes = Constants::AnimatorHashes;

namespace {

// A drag of 100 pixels moves the focus by one unit, for panning and for height alike.
constexpr float PanPerPixel = 0.01f;
constexpr float PanLimit = 4.5f;
constexpr float HeightLimit = 1.5f;
constexpr float ZoomPerNotch = 10;
// At this rate the arrow keys take two seconds to cross the whole range from 0 to 1.
constexpr float ArrowSpeedPerSecond = 0.5f;
// The position in this table is the digit itself, which Input_RenderTime multiplies by 0.1, so the
// order matters.
constexpr Key Digits[] = {Key::Digit0, Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4,
                          Key::Digit5, Key::Digit6, Key::Digit7, Key::Digit8, Key::Digit9};

template <class T> std::vector<Ref<T>> Present(const std::vector<Ref<T>>& all) {
    // The result is a new list in the same order, so a caller may walk it while the source list
    // changes.
    std::vector<Ref<T>> present;
    for (const Ref<T>& item : all)
        if (item) present.push_back(item);
    return present;
}

/// One decimal for each component: "(1.0, 2.5, -0.3)".
std::string Components(std::initializer_list<float> values) {
    // The opening bracket makes the length 1, so a longer text means that a value is already there
    // and a comma is due. An empty list gives "()".
    std::string text = "(";
    for (const float value : values) text += (text.size() > 1 ? ", " : "") + FormatNumber(value, "F1");
    return text + ")";
}

} // namespace

// ---- The base tool ----

void AnimationTestTool::OnStarted() {
    // An empty list makes the next press of the ragdoll key search the scene again.
    ragdolls.clear();
}

std::vector<Ref<Engine::Animator>> AnimationTestTool::PresentAnimators() const {
    // ResetReferences fills the list just now and then, while animators may go at any time, so the
    // filter runs on every call.
    return Present(childAnimators);
}

void AnimationTestTool::OnFrame() {
    // The flag lives for one frame: cleared here, raised by the handlers below, read in
    // OnLateFrame. Mouse state comes first because the camera handlers depend on its flags.
    applySettings = false;
    Input_GetMouseState();
    Input_RenderTime();
    Input_CameraPan();
    Input_CameraZoom();
    Input_CameraOrbit();
    Input_CameraElevate();
    Input_CameraOrthographic();
    Input_RagdollsToggle();
}

void AnimationTestTool::OnLateFrame() {
    // Several handlers may have changed values in this frame, yet the camera is written once.
    // Escape is handled afterwards, since that path applies the settings by itself.
    if (applySettings) AnimationTestTool::ApplySettings();
    Input_Reset();
}

void AnimationTestTool::CheckApplySettings() {
    if (applySettings) ApplySettings();
}

void AnimationTestTool::SetSpeed(float value) {
    // The field is kept beside the engine's scale because the arrow keys step from it. Setting one
    // without the other would make the next step jump.
    speed = value;
    Engine::Time::SetScale(speed);
}

void AnimationTestTool::Input_GetMouseState() {
    const auto track = [](MouseButton button, bool& flag) {
        // The release is tested second, so a press and release within one frame leave the flag
        // down as false.
        if (Input::WasPressed(button)) flag = true;
        if (Input::WasReleased(button)) flag = false;
    };
    track(MouseButton::Left, mouseIsDown_0);
    track(MouseButton::Right, mouseIsDown_1);
    track(MouseButton::Middle, mouseIsDown_2);
    const Vector2 pointer = Input::MousePosition();
    // The edges themselves count as on screen. Input_CameraZoom reads this to ignore the wheel
    // while the pointer is elsewhere.
    mouseOffScreen =
        pointer.x < 0 || pointer.x > Engine::Screen::Width() || pointer.y < 0 || pointer.y > Engine::Screen::Height();
}

void AnimationTestTool::Input_RenderTime() {
    // Digit 3 gives a speed of 0.3, and digit 0 stops playback.
    for (size_t digit = 0; digit < std::size(Digits); ++digit)
        if (Input::WasPressed(Digits[digit])) SetSpeed(static_cast<float>(digit) * 0.1f);
    if (Input::WasPressed(Key::Minus)) SetSpeed(1);
    if (Input::WasPressed(Key::Equals)) SetSpeed(2);
    // Unscaled time is needed here: at speed 0 the scaled delta would be 0 too, and the Up key
    // could not start playback again.
    const float step = ArrowSpeedPerSecond * Engine::Time::UnscaledDelta();
    // The clamp ends at 1, so an arrow key pressed at double speed brings it down to 1 at once.
    if (Input::IsHeld(Key::Up)) SetSpeed(Math::Clamp(speed + step, 0.0f, 1.0f));
    if (Input::IsHeld(Key::Down)) SetSpeed(Math::Clamp(speed - step, 0.0f, 1.0f));
}

bool AnimationTestTool::Drag(bool isDown, Vector2& last, Vector2& current, Vector2& delta) const {
    // While the button is up, the last position follows the pointer and delta keeps its old value,
    // so callers may use delta just when this returns true. During a drag each call returns the
    // movement since the call before, not since the press.
    current = Input::MousePosition();
    if (!isDown) {
        last = current;
        return false;
    }
    delta = current - last;
    last = current;
    return true;
}

void AnimationTestTool::Input_CameraPan() {
    // Starting from the press position makes the first delta zero, so the camera does not jump.
    if (Input::WasPressed(MouseButton::Left)) lastMousePosition_Pan = Input::MousePosition();
    // Drag stands before the test of cameraFocus so that the last position keeps up even when
    // there is no focus to move.
    if (!Drag(mouseIsDown_0 && Input::IsHeld(MouseButton::Left), lastMousePosition_Pan, currentMousePosition_Pan,
              v2Temp) ||
        !cameraFocus)
        return;
    tempPosition = cameraFocus->LocalPosition();
    // Horizontal movement goes to x and vertical movement to z, each held within 4.5 units of the
    // origin. From x = 4, a drag of 100 pixels to the right would give 5 and stops at 4.5.
    tempPosition.x = Math::Clamp(tempPosition.x + v2Temp.x * PanPerPixel, -PanLimit, PanLimit);
    tempPosition.z = Math::Clamp(tempPosition.z + v2Temp.y * PanPerPixel, -PanLimit, PanLimit);
    cameraFocus->SetLocalPosition(tempPosition);
    applySettings = true;
}

void AnimationTestTool::Input_CameraZoom() {
    mouseWheelScroll = Input::Wheel().y;
    if (mouseWheelScroll == 0 || mouseOffScreen) return;
    // A wheel value of 1 takes zoom from 50 to 60. ApplySettings relies on the range of 0 to 100
    // to keep the view size and camera distance above zero.
    zoom = Math::Clamp(zoom + mouseWheelScroll * ZoomPerNotch, 0.0f, 100.0f);
    applySettings = true;
}

void AnimationTestTool::Input_CameraOrbit() {
    if (Input::WasPressed(MouseButton::Right)) lastMousePosition_Orbit = Input::MousePosition();
    if (!Drag(mouseIsDown_1 && Input::IsHeld(MouseButton::Right), lastMousePosition_Orbit, currentMousePosition_Orbit,
              v2Temp))
        return;
    // A drag across the full screen width is worth 360 degrees, so 480 of 1920 pixels turn the
    // camera from 30 to 120. The angle stops at 180 on either side and does not wrap round.
    azimutalAngle = Math::Clamp(azimutalAngle + v2Temp.x / Engine::Screen::Width() * 360, -180.0f, 180.0f);
    // The full height is worth 90 degrees with the sign turned: a movement of +270 of 1080 pixels
    // lowers the angle from 30 to 7.5.
    polarAngle = Math::Clamp(polarAngle + v2Temp.y / Engine::Screen::Height() * -90, 0.0f, 90.0f);
    applySettings = true;
}

void AnimationTestTool::Input_CameraElevate() {
    if (Input::WasPressed(MouseButton::Middle)) lastMousePosition_Elevate = Input::MousePosition();
    if (!Drag(mouseIsDown_2 && Input::IsHeld(MouseButton::Middle), lastMousePosition_Elevate,
              currentMousePosition_Elevate, v2Temp) ||
        !cameraFocus)
        return;
    tempPosition = cameraFocus->LocalPosition();
    // Height stays between 0 and 1.5. From the reset height of 1, a movement of 50 pixels reaches
    // the upper limit.
    tempPosition.y = Math::Clamp(tempPosition.y + v2Temp.y * PanPerPixel, 0.0f, HeightLimit);
    cameraFocus->SetLocalPosition(tempPosition);
    applySettings = true;
}

void AnimationTestTool::Input_CameraOrthographic() {
    if (!Input::WasPressed(Key::O)) return;
    ortographic = !ortographic;
    applySettings = true;
}

void AnimationTestTool::Input_RagdollsToggle() {
    if (!Input::WasPressed(Key::Delete) && !Input::WasPressed(Key::Backspace)) return;
    // The scene is searched just when the list is empty. After that the same ragdolls are reused,
    // less those that are gone.
    if (ragdolls.empty()) ragdolls = Engine::Scenes::FindComponents<Ragdoll>();
    ragdolls = Present(ragdolls);
    if (ragdolls.empty()) return;
    // The first ragdoll decides for the whole list, so ragdolls that were in different states end
    // up in the same one.
    const bool wasActive = ragdolls.front()->IsActive();
    for (const Ref<Ragdoll>& ragdoll : ragdolls) {
        if (wasActive)
            ragdoll->Deactivate();
        else
            ragdoll->Activate(true, Engine::HumanBone::Chest, Vector3::Zero);
    }
}

void AnimationTestTool::Input_Reset() {
    if (!Input::WasPressed(Key::Escape)) return;
    // Values come first because ResetReferences ends with ApplySettings, which carries the fresh
    // values to the camera.
    ResetValues();
    ResetReferences();
}

void AnimationTestTool::ApplySettings() {
    // Frame rate and vertical sync do not need a camera, so they are set before the checks that
    // may leave early.
    Engine::Application::SetTargetFrameRate(targetFrameRate);
    Engine::Application::SetVerticalSync(vSync);
    if (cameraRotation) cameraRotation->SetLocalRotation(Quaternion::Euler(polarAngle, azimutalAngle, 0));
    if (!cameraComponent) return;
    cameraComponent->SetOrthographic(ortographic);
    // Zoom 0 shows a half height of 3, zoom 50 gives 1.75 and zoom 100 gives 0.5.
    cameraComponent->SetOrthographicSize(3 - 0.025f * zoom);
    // In perspective, distance does the zooming: 6 units away at zoom 0, 3.5 at 50 and 1 at 100.
    // An orthographic view does not change with distance, so there the camera stays at its fixed
    // place and the size above does the work.
    cameraComponent->GetObject().SetLocalPosition(ortographic ? cameraInitialPosition
                                                              : Vector3(0, 0, -(6 - 0.05f * zoom)));
}

void AnimationTestTool::ResetValues() {
    // These numbers repeat the field defaults in the class, so a changed default has to be changed
    // here as well.
    vSync = true;
    targetFrameRate = 60;
    speed = 1;
    ortographic = true;
    zoom = 50;
    polarAngle = 30;
    azimutalAngle = 30;
    if (cameraFocus) cameraFocus->SetLocalPosition({0, 1, 0});
    // This still works on the animators found earlier, since Input_Reset refreshes the list after
    // this method.
    for (const Ref<Engine::Animator>& animator : PresentAnimators()) animator->Rebind();
    for (const Ref<Ragdoll>& ragdoll : Present(ragdolls)) ragdoll->Deactivate();
    Engine::Time::SetScale(1);
}

void AnimationTestTool::ResetReferences() {
    // The search covers the whole scene, not just children of this object, and replaces the former
    // list.
    childAnimators = Engine::Scenes::FindComponents<Engine::Animator>();
    everyParameterFound.clear();
    for (const Ref<Engine::Animator>& animator : PresentAnimators()) {
        tempParameters = animator->Parameters();
        everyParameterFound.insert(everyParameterFound.end(), tempParameters.begin(), tempParameters.end());
    }
    // The reference object gets its flat black material during play; otherwise it keeps the one it
    // has.
    if (Engine::Application::IsPlaying() && positionReference)
        if (const auto renderer = positionReference->GetComponent<Engine::MeshRenderer>()) {
            const Ref<Engine::Material> black = Engine::Material::Create(Engine::Shader::Find("Unlit/Color"));
            black->SetColor("_Color", Color::Black);
            renderer->SetMaterial(black);
        }
    std::vector<Engine::AnimatorParameter> unique;
    // Models often share parameter names. The first parameter with a given hash is kept and later
    // ones are dropped, in the order in which they were found.
    for (const Engine::AnimatorParameter& parameter : everyParameterFound)
        if (std::ranges::none_of(unique, [&](const auto& seen) { return seen.hash == parameter.hash; }))
            unique.push_back(parameter);
    everyParameterFound = std::move(unique);
    ApplySettings();
}

// ---- The character bench ----

void AnimationTestTool_GravikBrawl::OnStarted() {
    AnimationTestTool::OnStarted();
    playerModels = Engine::Scenes::FindComponents<PlayerModel>();
    // Each model on the bench takes its mounts and aim bones from their names, so the bench shows what the names
    // of a body give.
    for (const Ref<PlayerModel>& model : playerModels) {
        model->AutoSetupReferences();
        model->SetTestTool(true);
    }
    // One entry for each model, empty for now. Place uses the same index for a model and its
    // instance, so these lists must be sized before the first weapon is set.
    Weapons_OneHanded_Instances.assign(playerModels.size(), nullptr);
    Weapons_TwoHanded_Instances.assign(playerModels.size(), nullptr);
    // The bench starts with two-handed weapons in use: template 0 of that kind goes into the hand,
    // and one-handed template 0 into the second slot.
    SetWeapon_Hand(0);
    SetWeapon_SecondSlot(0);
}

void AnimationTestTool_GravikBrawl::OnFrame() {
    // The base handlers run first, so a new playback speed is already set when the bench handlers
    // run.
    AnimationTestTool::OnFrame();
    Input_Jump();
    Input_WalkFront();
    Input_WalkBack();
    Input_StrafeLeft();
    Input_StrafeRight();
    Input_Idle();
    Input_Reload();
    Input_SwitchWeapon();
    Input_Ultimate_Recall();
    Input_Ultimate_Shoot();
    Input_Knock();
    Input_Died();
    Input_Respawn();
    Input_NextWeapon();
    Input_PreviousWeapon();
    Input_ResetAll();
    Input_WeaponDrop();
    Input_Shoot();
}

void AnimationTestTool_GravikBrawl::TriggerAll(int hash) {
    for (const Ref<Engine::Animator>& animator : PresentAnimators()) animator->SetTrigger(hash);
}

void AnimationTestTool_GravikBrawl::SetMovementFloats() {
    for (const Ref<Engine::Animator>& animator : PresentAnimators()) {
        animator->SetFloat(Hashes::Forward, forward);
        animator->SetFloat(Hashes::Right, right);
    }
}

void AnimationTestTool_GravikBrawl::ApplySettings() {
    // This hides the base method and does not override it, as that one is not virtual. Calls made
    // inside the base class, such as the one in ResetReferences, still reach the camera version.
    SetMovementFloats();
}

void AnimationTestTool_GravikBrawl::Input_Jump() {
    if (!Input::WasPressed(Key::Space)) return;
    // Each animator flips its own value, so the state holds until the next press, and animators
    // that differed before still differ.
    for (const Ref<Engine::Animator>& animator : PresentAnimators())
        animator->SetBool(Hashes::Grounded, !animator->GetBool(Hashes::Grounded));
}

namespace {

/// Walking settles at half a blend and running, with Left Shift, reaches a whole one.
float Towards(float value, float direction, float dt) {
    // Running changes the blend at twice the rate, so 0 to 1 takes half a second, the same time as
    // 0 to 0.5 at a walk.
    if (Input::IsHeld(Key::LeftShift)) return Math::Clamp(value + 2 * dt * direction, -1.0f, 1.0f);
    // With dt 0.1, a run at 0.9 falls to 0.8, 0.7 and so on until it rests at 0.5, while a start
    // from 0 climbs to 0.5. From -0.8 the lower bound takes the value to -0.5 in one step.
    if (direction > 0) return value > 0.5f ? Math::Clamp(value - dt, 0.5f, 1.0f) : Math::Clamp(value + dt, -0.5f, 0.5f);
    // The first bound is 0.5, so that one step may pass -0.5 before the second case pulls it back.
    return value < -0.5f ? Math::Clamp(value + dt, -1.0f, 0.5f) : Math::Clamp(value - dt, -0.5f, 0.5f);
}

float Settle(float value, float dt) {
    // With dt 0.02 a fifth of the value goes each frame, so 0.5 becomes 0.4 and then 0.32. The
    // clamp keeps a frame longer than 0.1 seconds from passing zero.
    value = Math::Lerp(value, 0, Math::Clamp01(10 * dt));
    // The steps shrink with the value and would hardly ever reach zero, so a tiny remainder is cut
    // off.
    return std::abs(value) < 0.001f ? 0 : value;
}

} // namespace

void AnimationTestTool_GravikBrawl::Input_WalkFront() {
    if (!Input::IsHeld(Key::W)) return;
    // Unscaled time lets the blend be changed even while playback is slowed or stopped.
    forward = Towards(forward, 1, Engine::Time::UnscaledDelta());
    SetMovementFloats();
}

void AnimationTestTool_GravikBrawl::Input_WalkBack() {
    if (!Input::IsHeld(Key::S)) return;
    forward = Towards(forward, -1, Engine::Time::UnscaledDelta());
    SetMovementFloats();
}

void AnimationTestTool_GravikBrawl::Input_StrafeRight() {
    if (!Input::IsHeld(Key::D)) return;
    right = Towards(right, 1, Engine::Time::UnscaledDelta());
    SetMovementFloats();
}

void AnimationTestTool_GravikBrawl::Input_StrafeLeft() {
    if (!Input::IsHeld(Key::A)) return;
    right = Towards(right, -1, Engine::Time::UnscaledDelta());
    SetMovementFloats();
}

void AnimationTestTool_GravikBrawl::Input_Idle() {
    if (!Input::IsHeld(Key::X)) return;
    const float dt = Engine::Time::UnscaledDelta();
    forward = Settle(forward, dt);
    right = Settle(right, dt);
    SetMovementFloats();
}

void AnimationTestTool_GravikBrawl::Input_Reload() {
    if (!Input::WasPressed(Key::R)) return;
    for (const Ref<Engine::Animator>& animator : PresentAnimators())
        animator->SetBool(Hashes::Reloading, !animator->GetBool(Hashes::Reloading));
}

void AnimationTestTool_GravikBrawl::Input_SwitchWeapon() {
    if (!Input::WasPressed(Key::Tab)) return;
    for (const Ref<Engine::Animator>& animator : PresentAnimators()) {
        // The flag still names the kind being put away here, so the weight is the one for the
        // other kind: 1 when going to one-handed, 0 when going to two-handed.
        newWeight = usingOneHanded ? 0 : 1;
        animator->SetTrigger(usingOneHanded ? Hashes::RecallPrimaryWeapon : Hashes::RecallSecondaryWeapon);
    }
    // A second Tab within half a second replaces the waiting swap. The one call that remains reads
    // the latest flag and weight, so hand and layer agree.
    CancelCalls();
    usingOneHanded = !usingOneHanded;
    CallAfter(0.5f, &AnimationTestTool_GravikBrawl::DelayedChangeWeapon);
}

void AnimationTestTool_GravikBrawl::DelayedChangeWeapon() {
    for (const Ref<Engine::Animator>& animator : PresentAnimators()) animator->SetLayerWeight(1, newWeight);
    if (usingOneHanded) {
        // The flag already names the new kind. Its holster is emptied before the hand is filled
        // because both share one instance list: clearing the slot afterwards would destroy the
        // weapon just put into the hand.
        SetWeapon_SecondSlot(-1);
        SetWeapon_Hand(oneHandedIndex);
        SetWeapon_BackSlot(twoHandedIndex);
    } else {
        SetWeapon_BackSlot(-1);
        SetWeapon_Hand(twoHandedIndex);
        SetWeapon_SecondSlot(oneHandedIndex);
    }
}

void AnimationTestTool_GravikBrawl::Input_Ultimate_Recall() {
    if (Input::WasPressed(Key::U)) TriggerAll(Hashes::RecallUltimate);
}

void AnimationTestTool_GravikBrawl::Input_Ultimate_Shoot() {
    if (Input::WasPressed(Key::I)) TriggerAll(Hashes::ShootUltimate);
}

void AnimationTestTool_GravikBrawl::Input_Knock() {
    if (Input::WasPressed(Key::F)) TriggerAll(Hashes::knock);
}

void AnimationTestTool_GravikBrawl::Input_Died() {
    if (Input::WasPressed(Key::Q)) TriggerAll(Hashes::Died);
}

void AnimationTestTool_GravikBrawl::Input_Respawn() {
    if (!Input::WasPressed(Key::E)) return;
    // Blends, layer weight and weapons go back to their start before the trigger, so the respawn
    // plays from a known state.
    ResetAll();
    TriggerAll(Hashes::Respawn);
}

void AnimationTestTool_GravikBrawl::Input_NextWeapon() {
    if (!Input::WasPressed(Key::Right)) return;
    // A reference, so the step below changes the index of the kind in use and leaves the holstered
    // kind alone.
    int& index = usingOneHanded ? oneHandedIndex : twoHandedIndex;
    const int count = static_cast<int>((usingOneHanded ? Weapons_OneHanded : Weapons_TwoHanded).size());
    // An empty list has nothing to show and would make the remainder below divide by zero.
    if (count == 0) return;
    index = (index + 1) % count;
    SetWeapon_Hand(index);
}

void AnimationTestTool_GravikBrawl::Input_PreviousWeapon() {
    if (!Input::WasPressed(Key::Left)) return;
    int& index = usingOneHanded ? oneHandedIndex : twoHandedIndex;
    const int count = static_cast<int>((usingOneHanded ? Weapons_OneHanded : Weapons_TwoHanded).size());
    if (count == 0) return;
    // With three templates, index 0 is raised to 3 first and then becomes 2, which avoids a
    // negative remainder.
    if (index < 1) index = count;
    index = (index - 1) % count;
    SetWeapon_Hand(index);
}

void AnimationTestTool_GravikBrawl::Input_ResetAll() {
    if (Input::WasPressed(Key::Escape)) ResetAll();
}

void AnimationTestTool_GravikBrawl::ResetAll() {
    forward = right = newWeight = 0;
    // This must come before SetWeapon_Hand, which takes the weapon kind from the flag.
    usingOneHanded = false;
    for (const Ref<Engine::Animator>& animator : PresentAnimators()) {
        animator->SetFloat(Hashes::Forward, 0);
        animator->SetFloat(Hashes::Right, 0);
        animator->SetLayerWeight(1, 0);
    }
    // The back slot and the hand share the two-handed instances here, so the slot is cleared first
    // and the hand filled after it.
    SetWeapon_BackSlot(-1);
    SetWeapon_Hand(0);
    SetWeapon_SecondSlot(0);
}

Ref<RemoteWeapon> AnimationTestTool_GravikBrawl::WeaponInRightHand(Engine::Animator& animator) const {
    // The hand is looked up as a humanoid bone, so other rigs give null, as does a missing hand.
    // Callers test the result before they use it.
    if (!animator.IsHumanoid()) return nullptr;
    const Ref<Engine::SceneObject> hand = animator.Bone(Engine::HumanBone::RightHand);
    return hand ? hand->GetComponentInChildren<RemoteWeapon>(Engine::Inactive::Include) : nullptr;
}

void AnimationTestTool_GravikBrawl::Input_WeaponDrop() {
    if (!Input::WasPressed(Key::Delete) && !Input::WasPressed(Key::Backspace)) return;
    // The same keys drive Input_RagdollsToggle, which has already run in this frame, so one press
    // reaches the bodies and the weapons they hold.
    ragdollOn = !ragdollOn;
    for (const Ref<Engine::Animator>& animator : PresentAnimators())
        if ((remoteWeaponTemp = WeaponInRightHand(*animator))) remoteWeaponTemp->SetPhysics(ragdollOn);
}

void AnimationTestTool_GravikBrawl::Input_Shoot() {
    // This is the scaled delta, so automatic fire slows down with playback.
    counterBetweenShots += Engine::Time::Delta();
    // A fresh press of F3 fires without waiting. Holding it with Left Shift repeats the shot after
    // each delay.
    const bool shot = Input::WasPressed(Key::F3) || (Input::IsHeld(Key::LeftShift) && Input::IsHeld(Key::F3) &&
                                                     counterBetweenShots >= delayBetweenShots);
    if (!shot) return;
    // Counting restarts at zero and drops the remainder: with a delay of 0.1 and frames of 0.04
    // seconds, a shot comes on every third frame, 0.12 seconds apart.
    counterBetweenShots = 0;
    for (const Ref<Engine::Animator>& animator : PresentAnimators())
        if ((remoteWeaponTemp = WeaponInRightHand(*animator)))
            remoteWeaponTemp->ShootFeedback(remoteWeaponTemp->GetObject().Forward() * 100);
}

void AnimationTestTool_GravikBrawl::Place(bool oneHanded, int index, int slot) {
    auto& instances = oneHanded ? Weapons_OneHanded_Instances : Weapons_TwoHanded_Instances;
    const auto& templates = oneHanded ? Weapons_OneHanded : Weapons_TwoHanded;
    for (size_t c = 0; c < playerModels.size(); ++c) {
        const Ref<PlayerModel> model = playerModels[c];
        // The old instance goes before any check, so an index of -1 serves to empty a place. As
        // each model has one instance of a kind, this also removes it from wherever it was, hand
        // or holster.
        if (instances[c]) Destroy(instances[c]);
        instances[c] = nullptr;
        if (!model || index < 0 || index >= static_cast<int>(templates.size()) || !templates[index]) continue;
        // A negative slot means the hand. Other slots count into the model's attachments, and one
        // past their end gives no parent, so nothing is created.
        const Ref<Engine::SceneObject> parent = slot < 0 ? model->Hand()
                                                : slot < static_cast<int>(model->Attachments().size())
                                                    ? model->Attachments()[slot]
                                                    : nullptr;
        if (!parent) continue;
        instances[c] = Engine::Instantiate(templates[index], parent);
        // The left hand grips just the weapon that is held, so holstered weapons leave its target
        // alone.
        if (slot >= 0) continue;
        if (const auto weapon = instances[c]->GetComponent<RemoteWeapon>(); weapon && weapon->LeftHandSlot())
            model->SetLeftHandIk(weapon->LeftHandSlot());
    }
}

void AnimationTestTool_GravikBrawl::SetWeapon_Hand(int index) {
    Place(usingOneHanded, index, -1);
}

void AnimationTestTool_GravikBrawl::SetWeapon_SecondSlot(int index) {
    Place(true, index, 1);
}

void AnimationTestTool_GravikBrawl::SetWeapon_BackSlot(int index) {
    Place(false, index, 0);
}

// ---- The bone dump and the trigger tester ----

std::filesystem::path AnimationDebbuger::DumpFolder() {
    return Engine::UserFolders::Data() / "bone-dumps";
}

void AnimationDebbuger::DebugAnim() {
    _meshes = GetComponentsInChildren<Engine::SkinnedMeshRenderer>(Engine::Inactive::Include);
    // Missing parent folders are created too, and a folder that already exists is no error. A real
    // failure throws before any file is opened.
    std::filesystem::create_directories(DumpFolder());
    for (const Ref<Engine::SkinnedMeshRenderer>& renderer : _meshes) {
        const Ref<Engine::Mesh> mesh = renderer->GetMesh();
        const std::string name = mesh ? mesh->Name() : std::string();
        // The name comes from content: only its last part is used, and never one that leaves the folder.
        const std::string file = std::filesystem::path(name).filename().string();
        if (!Files::IsPlainName(file)) {
            Log::Warning("No bone dump for a mesh named '{}'", name);
            continue;
        }
        // An earlier dump of that name is overwritten, so of two meshes with one name the later
        // remains. Binary mode keeps plain line feeds on every platform.
        std::ofstream out(DumpFolder() / file, std::ios::binary | std::ios::trunc);
        const auto& bones = renderer->Bones();
        out << name << " bone count " << bones.size() << '\n';
        for (size_t index = 0; index < bones.size(); ++index) {
            // Missing bones are skipped but keep their number: with the middle one of three gone,
            // the header says 3 and the lines are 0 and 2.
            if (!bones[index]) continue;
            const Vector3 at = bones[index]->Position();
            const Quaternion turn = bones[index]->Rotation();
            out << index << ' ' << bones[index]->Name() << ' ' << Components({at.x, at.y, at.z}) << ' '
                << Components({turn.x, turn.y, turn.z, turn.w}) << '\n';
        }
    }
}

void FpsTester::OnStarted() {
    // The list is taken once at the start, so animators added below this object later do not
    // receive triggers.
    _animators = GetComponentsInChildren<Engine::Animator>();
}

void FpsTester::OnFrame() {
    if (_animators.empty()) return;
    const std::pair<Key, int> triggers[] = {{Key::R, Hashes::reload},
                                            {Key::S, Hashes::stopReload},
                                            {Key::LeftShift, Hashes::fire},
                                            {Key::K, Hashes::knock}};
    // Several keys may fire in one frame. Animators that have gone since the start are filtered
    // out at the press.
    for (const auto& [key, trigger] : triggers)
        if (Input::WasPressed(key))
            for (const Ref<Engine::Animator>& animator : Present(_animators)) animator->SetTrigger(trigger);
}
