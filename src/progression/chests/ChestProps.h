#pragma once
#include "engine/math/Color.h"
#include "presentation/audio/AudioPlayer.h"

namespace Engine {
class Animator;
class Image;
class Material;
class Renderer;
class SpriteRenderer;
class Tweener;
} // namespace Engine

class CrateOpeningAudioCollection final : public AudioCollection {
    DESCRIBED(CrateOpeningAudioCollection)

public:
    SoundEvent playOpenStartLoop, stopOpenStartLoop, crateOpen, crateJump, openSpark, prizeList;
};

class CrateRewardsAudioCollection final : public AudioCollection {
    DESCRIBED(CrateRewardsAudioCollection)

public:
    SoundEvent itemReveal, newItemReveal, itemUnlocked, counterSingle, upgradeAvailable;
};

/// The sounds of a chest model, posted on the model itself.
class CrateOpeningAudioPlayer final : public AudioPlayer<CrateOpeningAudioCollection> {
    ENGINE_COMPONENT(CrateOpeningAudioPlayer)

public:
    void PlayOpenStartLoop() { PostEvent(audioCollection->playOpenStartLoop); }
    void StopOpenStartLoop() { PostEvent(audioCollection->stopOpenStartLoop); }
    void CrateOpen() { PostEvent(audioCollection->crateOpen); }
    void CrateJump() { PostEvent(audioCollection->crateJump); }
    void OpenSpark() { PostEvent(audioCollection->openSpark); }
    void PrizeList() { PostEvent(audioCollection->prizeList); }

    /// A model taken away while it waits must not leave its loop playing.
    void OnDestroyed() override;
};

/// The sounds of a reward card.
class CrateRewardsAudioPlayer final : public AudioPlayer<CrateRewardsAudioCollection> {
    ENGINE_COMPONENT(CrateRewardsAudioPlayer)

public:
    void ItemReveal() { PostEvent(audioCollection->itemReveal); }
    void NewItemReveal() { PostEvent(audioCollection->newItemReveal); }
    void ItemUnlocked() { PostEvent(audioCollection->itemUnlocked); }
    void CounterSingle() { PostEvent(audioCollection->counterSingle); }
    void UpgradeAvailable() { PostEvent(audioCollection->upgradeAvailable); }
};

/// The cards stacked in an open chest, which go as the cards are revealed.
class Remove3dModelOnCardShown final : public Engine::Component {
    ENGINE_COMPONENT(Remove3dModelOnCardShown)

public:
    void SetMaxNumberOfCards(int maxCards);
    /// (total, 0) sets it up; (total, 1) for each card shown.
    void RemoveCard(int totalNumberOfCards, int cardsToRemove);

    std::vector<Ref<Engine::SceneObject>> CardObjects;
    int CurrentNumberOfCards = 0;
    /// 0 until set up.
    int MaxNumberOfCards = 0;

private:
    int ObjectsFor(int cards) const;
};

/// A chest model's moves, driven by its parameters: "Shake" rattles it while its request runs, "Open" lifts the lid
/// with a burst of light, and the trigger "Jump" hops it as each card comes out.
class CrateAnimator final : public Engine::Component {
    ENGINE_COMPONENT(CrateAnimator)

public:
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    /// Jumps to the end of the state: only "Open" has one.
    void JumpToEnd(const std::string& state);
    bool IsOpen() const { return _open; }

    void OnFrame() override;

private:
    void PoseLid(float progress);

    Ref<Engine::SceneObject> _body, _lid, _burst;
    Ref<CrateOpeningAudioPlayer> _audio;
    /// Degrees of the rattle, and seconds for the lid.
    float _shakeAngle = 4, _openSeconds = 0.45f, _jumpHeight = 36;

    bool _shaking = false, _open = false;
    float _openProgress = 0, _jumpTime = -1, _time = 0;
};

/// A drone that carries a shown item in its hologram, with a look for new items.
class DroneAnimated final : public Engine::Component {
    ENGINE_COMPONENT(DroneAnimated)

public:
    void Anim_Deploy();
    void Anim_Skip();
    void SetLights(bool isNew);
    Ref<Engine::SceneObject> itemSlot() const { return _itemSlot; }
    void SetItemSlot(Ref<Engine::SceneObject> slot) { _itemSlot = slot; }

    Color lightColorNormal{0.3372549f, 0.5607843f, 0.6784314f, 0.4f};
    Color lightColorNew{0.7075472f, 0.6959335f, 0.2302866f, 0.5019608f};
    Ref<Engine::Material> hologramMaterialNormal, hologramMaterialNew;
    Ref<Engine::Material> projectionLightMaterialNormal, projectionLightMaterialNew;
    Ref<Engine::Animator> animator;
    Ref<Engine::SpriteRenderer> faceBlobLight_New, floorBlobLight; // NOLINT(readability-identifier-naming)
    Ref<Engine::Renderer> spotLight;
    Ref<Engine::Tweener> slotRotation;
    std::vector<Ref<Engine::Renderer>> hologramRenderers;

private:
    Ref<Engine::SceneObject> _itemSlot;
};
