#pragma once
#include "presentation/shell/UiTypes.h"

#include <functional>

namespace Engine {
class Slider;
}

class SelectLanguage;

/// One language the player may pick: a fragment of its id, and its name as its speakers write it.
struct LanguageInfo {
    DESCRIBED(LanguageInfo)
    std::string language;
    std::string display;
};

/// The settings' line that names the language in use.
class LaguageSettings final : public Engine::Component {
    ENGINE_COMPONENT(LaguageSettings)

public:
    void PlayLanguageButtonSound();
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    /// Also on a change of language, which inside a match leaves the popup open.
    void ShowCurrentLanguage();

    Ref<Engine::Label> _label;
    /// A format with one place for the language's name.
    Ref<LocalizationKey> _languageKey;
    Ref<SelectLanguage> _selectLanguage;
};

/// The list of languages, built once.
class SelectLanguage final : public Engine::Component {
    ENGINE_COMPONENT(SelectLanguage)

public:
    using LanguageInfo = ::LanguageInfo;

    const std::vector<LanguageInfo>& Languages() const { return _languages; }
    void OnStarted() override;

private:
    Ref<Engine::SceneObject> _languageItemTemplate;
    std::vector<LanguageInfo> _languages;
    Ref<Engine::LayoutRect> _content;
    /// Nothing fills it: the entries live under `_content`.
    std::vector<Ref<class LanguageItem>> _languageItems;
};

/// One language of the list. Picking it reloads the menu in that language.
class LanguageItem final : public Engine::Component {
    ENGINE_COMPONENT(LanguageItem)

public:
    /// The first configured id that contains the fragment, or empty.
    static std::string ChosenId(const std::vector<std::string>& configured, const std::string& fragment);

    /// Never raised: picking an item reloads the menu.
    std::function<void(const std::string&)> EventLanguageSelected;

    void Setup(const std::string& language, const std::string& display);
    void Selected();

private:
    Ref<Engine::Label> _languageText;
    std::string _language;
};

/// The two control choices kept between matches: automatic shooting and switching weapons by a double tap.
class ControlSettings final : public Engine::Component {
    ENGINE_COMPONENT(ControlSettings)

public:
    void SetAutoShoot(bool automatic);
    void SetDoubleTapSwitch(bool enabled);
    void OnEnabled() override;

private:
    Ref<Engine::Toggle> _autoShoot, _doubleTapSwitch;
};

/// Holds the widgets of the finer control options; the settings give them no behaviour of their own.
class Options final : public Engine::Component {
    ENGINE_COMPONENT(Options)

private:
    Ref<Engine::Slider> _globalSensivity;
    Ref<Engine::Label> _globalSensivityLabel;
    Ref<Engine::Slider> _sensivityX;
    Ref<Engine::Label> _sensivityXLabel;
    Ref<Engine::Slider> _sensivityY;
    Ref<Engine::Label> _sensivityYLabel;
    Ref<Engine::Slider> _acceleration;
    Ref<Engine::Label> _accelerationLabel;
    Ref<Engine::Slider> _forceTouchSensivity;
    Ref<Engine::Label> _forceTouchLabel;
    Ref<Engine::Toggle> _forceTouchEnabled;
    Ref<Engine::Slider> _autoAimIntensity;
    Ref<Engine::Label> _autoAimIntensityLabel;
    Ref<Engine::Slider> _autoAimRadius;
    Ref<Engine::Label> _autoAimRadiusLabel;
    Ref<Engine::Slider> _autoHorizonIntensity;
    Ref<Engine::Label> _autoHorizonIntensityLabel;
    Ref<Engine::Slider> _autoHorizonMaxSpeed;
    Ref<Engine::Label> _autoHorizonMaxSpeedLabel;
    Ref<Engine::Toggle> _autoShoot, _autoKnock, _autoJump, _autoAim, _autoCenter, _invertYAxis;
    Ref<LocalizationKey> _keyAimSensitivity;
};
