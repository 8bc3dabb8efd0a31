#pragma once
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"

/// Blood, the match frame rate and the graphics quality. Each change applies at once; the settings reach the disk
/// when the popup closes.
class SettingsPopup final : public PopupWindow {
    ENGINE_COMPONENT(SettingsPopup)

public:
    enum class SocialPlatform { Facebook = 0, GameCenter = 1, GooglePlay = 2 };
    enum class LinkedAccountMessage { Override = 0, Found = 1 };
    enum class LinkedAccountErrorMessage { Social = 0, Game = 1 };

    void ToggleBloodEnabled();
    void ToggleFrameRateEnabled();
    void IncreaseQuality();
    void DecreaseQuality();
    void RefreshFrameRate();
    void RefreshQuality();

    /// The highest tier a player may pick: on a phone of the one family it follows the shader level.
    static int HighestSelectableTier(bool shaderLevelDecides, int shaderLevel, int deviceTier);

    void OnCreated() override;
    void OnStarted() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnQuitting() override { _isQuitting = true; }

private:
    void ChangeQuality(int tier);
    /// The tier's name is drawn from code, so a new language, chosen inside a match where the popup stays open, redraws
    /// it.
    void OnLanguageChanged();

    Ref<Engine::SceneObject> _bloodEnabledCheck;
    Ref<Engine::SceneObject> _frameRate30fps;
    Ref<Engine::Label> _30fpsText; // NOLINT(readability-identifier-naming): a name cannot start with a digit
    Ref<Engine::SceneObject> _frameRate60fps;
    Ref<Engine::Label> _60fpsText; // NOLINT(readability-identifier-naming)
    Ref<Engine::Label> _qualityText;
    Ref<Engine::Button> _arrowLeft, _arrowRight;
    /// By tier.
    std::vector<Ref<LocalizationKey>> _qualityKeys;
    /// Says how far this device lets the quality go, while that is short of the top.
    Ref<Engine::Label> _qualityLimit;
    Ref<LocalizationKey> _qualityLimitKey;
    bool _isQuitting = false;
    int _currentQuality = 0;
};

/// Opens the settings from wherever it is placed.
class SettingsButton final : public Engine::Component {
    ENGINE_COMPONENT(SettingsButton)

public:
    void Show();
};
