/*
 * Animates and voices the models seen while a chest opens. The crate's setters mostly record
 * state, which its frame update turns into the rattle, the lid's lift and the hop, while a jump to
 * the end poses the lid at once. The card stack hides its objects as a running card count falls,
 * and the drone swaps lamp colors and hologram materials for new or normal items.
 */
#include "progression/chests/ChestProps.h"

#include "base/Fields.h"
#include "engine/animation/Animator.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Time.h"
#include "engine/ui/LayoutRect.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(CrateOpeningAudioCollection,
         FIELDS(playOpenStartLoop, stopOpenStartLoop, crateOpen, crateJump, openSpark, prizeList))
DESCRIBE(CrateRewardsAudioCollection, FIELDS(itemReveal, newItemReveal, itemUnlocked, counterSingle, upgradeAvailable))
DESCRIBE(CrateOpeningAudioPlayer, FIELDS(audioCollection),
         METHODS(PlayOpenStartLoop, StopOpenStartLoop, CrateOpen, CrateJump, OpenSpark, PrizeList))
DESCRIBE(CrateRewardsAudioPlayer, FIELDS(audioCollection),
         METHODS(ItemReveal, NewItemReveal, ItemUnlocked, CounterSingle, UpgradeAvailable))
DESCRIBE(Remove3dModelOnCardShown, FIELDS(CardObjects, CurrentNumberOfCards, MaxNumberOfCards))
DESCRIBE(DroneAnimated,
         FIELDS(lightColorNormal, lightColorNew, hologramMaterialNormal, hologramMaterialNew,
                projectionLightMaterialNormal, projectionLightMaterialNew, animator, faceBlobLight_New, floorBlobLight,
                spotLight, _itemSlot, slotRotation),
         METHODS(Anim_Deploy, Anim_Skip, SetLights))
DESCRIBE(CrateAnimator, FIELDS(_body, _lid, _shakeAngle, _openSeconds, _jumpHeight), OPTIONAL(_burst, _audio),
         PROPERTIES(IsOpen))

namespace {

// Radians per second inside a sine, so the body swings about six times a second (38 / 6.28).
constexpr float ShakeRate = 38;
constexpr float JumpSeconds = 0.35f;
constexpr float LidLift = 70, LidTilt = -28;

} // namespace

void CrateOpeningAudioPlayer::OnDestroyed() {
    StopOpenStartLoop();
    AudioPlayer::OnDestroyed();
}

void Remove3dModelOnCardShown::SetMaxNumberOfCards(int maxCards) {
    CurrentNumberOfCards = MaxNumberOfCards = maxCards;
    for (const Ref<SceneObject>& card : CardObjects) SetShown(card, true);
}

// Scales cards left to objects left. With 5 objects and 5 cards, 4 cards left still give 5 * 4 / 4
// = 5 objects, 3 give 15 / 4 = 3, and the full 5 would give 6 without the cap.
int Remove3dModelOnCardShown::ObjectsFor(int cards) const {
    const int length = static_cast<int>(CardObjects.size());
    const int ratio = MaxNumberOfCards > 1 ? length * cards / (MaxNumberOfCards - 1) : length;
    return std::min(ratio, length);
}

void Remove3dModelOnCardShown::RemoveCard(int totalNumberOfCards, int cardsToRemove) {
    const int length = static_cast<int>(CardObjects.size());
    if (totalNumberOfCards <= 1) {
        for (const Ref<SceneObject>& card : CardObjects) SetShown(card, false);
        return;
    }
    // Starts a fresh count on a setup call, on first use, or once the previous count has run out.
    if (MaxNumberOfCards < 1 || cardsToRemove == 0 || CurrentNumberOfCards <= 0)
        SetMaxNumberOfCards(totalNumberOfCards);
    const int before = ObjectsFor(CurrentNumberOfCards);
    CurrentNumberOfCards -= cardsToRemove;
    const int after = ObjectsFor(CurrentNumberOfCards);
    // The stack is not emptied while cards remain: with 3 objects and 10 cards, 2 left give 3 * 2
    // / 9 = 0, so the last object stays until the count reaches 0.
    if ((after >= before || after == 0) && CurrentNumberOfCards > 0) return;
    for (int index = 0; index < length - after; ++index) {
        const bool keepLast = index == length - 1 && CurrentNumberOfCards > 0;
        SetShown(CardObjects[static_cast<size_t>(index)], keepLast);
    }
}

void CrateAnimator::SetBool(const std::string& name, bool value) {
    if (name == "Shake") _shaking = value;
    // Opens once: a repeated call neither replays the sound nor restarts the lid, and false does
    // not close it.
    if (name == "Open" && value && !_open) {
        _open = true;
        _shaking = false;
        if (_audio) _audio->CrateOpen();
    }
}

void CrateAnimator::SetTrigger(const std::string& name) {
    if (name != "Jump") return;
    // Zero starts the hop, or restarts one still in the air; a negative time means no hop.
    _jumpTime = 0;
    if (_audio) _audio->CrateJump();
}

void CrateAnimator::JumpToEnd(const std::string& state) {
    if (state != "Open") return;
    _open = true;
    _shaking = false;
    // Full progress keeps OnFrame() from playing the lid's move afterwards.
    _openProgress = 1;
    PoseLid(1);
}

void CrateAnimator::PoseLid(float progress) {
    const float eased = Math::SmoothStep(0, 1, progress);
    if (_lid) {
        LayoutRect::Of(*_lid).SetShift({0, LidLift * eased});
        _lid->SetLocalEulerAngles({0, 0, LidTilt * eased});
    }
    if (_burst) {
        SetShown(_burst, progress > 0);
        _burst->SetLocalScale(Vector3::One * (0.2f + 0.8f * eased));
    }
}

void CrateAnimator::OnFrame() {
    _time += Time::Delta();
    if (_body) _body->SetLocalEulerAngles({0, 0, _shaking ? std::sin(_time * ShakeRate) * _shakeAngle : 0});
    if (_open && _openProgress < 1) {
        _openProgress = std::min(1.0f, _openProgress + Time::Delta() / _openSeconds);
        PoseLid(_openProgress);
    }
    if (_burst && _burst->ActiveSelf()) _burst->SetLocalEulerAngles({0, 0, _time * 12});
    if (_jumpTime >= 0) {
        _jumpTime += Time::Delta();
        // Half a sine wave: at 0.175 s the phase is 0.5 and the hop is at its peak. The clamp to 1
        // brings the crate back down before the timer is switched off.
        const float phase = std::min(1.0f, _jumpTime / JumpSeconds);
        LayoutRect::Of(GetObject()).SetShift({0, std::sin(phase * Math::Pi) * _jumpHeight});
        if (phase >= 1) _jumpTime = -1;
    }
}

void DroneAnimated::Anim_Deploy() {
    animator->SetTrigger("Deploy");
}

void DroneAnimated::Anim_Skip() {
    animator->SetTrigger("Skip");
}

void DroneAnimated::SetLights(bool isNew) {
    const Color color = isNew ? lightColorNew : lightColorNormal;
    if (slotRotation) {
        slotRotation->SetEnabled(isNew);
        if (isNew) slotRotation->PlayForward();
    }
    if (faceBlobLight_New) faceBlobLight_New->SetEnabled(isNew);
    for (const Ref<SpriteRenderer>& blob : {faceBlobLight_New, floorBlobLight})
        if (blob) blob->SetColor(color);
    if (spotLight) spotLight->SetMaterial(isNew ? projectionLightMaterialNew : projectionLightMaterialNormal);
    // Gathered anew on each call, hidden children included, to match what the slot holds now. Only
    // the second material is swapped, so renderers with a single one keep it.
    hologramRenderers = _itemSlot->GetComponentsInChildren<Renderer>(Inactive::Include);
    for (const Ref<Renderer>& renderer : hologramRenderers)
        if (renderer->MaterialCount() > 1)
            renderer->SetMaterial(isNew ? hologramMaterialNew : hologramMaterialNormal, 1);
}
