#include "ui/loadout/CharacterListItem.h"

#include "app/App.h"
#include "core/TutorialSteps.h"
#include "data/GameData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "ui/UiKit.h"

using namespace Engine;

DESCRIBE(CharacterListItem, FIELDS(_characterImage, _weaponImage, _consumableImage, _synergy, _rarityBorder, _glow,
                                   _bgBig, _levelInside, _level, _cardIsNewGroup, _arrowUpgrade, _selected))

namespace {

bool LoadoutTutorialFinished() {
    using namespace Constants::TutorialSteps;
    const auto user = App::PrivateUser();
    return user && user->Tutorial().IsStepFinished(BuyLoadout, BattleUltimate);
}

bool IsOwnedAndNew(const std::shared_ptr<BaseItem>& item) {
    return item->Owned() && item->IsNew();
}

bool IsPistol(const WeaponDataItem& weapon) {
    return weapon.Category() == WeaponCategory::pistol;
}

} // namespace

std::shared_ptr<CharacterDataItem> CharacterListItem::Current() const {
    return std::dynamic_pointer_cast<CharacterDataItem>(_item);
}

std::shared_ptr<WeaponDataItem> CharacterListItem::CurrentWeapon() const {
    return std::dynamic_pointer_cast<WeaponDataItem>(_item);
}

std::shared_ptr<ConsumableDataItem> CharacterListItem::CurrentConsumable() const {
    return std::dynamic_pointer_cast<ConsumableDataItem>(_item);
}

template <class Item> void CharacterListItem::ShowItem(const Item& item, Ref<Image> image, Ref<Sprite> sprite) {
    for (const Ref<Image> each : {_characterImage, _weaponImage, _consumableImage}) SetShown(each, each == image);
    image->SetSprite(sprite);
    SetNumber(_level, item.GetCurrentLevel() + 1);
    SetupRarityColors(item.Data()->GetRarity());
    _canUpgrade = item.CanUpgradeWithItems();
}

void CharacterListItem::SetupForBattle(const std::shared_ptr<BaseItem>& item) {
    _item = item;
    if (const auto character = Current()) ShowItem(*character, _characterImage, character->Data()->BigIcon());
    if (const auto weapon = CurrentWeapon()) ShowItem(*weapon, _weaponImage, weapon->Icon());
    if (const auto powerUp = CurrentConsumable()) ShowItem(*powerUp, _consumableImage, powerUp->Data()->StoreIcon());
    _arrowUpgrade->SetActive(false);
    _selected->SetActive(false);
}

void CharacterListItem::SetupForLoadout(const std::shared_ptr<BaseItem>& item) {
    SetupForBattle(item);
    _arrowUpgrade->SetActive(_canUpgrade);
    UpdateNewTag();
}

void CharacterListItem::UpdateNewTag() {
    _cardIsNewGroup->SetActive(LoadoutTutorialFinished() && HasNewAlternative());
}

bool CharacterListItem::HasNewAlternative() const {
    const User::PlayerInventory& inventory = App::PrivateUser()->Inventory();
    if (Current()) return std::ranges::any_of(inventory.GetAllCharacters(), IsOwnedAndNew);
    if (CurrentConsumable()) return std::ranges::any_of(inventory.GetAllConsumables(), IsOwnedAndNew);
    const auto shown = CurrentWeapon();
    return shown && std::ranges::any_of(inventory.GetAllWeapons(), [&](const auto& weapon) {
               return IsOwnedAndNew(weapon) && IsPistol(*weapon) == IsPistol(*shown);
           });
}

void CharacterListItem::Selected(bool selected, bool canNew) {
    _selected->SetActive(selected);
    if (canNew) SetNewSeen(selected);
}

void CharacterListItem::SetNewSeen(bool selected) {
    if (!_item) return;
    if (selected && _item->IsNew()) {
        _item->SetIsNew(false);
        App::PrivateUser()->VisualizeItem(_item->GetUniqueId());
    }
    _cardIsNewGroup->SetActive(_item->IsNew());
}

void CharacterListItem::SetSynergy(bool on, WeaponCategory category) {
    SetShown(_synergy, on);
    if (on) _synergy->SetSprite(App::GetGameData().GetCategorySprite(category));
}

void CharacterListItem::SetupRarityColors(Rarity rarity) {
    const GameData::RarityInfo& look = Require(App::GetGameData().GetRarityInfo(rarity));
    _rarityBorder->SetColor(look.color);
    _glow->SetColor(look.colorGlow);
    _bgBig->SetColor(look.colorBg);
    _levelInside->SetColor(look.colorTagInside);
    _level->SetColor(look.colorText);
}
