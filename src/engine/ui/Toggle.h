#pragma once
#include "engine/ui/Control.h"

namespace Engine {

class Toggle;

/// Keeps at most one of its toggles on.
class ToggleGroup final : public Component {
    ENGINE_COMPONENT(ToggleGroup)

    friend class Toggle;

    /// Whether a click may turn the selected toggle off.
    bool _allowNone = false;
    std::vector<Ref<Toggle>> _members;
};

/// A switch, check box or tab. Without a `group` of its own it joins the one on its parent object, if there is one.
class Toggle : public Control {
    ENGINE_COMPONENT(Toggle)

public:
    /// Raised at once on every change, by the player or by code.
    SceneEvent<bool> onChanged;
    /// Raised after `onChanged` when it was turned on.
    SceneEvent<> onSelected;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool isOn);
    /// Raises nothing, here or in its group.
    void SetIsOnSilently(bool isOn);

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnCreated() override;

private:
    void Turn(bool isOn, bool announce);
    void JoinGroup();
    void Show();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
    /// Active only while it is on, and only while it is off.
    Ref<SceneObject> _whenOn;
    Ref<SceneObject> _whenOff;
};

} // namespace Engine
