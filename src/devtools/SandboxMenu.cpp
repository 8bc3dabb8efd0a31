/*
 * Builds a column of buttons for each list of assets and turns the clicks into a map, a mode and a
 * match configuration, which Play hands to the app. A button's handler follows from the type of
 * its asset, and for rule assets from their string. Each handler goes through Choose, which checks
 * the index, moves the mark and returns the entry. The buttons must exist before the first choice
 * is made, because Choose looks them up by the same index as the entries.
 */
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
    // The marker has a label of its own, which needs the same text as the button. It may be
    // inactive at this moment, so the search has to include inactive objects.
    _chosen->GetComponentInChildren<Label>(Inactive::Include)->SetText(_text->Text());
}

void SandboxMenu::OnStarted() {
    // Must come before the first head bob choice below, which writes to this same field of the
    // configuration.
    _sceneRules = _customMatchConfig.extraRulesTemplate;
    // Empty entries add a null button, which keeps both vectors the same length, so one index fits
    // both.
    for (SandboxElement& list : _lists)
        for (size_t index = 0; index < list.datas.size(); ++index)
            list.sandboxButtons.push_back(CreateButton(list, index));
    // The first entry of each list is chosen through the click handlers, so the marks and the
    // configuration agree from the start. Lists that the scene leaves out are skipped by Choose.
    OnClickButton_Map(0);
    OnClickButton_GameMode(0);
    OnClickButton_Bot(0);
    OnClickButton_Loadout(0);
    OnClickButton_Ultimate(0);
    OnClickButton_HeadBob(0);
    // Drops handlers that the button already has, so that a press runs Play alone.
    _playButton->onClick.Clear();
    _playButton->onClick.Add(this, &SandboxMenu::Play);
}

Ref<SandboxButton> SandboxMenu::CreateButton(const SandboxElement& list, size_t index) {
    const Ref<DataAsset> entry = list.datas[index];
    if (!entry) return nullptr;
    const Ref<SandboxButton> button = Instantiate(_buttonTemplate, list.contentTransform);
    button->GetObject().SetName(entry->Name());
    // Stays as the label when the asset is of none of the types below; such a button gets no
    // handler from here.
    button->Text()->SetText(entry->Name());
    const auto offer = [&](const std::string& label, void (SandboxMenu::*click)(size_t)) {
        button->Text()->SetText(label);
        // The handler outlives this call, so it copies the method pointer and the index instead of
        // referring to them.
        button->GetButton()->onClick.Add(this, [this, click, index] { (this->*click)(index); });
    };

    if (const auto map = entry.As<MapSceneData>()) {
        offer(map->Title(), &SandboxMenu::OnClickButton_Map);
        button->Background()->SetSprite(map->BlurredThumbnail());
    } else if (const auto mode = entry.As<GameModeData>()) {
        offer(mode->TitleKey()->GetLocalized(), &SandboxMenu::OnClickButton_GameMode);
    } else if (const auto rule = entry.As<SandboxData>()) {
        // The entry's own rule decides what its button does, whichever list it stands in.
        const std::string& kind = rule->String();
        // A rule with any other string gets its label but no click handler.
        if (kind == "Bot")
            offer(rule->Label(), &SandboxMenu::OnClickButton_Bot);
        else if (kind == "Loadout")
            offer(rule->Label(), &SandboxMenu::OnClickButton_Loadout);
        else if (kind == "Ultimate")
            offer(rule->Label(), &SandboxMenu::OnClickButton_Ultimate);
        else if (kind == "HeadBob")
            offer(rule->Label(), &SandboxMenu::OnClickButton_HeadBob);
        else
            button->Text()->SetText(rule->Label());
    }
    return button;
}

void SandboxMenu::ResetAllListButtons(size_t list) {
    if (list >= _lists.size()) return;
    for (const Ref<SandboxButton> button : _lists[list].sandboxButtons)
        if (button && button->GetButton()) button->SetChosen(false);
}

Ref<DataAsset> SandboxMenu::Choose(List list, size_t index) {
    // Checked before any mark changes, so a choice that is not possible leaves the earlier one
    // standing. With four lists in the scene, Ultimates has the value 4 and gives null here.
    if (static_cast<size_t>(list) >= _lists.size() || index >= _lists[list].datas.size() || !_lists[list].datas[index])
        return nullptr;
    // Clearing the whole list first leaves exactly one button marked and makes the one chosen
    // before pressable again.
    ResetAllListButtons(list);
    if (const Ref<SandboxButton> chosen = _lists[list].sandboxButtons[index]) chosen->SetChosen(true);
    return _lists[list].datas[index];
}

void SandboxMenu::OnClickButton_Map(size_t index) {
    // An entry of another type leaves no map selected, and Play then does nothing until a map is
    // chosen.
    if (const Ref<DataAsset> entry = Choose(Maps, index)) _selectedMap = entry.As<MapSceneData>();
}

void SandboxMenu::OnClickButton_GameMode(size_t index) {
    if (const Ref<DataAsset> entry = Choose(Modes, index)) _selectedGameMode = entry.As<GameModeData>();
}

void SandboxMenu::OnClickButton_Bot(size_t index) {
    // The sense is reversed: a rule that is true asks for bots, so the "don't fill" flag becomes
    // false.
    if (const Ref<SandboxData> rule = Choose(Bots, index).As<SandboxData>())
        _customMatchConfig.dontFillMatchWithBots = !rule->Bool();
}

void SandboxMenu::OnClickButton_Loadout(size_t index) {
    // The tier is the entry's place in the list, whatever the entry holds.
    if (Choose(Loadouts, index)) _customMatchConfig.weaponTier = static_cast<int>(index);
}

void SandboxMenu::OnClickButton_Ultimate(size_t index) {
    if (const Ref<SandboxData> rule = Choose(Ultimates, index).As<SandboxData>())
        _customMatchConfig.infiniteUltimate = rule->Bool();
}

void SandboxMenu::OnClickButton_HeadBob(size_t index) {
    // A false rule restores the scene's template instead of clearing the field, so extra rules set
    // up in the scene are kept.
    if (const Ref<SandboxData> rule = Choose(HeadBobs, index).As<SandboxData>())
        _customMatchConfig.extraRulesTemplate = rule->Bool() ? _curveHeadBob : _sceneRules;
}

void SandboxMenu::Play() {
    // Without a map, a mode or a logged-in user the press has no effect, and the menu stays as it
    // is.
    if (_selectedMap && _selectedGameMode && App::PrivateUser())
        App::PlaySingleplayerMatch(_selectedMap, _selectedGameMode->GetGameMode(), _customMatchConfig);
}
