#pragma once
#include "data/items/WeaponSkinData.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
class Label;
} // namespace Engine
class WeaponDataItem;

/// One look of a weapon in the skins screen, with its equipped and selected marks.
class WeaponSkinListItem final : public Engine::Component {
    ENGINE_COMPONENT(WeaponSkinListItem)

public:
    /// The look's id.
    Event<UniqueId> EventItemSelected;

    void Setup(const WeaponSkinData::SkinStoreInfo& skin, const WeaponDataItem& weapon);
    void SetSelected(bool selected);
    void ItemSelected() { EventItemSelected.Raise(_skinInfo.id); }

    bool Selected() const { return _selected; }
    const WeaponSkinData::SkinStoreInfo& SkinInfo() const { return _skinInfo; }

private:
    Ref<Engine::Label> _weaponTitle, _skinTitle;
    Ref<Engine::Image> _skinIcon, _rarityBorder, _glow, _bgBig, _bgSmall;
    Ref<Engine::SceneObject> _equipped, _selectedOutline;

    WeaponSkinData::SkinStoreInfo _skinInfo;
    bool _selected = false;
};
