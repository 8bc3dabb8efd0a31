/*
 * Turns an element's appearing, disappearing, clicks and toggle changes into clips, handed to
 * `UIAudioSource` rather than to a source on the element itself.
 */
#include "presentation/audio/InterfaceSounds.h"

#include "base/Fields.h"
#include "engine/ui/Button.h"
#include "presentation/audio/UIAudioSource.h"

DESCRIBE(UISound, OPTIONAL(_onEnableSound, _onDisableSound, _onClickSound))
DESCRIBE(ButtonSound, FIELDS(_onClick))
DESCRIBE(ToggleSound, OPTIONAL(_onSound, _offSound))

void UISound::OnCreated() {
    // Without a click clip no button is looked up, so the component also suits elements that are
    // not buttons.
    if (!_onClickSound.Clip()) return;
    _button = GetComponent<Engine::Button>();
    _button->onClick.Add(this, &UISound::OnClick);
}

void UISound::OnClick() {
    UIAudioSource::Play(_onClickSound);
}

void UISound::OnEnabled() {
    UIAudioSource::Play(_onEnableSound);
}

void UISound::OnDisabled() {
    UIAudioSource::Play(_onDisableSound);
}

void ButtonSound::OnCreated() {
    // Looked up whether or not a clip is set, so this component needs a button on its object.
    _button = GetComponent<Engine::Button>();
    _button->onClick.Add(this, &ButtonSound::OnClick);
}

void ButtonSound::OnClick() {
    UIAudioSource::Play(_onClick);
}

void ToggleSound::OnToggleChange(bool isOn) {
    UIAudioSource::Play(isOn ? _onSound : _offSound);
}
