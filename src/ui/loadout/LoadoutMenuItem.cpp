/*
 * Draws one loadout as a card, or an offer to buy the next one when the index lies past the
 * player's own. Either Setup stores the index and, for a card, the loadout, and the drawing steps
 * then read those fields, so Setup has to come first. Each slot is reached through SlotAt, which
 * turns a slot into its widgets. A tap on a slot leaves the card as EventLoadoutSelected. Buying
 * starts from the pack that the offer was drawn with and passes through BuyPack, which raises
 * EventLoadoutPurchased or shows an error.
 */
#include "ui/loadout/LoadoutMenuItem.h"

#include "app/App.h"
#include "core/localization/GlobalLocalization.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "services/analytics/Analytics.h"
#include "store/CurrencyPopup.h"
#include "store/Store.h"
#include "ui/loadout/CharacterListItem.h"

using namespace Engine;
using Purchasing::Currency;
using Purchasing::OrderError;
using enum User::LoadoutSlots;
using PackCategory = StorePackData::PackCategory;

DESCRIBE(LoadoutMenuItem,
         FIELDS(_character, _primaryWeapon, _secondaryWeapon, _powerUp1, _powerUp2, _characterEmpty,
                _primaryWeaponEmpty, _secondaryWeaponEmpty, _powerUp1Empty, _powerUp2Empty, _characterEmptySelected,
                _primaryWeaponEmptySelected, _secondaryWeaponEmptySelected, _powerUp1EmptySelected,
                _powerUp2EmptySelected),
         FIELDS(_newLoadoutPanel, _loadoutPanel, _hardCurrencyIcon, _cost, _purchaseErrorTitle, _purchaseErrorContent,
                _confirmPurchaseKey, _characterTitle, _categoryTitle, _categoryTitleShadow),
         FIELDS(_characterTitlePanel, _categoryTitlePanel, _characterLoadoutGlow, _loadoutOutlineTop,
                _loadoutOutlineBottom, _hasSynergy, _noSynergy, _noMatchText, _synergyDamageIncrease,
                _synergyDamageIncreaseKey, _characterSynergyImage, _weaponSynergyImage, _isValid,
                _flashFeedbackCharacter, _flashFeedbackPrimaryWeapon, _flashFeedbackSecondaryWeapon,
                _flashFeedbackPowerUp1, _flashFeedbackPowerUp2),
         METHODS(CharacterSelected, PrimaryWeaponSelected, SecondaryWeaponSelected, PowerUp1Selected, PowerUp2Selected,
                 BuyNewLoadout))
DESCRIBE(LoadoutPowerUpItem,
         FIELDS(_thumbFilled, _thumbEmpty, _amountFilled, _amountEmpty, _filled, _empty, _emptyNoIcon))

namespace {

// SetSelected walks this list, so a slot left out of it would keep its old mark.
constexpr std::array AllSlots{Character, PrimaryWeapon, SecondaryWeapon, PowerUp1, PowerUp2};
// Seconds a flash stays visible after its tween has run: a tween of 0.4 is hidden after 0.5.
constexpr float FlashLinger = 0.1f;

// Returns a reference that callers use without a test, so each rarity in use needs its entry in
// the game data.
const GameData::RarityInfo& LookOf(const CollectibleItemData& item) {
    return Require(App::GetGameData().GetRarityInfo(item.GetRarity()));
}

// The primary weapon is the first in the list. Callers must test the result, since a loadout
// without weapons gives null.
std::shared_ptr<WeaponDataItem> PrimaryOf(const User::Loadout& loadout) {
    return loadout.weapons.empty() ? nullptr : loadout.weapons.front();
}

/// The first loadout is never sold, so the first pack sells the second.
Ref<StorePackData> PackForLoadout(int loadoutIndex) {
    int sells = 0;
    // The count rises only for loadout packs, because the category is tested first. For index 2,
    // the first such pack makes it 1 and is passed over, and the second makes it 2 and is
    // returned. Catalogue order therefore decides which pack sells which loadout.
    for (const Ref<StorePackData> pack : GameCatalog::Get().Packs())
        if (pack->Category() == PackCategory::Loadout && ++sells == loadoutIndex) return pack;
    // Reached when the catalogue has fewer loadout packs than the index asks for, and for index 0,
    // which the count never equals.
    return nullptr;
}

// The flag is optional, and a pack that doesn't set it counts as paid.
bool IsFree(const StorePackData& pack) {
    return pack.BuyInfo().isFree.value_or(false);
}

void ShowCurrencyPopup(PackCategory category, int missing) {
    if (const auto popup = PopupManager::Instance()->ShowScreen<CurrencyPopup>()) popup->Setup(category, missing);
}

} // namespace

void LoadoutMenuItem::Setup(int loadoutIndex, LoadoutSlots selectedLoadout, bool setSelected) {
    _loadoutIndex = loadoutIndex;
    const User::Loadouts& owned = App::PrivateUser()->GetLoadouts();
    // With three loadouts, indices 0 to 2 draw a card and 3 draws the offer. Returning here also
    // keeps the lookup below within range.
    if (loadoutIndex >= std::ssize(owned)) return SetupBuyCard();

    _loadout = owned.at(loadoutIndex);
    ShowLoadout(false);
    if (setSelected) SetSelected(selectedLoadout);
    _isValid->SetActive(!_loadout->IsValid());
}

// Takes a loadout directly and not from the player's list, and draws it in battle mode, which
// leaves out the synergy marks on the entries.
void LoadoutMenuItem::Setup(std::shared_ptr<User::Loadout> loadout, int loadoutIndex) {
    _loadout = std::move(loadout);
    _loadoutIndex = loadoutIndex;
    ShowLoadout(true);
}

// The one place that ties a slot to its widgets. A new slot needs a case here and a place in
// AllSlots.
LoadoutMenuItem::SlotView LoadoutMenuItem::SlotAt(LoadoutSlots slot) const {
    switch (slot) {
    case Character: return {_character, _characterEmpty, _characterEmptySelected, _flashFeedbackCharacter};
    case PrimaryWeapon:
        return {_primaryWeapon, _primaryWeaponEmpty, _primaryWeaponEmptySelected, _flashFeedbackPrimaryWeapon};
    case SecondaryWeapon:
        return {_secondaryWeapon, _secondaryWeaponEmpty, _secondaryWeaponEmptySelected, _flashFeedbackSecondaryWeapon};
    case PowerUp1: return {_powerUp1, _powerUp1Empty, _powerUp1EmptySelected, _flashFeedbackPowerUp1};
    case PowerUp2: return {_powerUp2, _powerUp2Empty, _powerUp2EmptySelected, _flashFeedbackPowerUp2};
    }
    // A slot outside the five gives a view of empty refs, so a caller that may pass one has to
    // test what it uses, as FlashFeedback does with the flash.
    return {};
}

void LoadoutMenuItem::ShowLoadout(bool battle) {
    _newLoadoutPanel->SetActive(false);
    _loadoutPanel->SetActive(true);
    SetupCharacter(battle);
    SetupWeapons(battle);
    SetupConsumables(battle);
    SetupSynergy(_loadout->HasSynergy());
}

// Shows either the empty placeholder or the entry, never both, and fills the entry only when there
// is an item.
void LoadoutMenuItem::SetupSlot(LoadoutSlots slot, bool battle) {
    const SlotView view = SlotAt(slot);
    const auto item = _loadout->GetItemOnSlot(slot);
    view.empty->SetActive(item == nullptr);
    SetShown(view.entry, item != nullptr);
    if (!item) return;

    if (battle)
        view.entry->SetupForBattle(item);
    else
        view.entry->SetupForLoadout(item);
    // Clears any synergy mark left from an earlier item. SetupCharacter and SetupWeapons switch it
    // on again for the character and the primary weapon, so they must do that after this call.
    view.entry->SetSynergy(false);
}

void LoadoutMenuItem::SetupCharacter(bool battle) {
    SetupSlot(Character, battle);
    const auto& character = _loadout->character;
    // These are hidden without a character, since their colours come from its rarity.
    for (const Ref<Image> image : {_characterTitlePanel, _characterLoadoutGlow, _loadoutOutlineTop})
        SetShown(image, character != nullptr);
    if (!character) return;

    const Ref<CharacterData> data = character->Data();
    const GameData::RarityInfo& look = LookOf(*data);
    SlotAt(Character).entry->SetSynergy(!battle, data->Info().synergyCategory);
    _characterTitle->SetText(data->Title());
    _characterTitlePanel->SetColor(look.colorTitleGlow);
    _characterLoadoutGlow->SetColor(look.colorTitleGlow);
    for (const Ref<Image> outline : {_loadoutOutlineTop, _loadoutOutlineBottom}) {
        outline->SetColor(look.color);
        outline->SetMaterial(look.material);
    }
}

// Both weapon slots are drawn, but the title, its colours and the synergy mark follow the primary
// weapon alone.
void LoadoutMenuItem::SetupWeapons(bool battle) {
    SetupSlot(PrimaryWeapon, battle);
    SetupSlot(SecondaryWeapon, battle);
    SetShown(_categoryTitlePanel, _loadout->IsValid());
    const auto weapon = PrimaryOf(*_loadout);
    if (!weapon) return;

    const GameData::RarityInfo& look = LookOf(*weapon->Data());
    SlotAt(PrimaryWeapon).entry->SetSynergy(!battle, weapon->Category());
    _categoryTitle->SetText(Text::ToUpper(weapon->Data()->Title()));
    _categoryTitle->SetMaterial(look.material);
    _categoryTitle->SetColor(look.colorTitle);
    // The card is reused, so the shadow is also set for other rarities. Otherwise a legendary
    // weapon's shadow would stay under the next name.
    _categoryTitle->SetShadowColor(look.rarity == Rarity::legendary ? _categoryTitleShadow : Color::Clear);
    _categoryTitlePanel->SetColor(look.colorTitleGlow);
}

void LoadoutMenuItem::SetupConsumables(bool battle) {
    SetupSlot(PowerUp1, battle);
    SetupSlot(PowerUp2, battle);
}

// Compares nothing itself: the caller passes the loadout's own verdict. The character's icon shows
// its synergy category and the weapon's icon its own category, each hidden when its item is
// absent.
void LoadoutMenuItem::SetupSynergy(bool has) {
    const GameData& data = App::GetGameData();
    const auto& character = _loadout->character;
    const auto weapon = PrimaryOf(*_loadout);
    SetShown(_characterSynergyImage, character != nullptr);
    SetShown(_weaponSynergyImage, weapon != nullptr);
    if (character) _characterSynergyImage->SetSprite(data.GetCategorySprite(character->Data()->Info().synergyCategory));
    if (weapon) _weaponSynergyImage->SetSprite(data.GetCategorySprite(weapon->Category()));

    _hasSynergy->SetActive(has);
    _noSynergy->SetActive(!has);
    // The rule is stored as a fraction and shown as a whole percentage: 0.25 becomes 25.
    const std::string percent = FormatNumber(GameCatalog::Rules().global.synergyDamageIncrease * 100, "F0");
    _synergyDamageIncrease->SetText(Text::ToUpper(_synergyDamageIncreaseKey->GetLocalized(percent)));
    const Color tint = (has ? _synergyDamageIncrease : _noMatchText)->GetColor();
    _characterSynergyImage->SetColor(tint);
    _weaponSynergyImage->SetColor(tint);
}

// Goes over all five slots and not just the selected one, so the previous mark is switched off
// too. A filled slot carries the mark on its entry, an empty one on a separate object. It needs a
// loadout to be set.
void LoadoutMenuItem::SetSelected(LoadoutSlots selected) {
    for (const LoadoutSlots slot : AllSlots) {
        if (_loadout->GetItemOnSlot(slot))
            SlotAt(slot).entry->Selected(slot == selected, false);
        else
            SlotAt(slot).emptySelected->SetActive(slot == selected);
    }
}

void LoadoutMenuItem::UpdateNewTag(LoadoutSlots slot) {
    // Tags may be refreshed before a loadout has been set, or while the slot is empty, and both
    // cases are skipped.
    if (_loadout && _loadout->GetItemOnSlot(slot)) SlotAt(slot).entry->UpdateNewTag();
}

void LoadoutMenuItem::UpdateCharacterNewTag() {
    UpdateNewTag(Character);
}

void LoadoutMenuItem::UpdateWeaponNewTag() {
    UpdateNewTag(PrimaryWeapon);
    UpdateNewTag(SecondaryWeapon);
}

void LoadoutMenuItem::UpdateConsumableNewTag() {
    UpdateNewTag(PowerUp1);
    UpdateNewTag(PowerUp2);
}

void LoadoutMenuItem::SlotSelected(LoadoutSlots slot) {
    // An empty slot is reported too, with a null item, so listeners must accept null. That lets
    // the player pick an empty slot to fill.
    if (_loadout) EventLoadoutSelected.Raise(_loadout->GetItemOnSlot(slot), _loadoutIndex, slot, false);
}

void LoadoutMenuItem::FlashFeedback(int loadoutIndex, LoadoutSlots slot) {
    if (!GetObject().ActiveInHierarchy() || loadoutIndex != _loadoutIndex) return;
    if (const Ref<Tweener> flash = SlotAt(slot).flash) StartRoutine(PlayLoadoutSlotFeedback(flash));
}

// The flash is shown before it is replayed and hidden again once its duration and the short linger
// have passed.
Routine LoadoutMenuItem::PlayLoadoutSlotFeedback(Ref<Tweener> flash) {
    SetShown(flash, true);
    flash->Replay();
    co_await Seconds{flash->Duration() + FlashLinger};
    SetShown(flash, false);
}

// Swaps the panels, hides the decorations that belong to a drawn loadout, and picks the pack that
// BuyNewLoadout will use.
void LoadoutMenuItem::SetupBuyCard() {
    _newLoadoutPanel->SetActive(true);
    _loadoutPanel->SetActive(false);
    for (const Ref<Image> image :
         {_categoryTitlePanel, _characterTitlePanel, _loadoutOutlineTop, _characterLoadoutGlow})
        SetShown(image, false);

    _packData = PackForLoadout(_loadoutIndex);
    // The currency icon appears only beside a real price. A free pack shows a word instead, and
    // with no pack the price stays blank.
    _hardCurrencyIcon->SetActive(_packData && !IsFree(*_packData));
    if (!_packData)
        _cost->SetText("");
    else if (IsFree(*_packData))
        _cost->SetText(GlobalLocalization::Free());
    else
        SetNumber(_cost, _packData->BuyInfo().HardCurrency().Value());
}

void LoadoutMenuItem::BuyNewLoadout() {
    if (!_packData) return;
    const Currency currency = Store::GetBestCurrencyForBuyable(*_packData);
    // Checked before the confirmation, so the player isn't asked to confirm a purchase that can't
    // go through.
    const OrderError error = App::GetStore()->CanBuy(*_packData, currency);
    if (error != OrderError::None) return ShowCantBuyPopup(error, currency);

    // The pack is captured when the button is pressed, so the one confirmed is the one bought even
    // if the card is set up again meanwhile. The card itself is tested because it may be gone by
    // the time of the answer.
    const auto buy = [card = Ref(this), pack = _packData] {
        if (card) card->StartRoutine(card->BuyPack(pack));
    };
    // A free pack costs nothing to confirm, so it is ordered at once.
    if (IsFree(*_packData)) return buy();
    PopupManager::Instance()->ShowScreen<ConfirmationPopup>()->Setup(_packData->Title(),
                                                                     _confirmPurchaseKey->GetLocalized(), true, buy);
}

Routine LoadoutMenuItem::BuyPack(Ref<StorePackData> pack) {
    // A local of the coroutine, so the scope stays open across the wait and closes when the
    // routine ends.
    const Analytics::CurrencyScope contexts("StorePack", pack->Name());

    const Currency currency = Store::GetBestCurrencyForBuyable(*pack);
    // Funds may have changed while the confirmation was open, so the currency and the check are
    // worked out again. A refusal here ends without a popup.
    if (App::GetStore()->CanBuy(*pack, currency) != OrderError::None) co_return;
    const Store::OrderPtr order = App::GetStore()->Buy(*pack, currency);
    co_await order;
    if (order->IsFaulted())
        ShowPurchaseError();
    else
        EventLoadoutPurchased.Raise(_loadoutIndex);
}

// When hard or soft currency is short, offers that currency and passes on the missing amount: a
// price of 500 with 320 in hand gives 180. Any other error, or a shortage of another currency,
// gets the general purchase error.
void LoadoutMenuItem::ShowCantBuyPopup(OrderError error, Currency currency) {
    const Purchasing::BuyableInfo& price = _packData->BuyInfo();
    const auto user = App::PrivateUser();
    const bool isShort = error == OrderError::NotEnoughCurrency;
    if (isShort && currency == Currency::Hard)
        ShowCurrencyPopup(PackCategory::Hard, price.HardCurrency().Value() - user->HardCurrency());
    else if (isShort && currency == Currency::Soft)
        ShowCurrencyPopup(PackCategory::Soft, price.SoftCurrency().Value() - user->SoftCurrency());
    else
        ShowPurchaseError();
}

void LoadoutMenuItem::ShowPurchaseError() {
    PopupManager::Instance()->ShowScreen<ErrorPopup>()->Setup(Text::ToUpper(_purchaseErrorTitle->GetLocalized()),
                                                              Text::ToUpper(_purchaseErrorContent->GetLocalized()));
}

// Chooses between three looks: no item shows the one without an icon, an item with amount 0 the
// empty one, and an item with amount 3 the filled one.
void LoadoutPowerUpItem::Setup(const std::shared_ptr<ConsumableDataItem>& consumableItem) {
    const int amount = consumableItem ? consumableItem->Amount() : 0;
    _emptyNoIcon->SetActive(!consumableItem);
    _filled->SetActive(amount != 0);
    _empty->SetActive(consumableItem && amount == 0);
    if (!consumableItem) return;

    // Both looks get the icon and the number, whichever is visible.
    for (const Ref<Image> thumb : {_thumbFilled, _thumbEmpty}) thumb->SetSprite(consumableItem->Data()->Icon());
    for (const Ref<Label> label : {_amountFilled, _amountEmpty}) SetNumber(label, std::max(amount, 0));
}
