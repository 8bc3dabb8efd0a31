/*
 * Shows one weapon's looks and lets the player equip or buy the one selected. Open passes the
 * weapon along with the state change; on entry the screen collects the default look and the skins,
 * selects the one in use, then builds the rows and the details. After that _currentSkinId drives
 * everything: a tap on a row changes it, and UpdateWeapon works out the texts, the buttons, the
 * pack on sale and the model from it. A purchase waits for its order and then goes through the
 * same equip path as an owned skin.
 */
#include "store/ui/WeaponSkinsScreen.h"

#include "app/App.h"
#include "base/ScopeExit.h"
#include "core/AppStateManager.h"
#include "data/GameCatalog.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/StorePackData.h"
#include "presentation/shell/UiKit.h"
#include "server/api/MetagameHandlerClient.h"
#include "services/analytics/Analytics.h"
#include "store/Store.h"
#include "store/ui/StoreScreens.h"
#include "ui/inventory/ModelPreview.h"
#include "ui/loadout/WeaponSkinListItem.h"

using namespace Engine;
using Purchasing::Currency;
using Purchasing::OrderError;

DESCRIBE(WeaponSkinsScreen,
         FIELDS(_weaponPivot, _weaponTitle, _skinName, _skinPrice, _buyButton, _equipped, _equip, _listPanel,
                _skinItemTemplate, _defaultSkinName),
         METHODS(EquipSkin, BuySkin))

namespace {

/// The first skin pack whose reward holds that skin.
Ref<StorePackData> PackSelling(UniqueId skinId) {
    for (const Ref<StorePackData>& pack : GameCatalog::Get().Packs()) {
        // A pack of another category does not count, even when its reward holds the skin.
        if (pack->Category() != StorePackData::PackCategory::WeaponSkin) continue;
        const auto& skins = pack->Info().reward.skins;
        if (std::ranges::any_of(skins, [&](const SkinReward& skin) { return skin.skinId == skinId; })) return pack;
    }
    // Null tells UpdateWeapon to hide the buy button.
    return nullptr;
}

} // namespace

void WeaponSkinsScreen::Open(std::shared_ptr<WeaponDataItem> weapon) {
    App::GetAppStateManager()->GoToState(AppState::WeaponSkins,
                                         std::make_shared<WeaponSkinParameter>(std::move(weapon)));
}

void WeaponSkinsScreen::ProcessEnterState(AppState previous, AppState current, StateParameter parameter) {
    const auto weapon = std::dynamic_pointer_cast<WeaponSkinParameter>(parameter);
    // The weapon is taken over only on coming from a state where this screen was not shown, and
    // only if the parameter carries one.
    if (ShowsOn(previous) || !ShowsOn(current) || !weapon || !weapon->Weapon) return;
    _weaponItem = weapon->Weapon;
    const Ref<WeaponData> data = _weaponItem->Data();
    // The default look goes in first, so even a weapon without skins gets one row.
    _skins = {{data->StorePreviewTemplate(), data->Icon(), _defaultSkinName->GetLocalized(), UniqueId::Empty}};
    for (const Ref<WeaponSkinData>& skin : data->Skins()) _skins.push_back(skin->StoreInfo());
    _currentSkinId = _weaponItem->SelectedSkinId();
    // Every default look has the empty id, so the id alone cannot tell that the weapon has changed.
    _previewStale = true;
    RefreshState();
    Show();
}

void WeaponSkinsScreen::RefreshState() {
    // Without a weapon, or in another state, there is nothing to draw. The entry code therefore
    // sets its fields before it calls this.
    if (App::GetAppStateManager()->CurrentState() != AppState::WeaponSkins || !_weaponItem) return;
    RefreshList();
    UpdateWeapon();
}

void WeaponSkinsScreen::RefreshList() {
    // The rows are made anew each time, so each one is subscribed to exactly once below.
    for (const auto& row : _skinItems)
        if (row) Destroy(Ref(&row->GetObject()));
    _skinItems.clear();
    for (const WeaponSkinData::SkinStoreInfo& look : _skins) {
        const Ref<WeaponSkinListItem> row = SpawnListItem(_skinItemTemplate, _listPanel);
        row->Setup(look, *_weaponItem);
        row->EventItemSelected.Add(this, &WeaponSkinsScreen::SkinSelected);
        row->SetSelected(look.id == _currentSkinId);
        _skinItems.push_back(row);
    }
}

void WeaponSkinsScreen::SkinSelected(UniqueId id) {
    _currentSkinId = id;
    // Only the marks change here. Rebuilding the list would destroy the very row whose event is
    // being handled.
    for (const auto& row : _skinItems) row->SetSelected(row->SkinInfo().id == id);
    UpdateWeapon();
}

void WeaponSkinsScreen::UpdateWeapon() {
    // This must be worked out before _currentSkinStoreInfo is overwritten below, or the ids would
    // always match and the model would never follow the selection.
    const bool newPreview = _previewStale || !_currentSkinStoreInfo || _currentSkinStoreInfo->id != _currentSkinId;
    const auto look = std::ranges::find(_skins, _currentSkinId, &WeaponSkinData::SkinStoreInfo::id);
    if (look == _skins.end()) return;
    _currentSkinStoreInfo = *look;
    _weaponTitle->SetText(_weaponItem->Data()->Title());
    _skinName->SetText(Text::ToUpper(look->title));

    const bool equipped = _weaponItem->SelectedSkinId() == _currentSkinId;
    const bool owned = _weaponItem->IsSkinOwned(_currentSkinId);
    // An owned skin gets no pack, which also hides the buy button: owned but not equipped leaves
    // just the equip button.
    _skinPack = owned ? nullptr : PackSelling(_currentSkinId);
    _equipped->SetActive(equipped);
    _equip->SetActive(owned && !equipped);
    // A skin that no pack sells cannot be bought here.
    _buyButton->SetActive(_skinPack != nullptr);
    if (_skinPack) SetNumber(_skinPrice, _skinPack->BuyInfo().HardCurrency().Value());

    // Equipping or refreshing the same look stops here, so the model is not built again.
    if (!newPreview) return;
    _previewStale = false;
    if (_weaponObject) Destroy(Ref<Object>(_weaponObject));
    _weaponObject = look->storeTemplate
                        ? Instantiate(look->storeTemplate, Placement{.parent = _weaponPivot, .active = true})
                        : nullptr;
    if (_weaponObject) _weaponObject->SetLayerRecursively(ModelPreview::Layer);
}

// The item is changed first, because the rows and buttons redrawn below read the equipped skin
// from it. The server is told only when there is a client.
void WeaponSkinsScreen::EquipSkin() {
    _weaponItem->EquipSkin(_currentSkinId);
    if (const Ref<MetagameHandlerClient> client = App::MetagameClient())
        client->EquipSkinOnItem(_weaponItem->GetUniqueId(), _currentSkinId);
    RefreshList();
    UpdateWeapon();
}

Routine WeaponSkinsScreen::BuySkinRoutine() {
    const Ref<StorePackData> pack = _skinPack;
    if (!pack) co_return;
    if (App::GetStore()->CanBuy(*pack, Currency::Hard) != OrderError::None) co_return ShowCurrencyPopup();
    Analytics::SetupCurrencyVar("WeaponSkin", _weaponItem->Data()->Info().name + "|" + _currentSkinId.ToString());
    // Clears the purchase's analytics on each way out from here on, a failed order included.
    const ScopeExit clear{[] { Analytics::ClearCurrencyVars(); }};
    const Store::OrderPtr order = App::GetStore()->Buy(*pack, Currency::Hard);
    co_await order;
    // A failed order ends here, before anything is equipped.
    if (order->IsFaulted()) co_return ShowCurrencyPopup();
    UpdateWeapon();
    EquipSkin();
}

// Shows nothing when the selection has no pack, as there is no price to fall short of.
void WeaponSkinsScreen::ShowCurrencyPopup() const {
    if (_skinPack)
        StoreScreens::ShowCurrencyPopup(Currency::Hard, StoreScreens::Shortfall(Currency::Hard, _skinPack->BuyInfo()));
}

Ref<WeaponSkinListItem> WeaponSkinsScreen::SpawnListItem(Ref<SceneObject> item, Ref<SceneObject> panel) {
    const Ref<SceneObject> copy =
        Instantiate(item, Placement{.parent = panel, .position = Vector3::Zero, .active = true});
    copy->SetLocalScale(Vector3::One);
    return copy->GetComponent<WeaponSkinListItem>();
}
