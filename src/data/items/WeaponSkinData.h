#pragma once
#include "data/Definition.h"

/// Another look for one weapon.
class WeaponSkinData final : public Definition, public ITitled {
    DESCRIBED(WeaponSkinData)

public:
    /// What a player has of a skin.
    struct Item {
        Ref<WeaponSkinData> data;
        bool equipped = false;
        bool owned = false;
    };

    /// What the skins screen shows of a skin, or of a weapon's own look.
    struct SkinStoreInfo {
        Ref<Engine::SceneObject> storeTemplate;
        Ref<Engine::Sprite> icon;
        std::string title;
        UniqueId id;
    };

    /// In upper case.
    std::string Title() const override;
    Ref<Engine::Sprite> Icon() const { return _icon; }
    Ref<Engine::SceneObject> LocalWeaponTemplate() const { return FindTemplate(_localWeaponTemplateName); }
    Ref<Engine::SceneObject> RemoteWeaponTemplate() const { return FindTemplate(_remoteWeaponTemplateName); }
    Ref<Engine::SceneObject> StorePreviewTemplate() const { return FindTemplate(_storePreviewTemplateName); }
    SkinStoreInfo StoreInfo() const { return {StorePreviewTemplate(), _icon, Title(), GetUniqueId()}; }

private:
    Ref<Vexlo::Modules::LocalizationKey> _title;
    Ref<Engine::Sprite> _icon;
    std::string _localWeaponTemplateName, _remoteWeaponTemplateName, _storePreviewTemplateName;
};
