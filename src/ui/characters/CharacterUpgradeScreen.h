#pragma once
#include "data/items/CharacterData.h"
#include "ui/inventory/WeaponUpgradeScreen.h"

class CharacterDataItem;

/// The presentation of a hero just upgraded, with its stats before.
struct UpgradeScreenCharacterStateParameter final : Framework::IStateParameter {
    UpgradeScreenCharacterStateParameter(std::shared_ptr<CharacterDataItem> character, CharacterParams before)
        : Character(std::move(character)), TempCharacterParams(before) {}
    std::shared_ptr<CharacterDataItem> Character;
    CharacterParams TempCharacterParams;
};

/// The presentation of a hero's new level: the camera moves in closer while health, ultimate damage and speed rise.
class CharacterUpgradeScreen final : public UpgradePresentation {
    ENGINE_COMPONENT(CharacterUpgradeScreen)

public:
    using UpgradeScreenCharacterStateParameter = ::UpgradeScreenCharacterStateParameter;

    void Setup(const CharacterDataItem& character, const CharacterParams& before);

    /// The speed shown to the player, in km/h of the hero's run.
    static float ShownSpeed(float moveSpeed) { return moveSpeed * 4 * 3.6f; }

protected:
    void ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) override;
    Routine CameraIn() override;
    Routine CameraOut() override;

private:
    Routine CameraTransition(Ref<Engine::SceneObject> from, Ref<Engine::SceneObject> to, float duration);

    Ref<Engine::SceneObject> _defaultCameraTransform, _customCameraTransform;
    Ref<LocalizationKey> _hpKey, _ultimateKey, _speedKey;
};
