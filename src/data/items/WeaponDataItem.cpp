/*
 * Keeps what one player has of a weapon: its prestige, its part levels and the state of its skins.
 * The prestige selects the tier, which supplies the base stats, the upgrade tracks and the power
 * range. The look comes from the equipped skin, or from the definition when none is equipped.
 */
#include "data/items/WeaponDataItem.h"

#include "data/PlayerServices.h"
#include "data/user/PrivateProfile.h"

WeaponDataItem::WeaponDataItem(Ref<WeaponData> data, const Levels& parts, int prestige,
                               const std::vector<HandlerResponses::Skin>& skins)
    : UpgradableItem(*data), _data(data), _currentPrestige(prestige) {
    // The definition decides which skins exist: a listed skin that it lacks is dropped, and one
    // that is not listed counts as not owned.
    for (const auto& skin : data->Skins()) {
        const auto listed = std::ranges::find(skins, skin->GetUniqueId(), &HandlerResponses::Skin::skinId);
        const bool owned = listed != skins.end();
        _skins.push_back({.data = skin, .equipped = owned && listed->equipped, .owned = owned});
    }
    // Runs last, because Tracks and InitialLevel read `_data` and `_currentPrestige`.
    Update(parts);
}

void WeaponDataItem::UpgradePrestige() {
    if (!CanUpgradePrestige()) return;
    // The prestige rises before the update, so that Tracks already returns the new tier's parts.
    ++_currentPrestige;
    Update({});
}

bool WeaponDataItem::CanUpgradeWithItemsAndSoft() const {
    const auto player = PlayerServices::Current().SignedInPlayer();
    // The order matters: the player and the available upgrade are checked before either pointer is
    // dereferenced.
    return player && CanUpgradeWithItems() &&
           Purchasing::CanBuy(*player, *GetNextUpgrade(), Purchasing::Currency::Soft) == Purchasing::OrderError::None;
}

void WeaponDataItem::UpgradePart(Part part) {
    if (CanUpgrade(part)) SetCurrentLevel(part, GetCurrentLevel(part) + 1);
}

int WeaponDataItem::GetPowerDeltaFromPartUpgrade(Part part) const {
    // Both powers are rounded before the subtraction, so equal steps can differ by one. With a
    // range of 1 to 2 and 10 upgrades, the fourth adds 26 (347 to 373) and the fifth 27 (373 to
    // 400).
    return CanUpgrade(part) ? PowerAfter(CurrentNumberOfUpgrades() + 1) - Power() : 0;
}

const WeaponSkinData::Item* WeaponDataItem::SelectedSkin() const {
    const auto selected = std::ranges::find(_skins, true, &WeaponSkinData::Item::equipped);
    return selected == _skins.end() ? nullptr : &*selected;
}

UniqueId WeaponDataItem::SelectedSkinId() const {
    return SelectedSkin() ? SelectedSkin()->data->GetUniqueId() : UniqueId::Empty;
}

WeaponSkinData::Item& WeaponDataItem::SkinWithId(UniqueId skinId) {
    for (auto& skin : _skins)
        if (skin.data->GetUniqueId() == skinId) return skin;
    throw Error(ErrorKind::KeyNotFound, "The weapon has no skin " + skinId.ToString());
}

void WeaponDataItem::EquipSkin(UniqueId skinId) {
    // The lookup comes first, so an unknown skin throws before any flag has changed.
    const WeaponSkinData::Item* chosen = skinId.IsEmpty() ? nullptr : &SkinWithId(skinId);
    // Comparing addresses leaves one skin equipped at most; a null `chosen` clears them all.
    for (auto& skin : _skins) skin.equipped = &skin == chosen;
    RaiseSkinChanged();
}

bool WeaponDataItem::IsSkinOwned(UniqueId skinId) const {
    return skinId.IsEmpty() || std::ranges::any_of(_skins, [&](const WeaponSkinData::Item& skin) {
               return skin.owned && skin.data->GetUniqueId() == skinId;
           });
}

Ref<Engine::SceneObject> WeaponDataItem::LocalWeaponTemplate() const {
    return SelectedSkin() ? SelectedSkin()->data->LocalWeaponTemplate() : _data->LocalWeaponTemplate();
}

Ref<Engine::SceneObject> WeaponDataItem::RemoteWeaponTemplate() const {
    return SelectedSkin() ? SelectedSkin()->data->RemoteWeaponTemplate() : _data->RemoteWeaponTemplate();
}

Ref<Engine::SceneObject> WeaponDataItem::StoreWeaponTemplate() const {
    return SelectedSkin() ? SelectedSkin()->data->StorePreviewTemplate() : _data->StorePreviewTemplate();
}

Ref<Engine::Sprite> WeaponDataItem::Icon() const {
    return SelectedSkin() ? SelectedSkin()->data->Icon() : _data->Icon();
}
