/*
 * Switches a toggle on or off, shows the matching object and keeps its group to one selection.
 * Clicks and both setters meet in Turn, which updates the state first, then the other members, and
 * raises events last.
 */
#include "engine/ui/Toggle.h"

#include "base/Fields.h"

namespace Engine {

DESCRIBE(ToggleGroup, FIELDS(_allowNone))
DESCRIBE(Toggle, FIELDS(_isOn, onChanged, onSelected), OPTIONAL(_group, _whenOn, _whenOff), PROPERTIES(IsOn),
         METHODS(SetIsOn))

void Toggle::OnCreated() {
    JoinGroup();
    Show();
}

void Toggle::JoinGroup() {
    if (!_group && GetObject().Parent()) _group = GetObject().Parent()->GetComponent<ToggleGroup>();
    if (!_group) return;
    // Drops dead members and this toggle before adding it, so joining again never lists it twice.
    std::erase_if(_group->_members, [this](Ref<Toggle> member) { return !member || member == this; });
    _group->_members.emplace_back(this);
}

void Toggle::SetIsOn(bool isOn) {
    Turn(isOn, true);
}

void Toggle::SetIsOnSilently(bool isOn) {
    Turn(isOn, false);
}

void Toggle::Turn(bool isOn, bool announce) {
    if (isOn == _isOn) return;
    _isOn = isOn;
    Show();
    JoinGroup();
    if (isOn && _group) {
        // Walks a copy, because turning a member off makes it join again, which rearranges the
        // group's list. Members already off return at once.
        for (const Ref<Toggle> member : std::vector(_group->_members)) {
            if (member && member != this) member->Turn(false, announce);
        }
    }
    if (announce) onChanged.Raise(isOn);
    if (announce && isOn) onSelected.Raise();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    // Holds back clicks only; code can still turn the last toggle off.
    const bool mustStayOn = _isOn && _group && !_group->_allowNone;
    if (IsUsable() && !mustStayOn) SetIsOn(!_isOn);
}

void Toggle::Show() {
    if (_whenOn) _whenOn->SetActive(_isOn);
    if (_whenOff) _whenOff->SetActive(!_isOn);
}

} // namespace Engine
