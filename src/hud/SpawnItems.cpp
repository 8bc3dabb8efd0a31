/*
 * Fills and switches the three kinds of card a player picks from: weapon, hero and consumable. A
 * card is given its data by Setup, which writes the same values into the labels and pictures of
 * its different looks, so that SetSelected only has to turn objects on and off. Setup must run
 * before the weapon and hero cards are used, as they read their item without a null check. A pick
 * is only announced through EventSelected; the cards do not select themselves. The consumable card
 * also reads its uses again in each frame.
 */
#include "hud/SpawnItems.h"

#include "app/App.h"
#include "data/GameData.h"
#include "data/items/CharacterData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableData.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponData.h"
#include "data/items/WeaponDataItem.h"
#include "engine/ui/Button.h"
#include "player/controller/PlayerController.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(WeaponSpawnItem,
         FIELDS(_activePanel, _inactivePanel, _thumbActive, _thumbInactive, _nameActive, _nameInactive, _categoryActive,
                _categoryInactive, _powerActive, _powerInactive, _notFound),
         METHODS(Selected))
DESCRIBE(SkinSpawnItem,
         FIELDS(_selected, _notSelected, _thumb, _thumbSelected, _level, _name, _bwMaterial, _levelBg, _type,
                _proficiencyRegularKey, _proficiencyHeavyKey, _proficiencyLightKey),
         OPTIONAL(_successFeedback), METHODS(Selected))
DESCRIBE(PowerUpSpawnItem,
         FIELDS(_thumbSelected, _thumbNotSelected, _thumbEmpty, _amountSelected, _amountNotSelected, _amountEmpty,
                _notSelected, _selected, _empty, _emptyNoIcon, _button),
         PROPERTIES(IsSelected), METHODS(Selected))

namespace {

constexpr float SuccessDelaySeconds = 0.5f, SuccessExtraSeconds = 0.1f;

} // namespace

// ---- Weapon ----

void WeaponSpawnItem::Setup(std::shared_ptr<WeaponDataItem> weaponItem, bool selected) {
    // The parameter is empty after the move, so what follows reads through the member. The item
    // must not be null.
    _weaponItem = std::move(weaponItem);
    const Ref<WeaponData> data = _weaponItem->Data();
    for (const Ref<Image> thumb : {_thumbActive, _thumbInactive}) thumb->SetSprite(data->Icon());
    for (const Ref<Label> name : {_nameActive, _nameInactive}) name->SetText(data->Title());
    const auto key = App::GetGameData().GetWeaponCategoryLocalization(_weaponItem->Category());
    // A category with no localization key leaves the label blank instead of failing.
    const std::string category = key ? Text::ToUpper(key->GetLocalized()) : "";
    for (const Ref<Label> label : {_categoryActive, _categoryInactive}) label->SetText(category);
    for (const Ref<Label> power : {_powerActive, _powerInactive}) SetNumber(power, _weaponItem->Power());
    // Selected tests this object, so clearing it lets the card be picked again.
    _notFound->SetActive(false);
    SetSelected(selected);
}

// One of the two panels is on at a time. Both were filled by Setup, so no text or picture needs to
// be set here.
void WeaponSpawnItem::SetSelected(bool state) {
    _activePanel->SetActive(state);
    _inactivePanel->SetActive(!state);
}

// Besides showing the mark, this stops the card from raising EventSelected, since Selected uses
// the mark's active state as its flag.
void WeaponSpawnItem::MarkNotFound() {
    _notFound->SetActive(true);
    // The parts are an image and two labels, so each is turned into a Component reference to share
    // one list.
    for (const Ref<Component> part :
         {Ref<Component>(_thumbInactive), Ref<Component>(_nameInactive), Ref<Component>(_powerInactive)})
        part->GetObject().SetActive(false);
}

void WeaponSpawnItem::Selected() {
    if (!_notFound->ActiveSelf()) EventSelected.Raise(this);
}

// ---- Hero ----

void SkinSpawnItem::Setup(std::shared_ptr<CharacterDataItem> characterItem, bool selected, int index) {
    _characterItem = std::move(characterItem);
    const Ref<CharacterData> data = _characterItem->Data();
    for (const Ref<Image> thumb : {_thumb, _thumbSelected}) thumb->SetSprite(data->InGameIcon());
    _name->SetText(data->Title());
    SetSelected(selected);
    // Levels are stored from 0 and shown from 1: a stored 4 reads 5.
    SetNumber(_level, _characterItem->GetCurrentLevel() + 1);
    // Heavy and light have their own text; every other category falls through to the regular one.
    const CharacterData::Category category = data->CharacterCategory();
    const Ref<LocalizationKey> key = category == CharacterData::Category::heavy   ? _proficiencyHeavyKey
                                     : category == CharacterData::Category::light ? _proficiencyLightKey
                                                                                  : _proficiencyRegularKey;
    _type->SetText(Text::ToUpper(key->GetLocalized()));
    _levelBg->SetActive(_characterItem->Owned());
    SetBw(!_characterItem->Owned());
    _listIndex = index;
}

void SkinSpawnItem::SetSelected(bool state) {
    _selected->SetActive(state);
    _notSelected->SetActive(!state);
}

// Only the unselected thumbnail is changed. Comparing first avoids setting a material that is
// already in place.
void SkinSpawnItem::SetBw(bool bw) {
    const Ref<Material> wanted = bw ? _bwMaterial : nullptr;
    if (_thumb->GetMaterial() != wanted) _thumb->SetMaterial(wanted);
}

// Hands over the hero's data, not the card, and does so for heroes that are not owned too.
void SkinSpawnItem::Selected() {
    EventSelected.Raise(_characterItem);
}

// The feedback object is optional; without it no routine is started.
void SkinSpawnItem::OnStarted() {
    if (_successFeedback) StartRoutine(PlaySuccess());
}

Routine SkinSpawnItem::PlaySuccess() {
    co_await Seconds{SuccessDelaySeconds};
    _successFeedback->SetActive(true);
    const Ref<Tweener> tween = _successFeedback->GetComponent<Tweener>();
    if (tween) tween->Replay();
    // Without a tweener the duration counts as 0, so the feedback stays up for 0.1 seconds.
    co_await Seconds{(tween ? tween->Duration() : 0) + SuccessExtraSeconds};
    _successFeedback->SetActive(false);
}

// ---- Consumable ----

void PowerUpSpawnItem::Setup(Ref<PlayerController> player, std::shared_ptr<ConsumableDataItem> consumableItem) {
    _player = player;
    _consumableItem = std::move(consumableItem);
    // No item means an empty slot: only the look without an icon stays on, and the button cannot
    // be pressed.
    if (!_consumableItem) {
        for (const Ref<SceneObject> look : {_notSelected, _selected, _empty}) look->SetActive(false);
        _emptyNoIcon->SetActive(true);
        _button->SetInteractable(false);
        return;
    }
    for (const Ref<Image> thumb : {_thumbSelected, _thumbNotSelected, _thumbEmpty})
        thumb->SetSprite(_consumableItem->Data()->Icon());
    // A null player counts as having nothing equipped, so the card starts unselected.
    const auto offensive = player ? player->OffensiveConsumableItem() : nullptr;
    const auto defensive = player ? player->DefensiveConsumableItem() : nullptr;
    // Compared by id, because the equipped item and the listed one may be separate objects for the
    // same consumable.
    const UniqueId id = _consumableItem->GetUniqueId();
    const bool equipped =
        (offensive && offensive->GetUniqueId() == id) || (defensive && defensive->GetUniqueId() == id);
    SetSelected(_consumableItem->MatchAmount() > 0 && equipped);
    ShowAmount(_consumableItem->MatchAmount());
}

void PowerUpSpawnItem::SetSelected(bool state) {
    // Keeps the state asked for even when no uses are left; OnFrame then resets it.
    _isSelected = state;
    const bool usesLeft = _consumableItem && _consumableItem->MatchAmount() > 0;
    // Leaves exactly one of three looks on. With 3 uses and state true that is the selected one;
    // with 0 uses it is the empty one, whatever the state.
    _emptyNoIcon->SetActive(false);
    _empty->SetActive(!usesLeft);
    _selected->SetActive(usesLeft && state);
    _notSelected->SetActive(usesLeft && !state);
    _button->SetInteractable(usesLeft);
}

void PowerUpSpawnItem::ShowAmount(int amount) {
    for (const Ref<Label> label : {_amountSelected, _amountNotSelected, _amountEmpty}) SetNumber(label, amount);
}

void PowerUpSpawnItem::OnFrame() {
    if (!_consumableItem) return;
    ShowAmount(_consumableItem->MatchAmount());
    // SetSelected clears the flag tested here, so this runs once when a selected consumable runs
    // out.
    if (_consumableItem->MatchAmount() <= 0 && _isSelected) SetSelected(false);
}

void PowerUpSpawnItem::Selected() {
    EventSelected.Raise(this);
}
