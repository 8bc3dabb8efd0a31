#include "devtools/SandboxMenu.h"

#include "app/App.h"
#include "base/Fields.h"
#include "core/localization/LocalizationKey.h"
#include "data/MapSceneData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "match/modes/GameModeData.h"

using namespace Engine;

DESCRIBE(SandboxData, FIELDS(_name, _bool, _string))
DESCRIBE(SandboxButton, FIELDS(_bg, _button, _text, _chosen))
DESCRIBE(SandboxMenu::SandboxElement, FIELDS(contentTransform, datas))
DESCRIBE(SandboxMenu, FIELDS(_buttonTemplate, _playButton, _lists, _customMatchConfig), OPTIONAL(_curveHeadBob))

void SandboxButton::SetChosen(bool chosen) {
    _button->SetInteractable(!chosen);
    _chosen->SetActive(chosen);
    _chosen->GetComponentInChildren<Label>(Inactive::Include)->SetText(_text->Text());
}

void SandboxMenu::OnStarted() {
    _sceneRules = _customMatchConfig.extraRulesTemplate;
    for (SandboxElement& list : _lists)
        for (size_t index = 0; index < list.datas.size(); ++index)
            list.sandboxButtons.push_back(CreateButton(list, index));
    for (const List list : {Maps, Modes, Bots, Loadouts, Ultimates, HeadBobs}) Select(list, 0);
    _playButton->onClick.Clear();
    _playButton->onClick.Add(this, &SandboxMenu::Play);
}

Ref<SandboxButton> SandboxMenu::CreateButton(const SandboxElement& list, size_t index) {
    const Ref<DataAsset> entry = list.datas[index];
    if (!entry) return nullptr;
    const Ref<SandboxButton> button = Instantiate(_buttonTemplate, list.contentTransform);
    button->GetObject().SetName(entry->Name());
    button->Text()->SetText(entry->Name());
    const auto offer = [&](const std::string& label, List target) {
        button->Text()->SetText(label);
        button->GetButton()->onClick.Add(this, [this, target, index] { Select(target, index); });
    };

    if (const auto map = entry.As<MapSceneData>()) {
        offer(map->Title(), Maps);
        button->Background()->SetSprite(map->BlurredThumbnail());
    } else if (const auto mode = entry.As<GameModeData>()) {
        offer(mode->TitleKey()->GetLocalized(), Modes);
    } else if (const auto rule = entry.As<SandboxData>()) {
        const std::string& kind = rule->String();
        offer(rule->Label(), kind == "Bot"        ? Bots
                             : kind == "Loadout"  ? Loadouts
                             : kind == "Ultimate" ? Ultimates
                             : kind == "HeadBob"  ? HeadBobs
                                                  : ListCount);
    }
    return button;
}

void SandboxMenu::Select(List list, size_t index) {
    if (static_cast<size_t>(list) >= _lists.size() || index >= _lists[list].datas.size() || !_lists[list].datas[index])
        return;
    const std::vector<Ref<SandboxButton>>& buttons = _lists[list].sandboxButtons;
    for (const Ref<SandboxButton> button : buttons)
        if (button) button->SetChosen(button == buttons[index]);

    const Ref<DataAsset> entry = _lists[list].datas[index];
    const Ref<SandboxData> rule = entry.As<SandboxData>();
    if (list == Maps) _selectedMap = entry.As<MapSceneData>();
    if (list == Modes) _selectedGameMode = entry.As<GameModeData>();
    if (list == Bots && rule) _customMatchConfig.dontFillMatchWithBots = !rule->Bool();
    if (list == Loadouts) _customMatchConfig.weaponTier = static_cast<int>(index);
    if (list == Ultimates && rule) _customMatchConfig.infiniteUltimate = rule->Bool();
    if (list == HeadBobs && rule) _customMatchConfig.extraRulesTemplate = rule->Bool() ? _curveHeadBob : _sceneRules;
}

void SandboxMenu::Play() {
    if (_selectedMap && _selectedGameMode && App::PrivateUser())
        App::PlaySingleplayerMatch(_selectedMap, _selectedGameMode->GetGameMode(), _customMatchConfig);
}
