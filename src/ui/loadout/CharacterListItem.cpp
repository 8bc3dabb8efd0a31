/*
 * Fills one item card for a character, a weapon or a power-up. Setup draws the full card with
 * ownership, price, progress and the loadout badge, while SetupForBattle and SetupForLoadout draw
 * a reduced one. Each of them stores the item first, because the helpers find out its kind by
 * casting _item. Clicks and upgrade requests leave the card only as events; what the card changes
 * itself is the item's new mark, which it clears when the item is selected.
 */
#include "ui/loadout/CharacterListItem.h"

#include "app/App.h"
#include "core/TutorialSteps.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "data/LeagueData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

// The optional fields may be absent from a card's layout, so the code here tests them before
// dereferencing them.
DESCRIBE(CharacterListItem,
         FIELDS(_characterImage, _weaponImage, _consumableImage, _synergy, _rarityBorder, _glow, _bgBig, _levelInside,
                _level, _cardIsNewGroup, _arrowUpgrade, _selected, _cardAmountColorNormal, _cardAmountColorUpgradable,
                _sliderFillColorNormal, _sliderFillColorUpgradable),
         OPTIONAL(_levelGroup, _cardAmountGroup, _cardNotFoundGroup, _cardLockedGroup, _highlightUpgrade, _name,
                  _upgradeSoftCost, _cardAmount, _cardUnlockAtLeague, _heroType, _sliderFillImage, _bwMaterial,
                  _proficiencyRegularKey, _proficiencyHeavyKey, _proficiencyLightKey, _equippedInLoadoutBg,
                  _equippedInLoadout, _equippedKey, _equippedInLoadoutKey, _feedbackGlow),
         PROPERTIES(ItemId, Level, ItemName), METHODS(Click, BuyUpgrade, FeedbackGlow))

namespace {

// Without a user this is false, which UpdateNewTag relies on.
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

constexpr float GlowLinger = 0.1f;

int PlayerLeague() {
    const auto user = App::PrivateUser();
    return user ? user->League() : 0;
}

// What differs between the three kinds of full card.
struct CardLook {
    Ref<Sprite> sprite;
    // These fields are filled by position in the LookOf overloads, so their order must match the
    // lists there. arrowWhenNew lets the upgrade arrow show on an item that is still marked as
    // new.
    bool maxed, arrowWhenNew, synergy;
    WeaponCategory category = WeaponCategory::unknown;
};

CardLook LookOf(const CharacterDataItem& item) {
    return {item.Data()->InGameIcon(), item.GetCurrentLevel() >= item.GetMaxLevel(), false, true,
            item.Data()->Info().synergyCategory};
}

// Pistols show no synergy icon, and weapons are the one kind whose arrow may appear beside the new
// mark.
CardLook LookOf(const WeaponDataItem& item) {
    return {item.Icon(), !item.CanUpgrade(), true, !IsPistol(item), item.Category()};
}

// The category is left at unknown; it is not read, because synergy is off.
CardLook LookOf(const ConsumableDataItem& item) {
    return {item.Data()->StoreIcon(), !item.CanUpgrade(), false, false};
}

} // namespace

// Null for an item of another kind and when there is no item; the two casts below behave the same
// way.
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
    // Levels count from zero, but the card counts from one: level 0 reads 1.
    SetNumber(_level, item.GetCurrentLevel() + 1);
    SetupRarityColors(item.Data()->GetRarity());
    // Kept for SetupForLoadout, which decides about the arrow after this card has been drawn.
    _canUpgrade = item.CanUpgradeWithItems();
}

void CharacterListItem::Setup(const std::shared_ptr<BaseItem>& item, int loadoutEditing) {
    _item = item;
    // The item must not be null here, unlike in SetupForBattle.
    _itemId = item->GetUniqueId();
    if (const auto character = Current()) ShowCard(*character, loadoutEditing);
    if (const auto weapon = CurrentWeapon()) ShowCard(*weapon, loadoutEditing);
    if (const auto powerUp = CurrentConsumable()) ShowCard(*powerUp, loadoutEditing);
}

// Sets each visible part whatever the item, since the same card may have shown another one before.
// _item must already be stored: the choice of image and the badge depend on it.
template <class Item> void CharacterListItem::ShowCard(const Item& item, int loadoutEditing) {
    const auto& data = *item.Data();
    SetupRarityColors(data.GetRarity());
    const auto next = item.GetNextPartUpgrade();
    // Without a next level the price is 0 and the card counts as not affordable, so arrow,
    // highlight and upgrade colours stay off.
    const int price = next ? next->buyInfo.ItemCurrency().Value() : 0;
    const bool affordable = next && item.Amount() >= price;
    const bool owned = item.Owned();
    const int unlockLeague = data.UnlockedLeague();

    SetShown(_levelGroup, owned);
    SetShown(_cardAmountGroup, owned);
    // An item that is not owned shows one of two notes, by league. With an unlock league of 3, a
    // player in league 2 sees it as locked and a player in league 3 as not found yet.
    SetShown(_cardNotFoundGroup, !owned && PlayerLeague() >= unlockLeague);
    SetShown(_cardLockedGroup, !owned && PlayerLeague() < unlockLeague);
    _cardIsNewGroup->SetActive(item.IsNew());
    if (const Ref<LeagueData> league = GameCatalog::Get().FindLeague(unlockLeague))
        SetText(_cardUnlockAtLeague, Text::ToUpper(league->Title()));
    SetText(_name, Text::ToUpper(data.Title()));

    const CardLook look = LookOf(item);
    for (const Ref<Image> each : {_characterImage, _weaponImage, _consumableImage}) SetShown(each, false);
    const Ref<Image> image = Current() ? _characterImage : CurrentWeapon() ? _weaponImage : _consumableImage;
    SetShown(image, true);
    image->SetSprite(look.sprite);

    if (_cardAmount) _cardAmount->SetColor(affordable ? _cardAmountColorUpgradable : _cardAmountColorNormal);
    if (_sliderFillImage) {
        _sliderFillImage->SetColor(affordable ? _sliderFillColorUpgradable : _sliderFillColorNormal);
        // A price below 1 must not reach the division. Holding 30 of 40 cards fills 0.75 of the
        // bar; 50 of 40 is capped at 1.
        const bool bar = !look.maxed && next && price >= 1;
        _sliderFillImage->SetFillAmount(bar ? std::min(static_cast<float>(item.Amount()) / price, 1.0f) : 0);
    }
    // Except on weapons, the arrow gives way to the new mark until the item has been seen.
    _arrowUpgrade->SetActive(affordable && (look.arrowWhenNew || !item.IsNew()));
    SetShown(_highlightUpgrade, affordable);

    SetNumber(_level, item.GetCurrentLevel() + 1);
    // Reads "30/40" while there is a next level, and only the amount held once there is none.
    SetText(_cardAmount, next ? ToText(item.Amount()) + "/" + ToText(price) : ToText(item.Amount()));
    SetText(_upgradeSoftCost, next ? ToText(next->buyInfo.SoftCurrency().Value()) : "");
    // Only characters have a proficiency, so this must be left out at compile time: the other
    // kinds' data need not offer CharacterCategory.
    if constexpr (std::is_same_v<Item, CharacterDataItem>) {
        using Category = CharacterData::Category;
        const Category category = data.CharacterCategory();
        const Ref<LocalizationKey> key = category == Category::heavy   ? _proficiencyHeavyKey
                                         : category == Category::light ? _proficiencyLightKey
                                                                       : _proficiencyRegularKey;
        if (key) SetText(_heroType, Text::ToUpper(key->GetLocalized()));
    }
    SetSynergy(look.synergy, look.category);
    SetBw(!owned);
    // Passing false clears the frame without counting as seen, so a new item keeps its mark.
    Selected(false, true);
    ShowEquippedBadge(loadoutEditing);
}

void CharacterListItem::ShowEquippedBadge(int loadoutEditing) {
    if (!_equippedInLoadout || !_equippedInLoadoutBg) return;
    const auto user = App::PrivateUser();
    // -1 stands for an item that is in no loadout, or for no user; the badge is then hidden.
    const int index = user ? user->ItemEquippedInLoadout(_itemId) : -1;
    _equippedInLoadoutBg->SetActive(index != -1);
    if (index == -1) return;
    // An item in the loadout being edited is simply called equipped. In another one the text
    // carries its number from one, so index 1 is named as 2. Without the numbered text the plain
    // one is used for both.
    const std::string text = index == loadoutEditing || !_equippedInLoadoutKey
                                 ? (_equippedKey ? _equippedKey->GetLocalized() : "")
                                 : _equippedInLoadoutKey->GetLocalized(index + 1);
    _equippedInLoadout->SetText(Text::ToUpper(text));
}

void CharacterListItem::SetBw(bool bw) {
    // An owned item gets an empty material, which takes off the one an earlier item may have left.
    for (const Ref<Image> image : {_characterImage, _weaponImage, _consumableImage})
        if (image) image->SetMaterial(bw ? _bwMaterial : Ref<Material>());
}

// Counts from zero, unlike the number drawn on the card, and is 0 without an item. A character is
// measured by its hp part.
int CharacterListItem::Level() const {
    if (const auto character = Current()) return character->GetCurrentLevel(CharacterPartIdentifier::hp);
    if (const auto weapon = CurrentWeapon()) return weapon->GetCurrentLevel();
    if (const auto powerUp = CurrentConsumable()) return powerUp->GetCurrentLevel();
    return 0;
}

std::string CharacterListItem::ItemName() const {
    if (const auto character = Current()) return character->Data()->Info().name;
    if (const auto weapon = CurrentWeapon()) return weapon->Data()->Info().name;
    if (const auto powerUp = CurrentConsumable()) return powerUp->Data()->Info().name;
    return "Nothing";
}

std::string CharacterListItem::ItemTitle() const {
    if (const auto character = Current()) return character->Data()->Title();
    if (const auto weapon = CurrentWeapon()) return weapon->Data()->Title();
    if (const auto powerUp = CurrentConsumable()) return powerUp->Data()->Title();
    return {};
}

void CharacterListItem::Click() {
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonCharacter();
    EventSelected.Raise(Ref(this));
    // Raised for weapons and power-ups too, with a null character, so listeners must expect one.
    EventItemSelected.Raise(Current());
}

void CharacterListItem::BuyUpgrade() {
    // With nobody listening there is nothing to buy, and the press stays silent.
    if (EventBuyUpgrade.Count() == 0) return;
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonUpgrade();
    EventBuyUpgrade.Raise();
}

void CharacterListItem::FeedbackGlow() {
    if (_feedbackGlow) StartRoutine(FeedbackGlowRoutine());
    // The click goes through even on a card without a glow.
    Click();
}

Routine CharacterListItem::FeedbackGlowRoutine() {
    const Ref<Tweener> glow = _feedbackGlow;
    SetShown(glow, true);
    glow->Replay();
    // Waits out the whole animation and a little longer before hiding it.
    co_await Seconds{glow->Duration() + GlowLinger};
    SetShown(glow, false);
}

// Accepts null: the id is then a default one and no image is set up. The arrow and the selection
// frame are cleared in either case.
void CharacterListItem::SetupForBattle(const std::shared_ptr<BaseItem>& item) {
    _item = item;
    _itemId = item ? item->GetUniqueId() : UniqueId();
    if (const auto character = Current()) ShowItem(*character, _characterImage, character->Data()->BigIcon());
    if (const auto weapon = CurrentWeapon()) ShowItem(*weapon, _weaponImage, weapon->Icon());
    if (const auto powerUp = CurrentConsumable()) ShowItem(*powerUp, _consumableImage, powerUp->Data()->StoreIcon());
    _arrowUpgrade->SetActive(false);
    _selected->SetActive(false);
}

void CharacterListItem::SetupForLoadout(const std::shared_ptr<BaseItem>& item) {
    SetupForBattle(item);
    // Comes after SetupForBattle, which hides the arrow and refreshes _canUpgrade.
    _arrowUpgrade->SetActive(_canUpgrade);
    UpdateNewTag();
}

void CharacterListItem::UpdateNewTag() {
    // The order matters: the first test is false without a user, and HasNewAlternative uses the
    // user unchecked.
    _cardIsNewGroup->SetActive(LoadoutTutorialFinished() && HasNewAlternative());
}

// Looks at what else could take this card's place, not at the shown item alone. A new pistol marks
// a pistol's card but no other weapon's, because the two groups are kept apart.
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
    // With canNew false only the frame changes, and the new mark stays as it was.
    if (canNew) SetNewSeen(selected);
}

void CharacterListItem::SetNewSeen(bool selected) {
    if (!_item) return;
    // The mark is cleared on the item and the user is told as well, but only once, since the next
    // selection finds it already cleared.
    if (selected && _item->IsNew()) {
        _item->SetIsNew(false);
        App::PrivateUser()->VisualizeItem(_item->GetUniqueId());
    }
    // Read after the change above, so the tag disappears with the same click.
    _cardIsNewGroup->SetActive(_item->IsNew());
}

void CharacterListItem::SetSynergy(bool on, WeaponCategory category) {
    SetShown(_synergy, on);
    if (on) _synergy->SetSprite(App::GetGameData().GetCategorySprite(category));
}

// Both kinds of card pass through here, so a colour added for a rarity reaches the battle and the
// inventory look alike.
void CharacterListItem::SetupRarityColors(Rarity rarity) {
    const GameData::RarityInfo& look = Require(App::GetGameData().GetRarityInfo(rarity));
    _rarityBorder->SetColor(look.color);
    _glow->SetColor(look.colorGlow);
    _bgBig->SetColor(look.colorBg);
    _levelInside->SetColor(look.colorTagInside);
    _level->SetColor(look.colorText);
}
