#pragma once
#include "engine/assets/DataAsset.h"
#include "engine/scene/Component.h"
#include "match/manager/CustomMatchConfig.h"

class GameModeData;
class MapSceneData;
namespace Engine {
class Button;
class Image;
class Label;
} // namespace Engine

/// One value of a rule in the sandbox menu.
class SandboxData final : public Engine::DataAsset {
    DESCRIBED(SandboxData)

public:
    const std::string& Label() const { return _name; }
    bool Bool() const { return _bool; }
    /// The rule that it sets: "Bot", "Loadout" or "Ultimate".
    const std::string& String() const { return _string; }

private:
    std::string _name;
    bool _bool = false;
    std::string _string;
};

class SandboxButton final : public Engine::Component {
    ENGINE_COMPONENT(SandboxButton)

public:
    Ref<Engine::Image> Background() const { return _bg; }
    Ref<Engine::Button> GetButton() const { return _button; }
    Ref<Engine::Label> Text() const { return _text; }
    /// The chosen button cannot be pressed.
    void SetChosen(bool chosen);

private:
    Ref<Engine::Image> _bg;
    Ref<Engine::Button> _button;
    Ref<Engine::Label> _text;
    Ref<Engine::SceneObject> _chosen;
};

/// Starts a match against bots with a chosen map, mode and rules.
class SandboxMenu final : public Engine::Component {
    ENGINE_COMPONENT(SandboxMenu)

public:
    /// One list of choices.
    struct SandboxElement {
        DESCRIBED(SandboxElement)
        Ref<Engine::SceneObject> contentTransform;
        std::vector<Ref<Engine::DataAsset>> datas;
        std::vector<Ref<SandboxButton>> sandboxButtons;
    };

    void OnStarted() override;

private:
    enum List { Maps, Modes, Bots, Loadouts, Ultimates, ListCount };

    Ref<SandboxButton> CreateButton(const SandboxElement& list, size_t index);
    void Select(List list, size_t index);
    void Play();

    Ref<SandboxButton> _buttonTemplate;
    Ref<Engine::Button> _playButton;
    std::array<SandboxElement, ListCount> _lists;

    Ref<MapSceneData> _selectedMap;
    Ref<GameModeData> _selectedGameMode;
    CustomMatchConfig _customMatchConfig;
};
