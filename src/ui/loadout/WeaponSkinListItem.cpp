/*
 * Fills one skin's list row from its store info and its weapon, and shows the selection mark. The
 * equipped mark is worked out in Setup alone, so equipping another skin needs a new Setup.
 */
#include "ui/loadout/WeaponSkinListItem.h"

#include "app/App.h"
#include "data/GameData.h"
#include "data/items/WeaponDataItem.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(WeaponSkinListItem,
         FIELDS(_weaponTitle, _skinTitle, _skinIcon, _rarityBorder, _glow, _bgBig, _bgSmall, _equipped,
                _selectedOutline),
         METHODS(ItemSelected), PROPERTIES(Selected))

void WeaponSkinListItem::Setup(const WeaponSkinData::SkinStoreInfo& skin, const WeaponDataItem& weapon) {
    // A copy is kept because ItemSelected raises this id later, when the caller's reference may be
    // gone.
    _skinInfo = skin;
    _weaponTitle->SetText(weapon.Data()->Title());
    _skinTitle->SetText(Text::ToUpper(skin.title));
    _skinIcon->SetSprite(skin.icon);
    _equipped->SetActive(weapon.SelectedSkinId() == skin.id);

    // The colours follow the weapon's rarity, not the skin's.
    const GameData::RarityInfo& look = Require(App::GetGameData().GetRarityInfo(weapon.Data()->GetRarity()));
    _rarityBorder->SetColor(look.color);
    _rarityBorder->SetMaterial(look.material);
    _glow->SetColor(look.colorGlow);
    _bgBig->SetColor(look.colorBg);
    _bgSmall->SetColor(look.colorBgInside);
    _bgSmall->SetMaterial(look.material);
}

void WeaponSkinListItem::SetSelected(bool selected) {
    _selected = selected;
    _selectedOutline->SetActive(selected);
}
