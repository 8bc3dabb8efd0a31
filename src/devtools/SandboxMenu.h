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
    /// The rule that it sets: "Bot", "Loadout", "Ultimate" or "HeadBob".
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

    /// Each chooses entry `index` of its list; the chosen button cannot be pressed.
    void OnClickButton_Map(size_t index);
    void OnClickButton_GameMode(size_t index);
    void OnClickButton_Bot(size_t index);
    void OnClickButton_Loadout(size_t index);
    void OnClickButton_Ultimate(size_t index);
    void OnClickButton_HeadBob(size_t index);
    /// Makes every button of the list pressable again.
    void ResetAllListButtons(size_t list);

private:
    enum List { Maps, Modes, Bots, Loadouts, Ultimates, HeadBobs, ListCount };

    Ref<SandboxButton> CreateButton(const SandboxElement& list, size_t index);
    /// The entry that a click on list `list` chooses, after showing it as chosen; none when there is nothing to choose.
    Ref<Engine::DataAsset> Choose(List list, size_t index);
    void Play();

    Ref<SandboxButton> _buttonTemplate;
    Ref<Engine::Button> _playButton;
    /// Put into the match when the curve head bob is chosen.
    Ref<Engine::SceneObject> _curveHeadBob;
    /// The scene's own extra rules, put back when the curve head bob is not chosen.
    Ref<Engine::SceneObject> _sceneRules;
    /// In the order of `List`; a scene may leave out the last lists.
    std::vector<SandboxElement> _lists;

    Ref<MapSceneData> _selectedMap;
    Ref<GameModeData> _selectedGameMode;
    CustomMatchConfig _customMatchConfig;
};
