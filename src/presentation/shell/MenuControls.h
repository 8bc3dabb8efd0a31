#pragma once
#include "base/DateTime.h"
#include "engine/scene/SceneEvent.h"
#include "presentation/shell/ToggleFollower.h"
#include "presentation/shell/UiTypes.h"

class CharacterDataItem;

/// Raises one event when its toggle turns on and another when it turns off.
class ToggleAction final : public ToggleFollower {
    ENGINE_COMPONENT(ToggleAction)

public:
    void OnToggleChange(bool isOn) override;

private:
    SceneEvent<> _onToggleOn, _onToggleOff;
};

/// Shows one list of objects and hides another while its toggle is on, and the reverse while it is off.
class OnObjOnToogle final : public ToggleFollower {
    ENGINE_COMPONENT(OnObjOnToogle)

public:
    void OnToggleChange(bool isOn) override;

private:
    std::vector<Ref<Engine::SceneObject>> _objToOn, _objToOff;
};

/// Opens an address with the system's link handler.
class OpenUrl final : public Engine::Component {
    ENGINE_COMPONENT(OpenUrl)

public:
    void Open();

private:
    std::string _url;
};

/// Labels the silencer upgrade with the equipped text while the player has VIP, else with the action.
class SilencerUpgradeButton final : public Engine::Component {
    ENGINE_COMPONENT(SilencerUpgradeButton)

public:
    void UpdateState();
    void OnVipEndingDateChanged(DateTime) { UpdateState(); }
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Ref<Engine::Button> _button;
    Ref<Engine::Label> _action;
    Ref<LocalizationKey> _actionKey, _equippedKey;
    RoutineHandle _showPopUpRoutine;
};

/// The first eight characters of the player's public id, on its own label.
class UserIdInfo final : public Engine::Component {
    ENGINE_COMPONENT(UserIdInfo)

public:
    void OnStarted() override;
};

/// Letters, digits, spaces, hyphens and underscores only, in the input field of its own object.
class InputFieldValidation final : public Engine::Component {
    ENGINE_COMPONENT(InputFieldValidation)

public:
    void OnStarted() override;
};

/// Marks an object whose model the screens switch.
class ModelSwitcher final : public Engine::Component {
    ENGINE_COMPONENT(ModelSwitcher)
};

/// Raised by the character screen when a character is picked.
class CharacterSelectEvent : public Event<std::shared_ptr<CharacterDataItem>> {};
