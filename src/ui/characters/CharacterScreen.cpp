/*
 * Lists the player's heroes in two grids, owned and not yet found, shows the selected one in
 * detail and sells its next upgrade. The cards are built on the first entry and only refreshed
 * later, so an index into _listItems stays valid as the selection. Taps, entry parameters and the
 * tutorial all select through ItemSelected, which leads to UpdateSelected; that redraws the
 * details and tells the listening panels. Profile events only set a flag that OnFrame turns into a
 * refresh. An upgrade waits for its order, then goes to the upgrade presentation, and the return
 * from there refreshes the cards.
 */
#include "ui/characters/CharacterScreen.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/LeagueData.h"
#include "data/items/CharacterDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/NotificationManager.h"
#include "presentation/shell/UiKit.h"
#include "services/analytics/Analytics.h"
#include "store/Store.h"
#include "ui/characters/CharacterUpgradeScreen.h"
#include "ui/inventory/ModelPreview.h"
#include "ui/inventory/UpgradeFlow.h"
#include "ui/loadout/CharacterListItem.h"

using namespace Engine;
using Purchasing::Currency;
namespace Tutorial = Constants::TutorialSteps;

DESCRIBE(CharacterScreen,
         FIELDS(_listItem, _charactersScrollRect, _ownedCharactersGrid, _notFoundCharactersGrid, _collectionStatusLabel,
                _collectionFoundKey, _characterPivot, _vfxLevelUp, _gif, _gifInterval, _upgradeGroup,
                _disabledUpgradeGroup, _upgradeButton, _disabledUpgradeButton, _cardAmount, _upgradeSoftCost,
                _cardAmountDisabled, _upgradeSoftCostDisabled, _needMoreXCardsKey, _need1MoreCardKey,
                _maxLevelLocalizationKey, _lockedGroup, _unlockedLeague, _tutorialBlocker, _tutorialBlockerBack,
                _tutorialHand, _onSelect),
         PROPERTIES(CurrentIndex), METHODS(ItemBuyOnClick))

namespace {

// Returns a reference, so advancing a step changes the player's own tutorial progress. The profile
// must be loaded.
User::TutorialStepper& Stepper() {
    return App::PrivateUser()->Tutorial().tutorialStepper;
}

std::vector<std::shared_ptr<CharacterDataItem>> Ordered(bool owned) {
    // This is a copy, so filtering and sorting it leaves the inventory alone.
    auto characters = App::PrivateUser()->Inventory().GetAllCharacters();
    std::erase_if(characters, [&](const auto& item) { return item->Owned() != owned; });
    // Owned heroes come with the highest health level first, the others with the earliest
    // unlocking league first. The sort is stable, so ties keep the inventory's order: health
    // levels 2, 5, 2 become 5, then the two 2s as they stood.
    if (owned)
        std::ranges::stable_sort(characters, std::greater{},
                                 [](const auto& item) { return item->GetCurrentLevel(CharacterPartIdentifier::hp); });
    else
        std::ranges::stable_sort(characters, std::less{},
                                 [](const auto& item) { return item->Data()->UnlockedLeague(); });
    return characters;
}

} // namespace

void CharacterScreen::Init() {
    WindowBase::Init();
    const Ref<EventHub> hub = App::GetEventHub();
    // The screen listens from here until Finish, also while it is hidden, so the handlers check
    // whether it is active.
    hub->LevelChanged.Add(this, &CharacterScreen::OnLevelChanged);
    hub->ItemIsNewChanged.Add(this, &CharacterScreen::OnItemIsNewChanged);
}

void CharacterScreen::Finish() {
    // At shutdown the app may already be gone, and its event hub with it.
    if (App::IsValid()) {
        const Ref<EventHub> hub = App::GetEventHub();
        hub->LevelChanged.Remove(this, &CharacterScreen::OnLevelChanged);
        hub->ItemIsNewChanged.Remove(this, &CharacterScreen::OnItemIsNewChanged);
    }
    WindowBase::Finish();
}

void CharacterScreen::OnLevelChanged(int, Ref<GameRewardData>) {
    // Only a flag is set, so several events within one frame cost a single refresh. A hidden
    // screen can ignore them, because entering it refreshes the list anyway.
    if (IsActiveAndEnabled()) _pendingRefresh = true;
}

void CharacterScreen::OnItemIsNewChanged(BaseItem&) {
    if (IsActiveAndEnabled()) _pendingRefresh = true;
}

// There are three ways in: back from an upgrade, a first visit that builds the cards, and a later
// visit that refreshes them. The first of these returns early and so keeps the scroll position.
void CharacterScreen::ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) {
    if (previousState == AppState::CharacterUpgrades && currentState == AppState::Characters) {
        // Back from an upgrade's presentation: the hero shows its new level, and its button works again.
        RefreshList();
        EnableUpgradeButton(true);
        return;
    }
    if (ShowsOn(previousState) || !ShowsOn(currentState)) return;
    if (_initialized) {
        RefreshList();
        SetShown(_vfxLevelUp, false);
    } else {
        FillList();
        _initialized = true;
        // An index that is already set wins over the first owned hero.
        ItemSelected(_currentIndex >= 0 ? _currentIndex : FirstOwnedindex());
    }
    // This comes after the default selection, so a hero asked for by the caller replaces it.
    if (const auto wanted = std::dynamic_pointer_cast<CharacterStateParameter>(parameter)) {
        // A character that is not listed leaves the selection as it was.
        if (const int index = IndexOf(wanted->Character); index >= 0) ItemSelected(index);
    }
    CheckTutorialIndicator();
    ResetScroll();
    Show();
    EnableUpgradeButton(true);
}

void CharacterScreen::RefreshState() {
    EnableUpgradeButton(true);
    RefreshList();
}

void CharacterScreen::OnFrame() {
    if (!_gifSprites.empty()) {
        // With three frames the index runs 0, 1, 2, 0. At most one frame is advanced per call,
        // however long the last frame took.
        _gifTimer += Time::Delta();
        if (_gifTimer >= _gifInterval) {
            _gifIndex = (_gifIndex + 1) % static_cast<int>(_gifSprites.size());
            _gif->SetSprite(_gifSprites[static_cast<size_t>(_gifIndex)]);
            _gifTimer = 0;
        }
    }
    // Heroes without frames for their ultimate are kept up to date as well.
    if (std::exchange(_pendingRefresh, false)) RefreshList();
}

// Compares the objects themselves, not their ids. Null and unlisted heroes give -1, which
// ItemSelected ignores.
int CharacterScreen::IndexOf(const std::shared_ptr<CharacterDataItem>& character) const {
    for (size_t i = 0; i < _listItems.size(); ++i)
        if (character && _listItems[i]->Current() == character) return static_cast<int>(i);
    return -1;
}

int CharacterScreen::FirstOwnedindex() const {
    for (size_t i = 0; i < _listItems.size(); ++i)
        if (_listItems[i]->Current() && _listItems[i]->Current()->Owned()) return static_cast<int>(i);
    // Index 0 is also returned for an empty list; ItemSelected then rejects it.
    return 0;
}

void CharacterScreen::ShowCollectionStatus() {
    const auto all = App::PrivateUser()->Inventory().GetAllCharacters();
    const auto owned = std::ranges::count_if(all, [](const auto& item) { return item->Owned(); });
    // With 3 heroes owned out of 12, the text receives "3" and "12".
    _collectionStatusLabel->SetText(_collectionFoundKey->GetLocalized(ToText(owned), ToText(all.size())));
}

Ref<CharacterListItem> CharacterScreen::InstantiateListItem(Ref<SceneObject> parent) {
    const Ref<SceneObject> card = Instantiate(_listItem);
    card->SetActive(true);
    SetParent(*card, parent);
    return card->GetComponent<CharacterListItem>();
}

void CharacterScreen::SetParent(SceneObject& object, Ref<SceneObject> parent) {
    // A card already in the right grid is left alone, so a refresh does not disturb its place
    // there.
    if (object.Parent() == parent) return;
    object.SetParent(parent);
    // After a move the card must not keep an offset or scale from its old parent.
    object.SetLocalPose(Vector3::Zero, Quaternion::Identity);
    object.SetLocalScale(Vector3::One);
}

void CharacterScreen::FillList() {
    _listItems.clear();
    ShowCollectionStatus();
    // Owned heroes take the first indices. With 2 owned and 5 not, the cards are 0 to 1 and 2 to
    // 6.
    for (const bool owned : {true, false})
        for (const auto& character : Ordered(owned)) {
            const Ref<CharacterListItem> card =
                InstantiateListItem(owned ? _ownedCharactersGrid : _notFoundCharactersGrid);
            card->Setup(character, -1);
            card->EventItemSelected.Add(this, &CharacterScreen::ItemSelectedOnClick);
            card->EventBuyUpgrade.Add(this, &CharacterScreen::ItemBuyOnClick);
            _listItems.push_back(card);
        }
}

// Updates the cards in place. A hero that has just become owned moves to the other grid but keeps
// its index, so _currentIndex still points to the same card.
void CharacterScreen::RefreshList() {
    if (!_initialized) return;
    ShowCollectionStatus();
    const User::PlayerInventory& inventory = App::PrivateUser()->Inventory();
    for (const Ref<CharacterListItem>& card : _listItems) {
        if (!card->Current()) continue;
        // The hero is looked up again by id, so that the card shows what the inventory holds now.
        const auto character = inventory.GetItem<CharacterDataItem>(card->ItemId());
        if (!character) continue;
        SetParent(card->GetObject(), character->Owned() ? _ownedCharactersGrid : _notFoundCharactersGrid);
        card->Setup(character, -1);
    }
    // The details depend on level, cards and ownership too, so they are redrawn even though the
    // selection is the same.
    if (_currentIndex >= 0) UpdateSelected();
    // This may select another hero, but ItemSelected does not call RefreshList, so the two cannot
    // loop.
    CheckTutorialIndicator();
}

void CharacterScreen::ItemSelected(int index) {
    // An index that no card has keeps the selection as it was.
    if (index < 0 || index >= std::ssize(_listItems)) return;
    _currentIndex = index;
    UpdateSelected();
    // The level-up effect belongs to the hero selected before.
    SetShown(_vfxLevelUp, false);
}

void CharacterScreen::ItemSelectedOnClick(const std::shared_ptr<CharacterDataItem>& character) {
    // While this tutorial is running, taps on cards are ignored, so the hero it has chosen stays
    // selected.
    if (App::IsValid() && Stepper().Started(Tutorial::MenuUpgradeCharacter)) return;
    ItemSelected(IndexOf(character));
    EnableUpgradeButton(true);
}

// Needs _currentIndex to be a valid index; callers check this first. It runs on refreshes as well
// as on new selections, so each step must bear being repeated for the same hero.
void CharacterScreen::UpdateSelected() {
    for (size_t i = 0; i < _listItems.size(); ++i) _listItems[i]->Selected(static_cast<int>(i) == _currentIndex, true);
    const auto character = _listItems.at(static_cast<size_t>(_currentIndex))->Current();
    if (!character) return;
    // Raised on refreshes too, so that listeners see a new level of the same hero.
    _onSelect.Raise(character);

    const Ref<CharacterData> data = character->Data();
    // The model is replaced only when the hero changes. A hero without a preview leaves the pivot
    // empty.
    if (data != _instantiatedItemData) {
        ClearCharacterPreview();
        if (const Ref<SceneObject> preview = data->StorePreviewTemplate()) {
            const Ref<SceneObject> model = Instantiate(preview, _characterPivot);
            model->SetLocalPosition(Vector3::Zero);
            model->SetLocalScale(Vector3::One);
            model->SetLayerRecursively(ModelPreview::Layer);
        }
    }
    _instantiatedItemData = data;
    App::LastViewedCharacter = data;
    _gifSprites = data->UltimateGif();
    // The frames start over, since the old index could lie beyond the end of a shorter set.
    _gifTimer = 0;
    _gifIndex = 0;
    if (!_gifSprites.empty()) _gif->SetSprite(_gifSprites.front());
    SetShown(_gif, !_gifSprites.empty());

    const auto next = character->GetNextPartUpgrade();
    const bool owned = character->Owned();
    // At the highest level there is no next upgrade: the price is 0 and cardsOk is false.
    const int price = next ? next->buyInfo.ItemCurrency().Value() : 0;
    const bool cardsOk = next && character->Amount() >= price;
    // A hero that is not owned gets neither group. Only cards are compared here; a lack of coins
    // is left to the purchase check.
    _upgradeGroup->SetActive(cardsOk && owned);
    _disabledUpgradeGroup->SetActive(!cardsOk && owned);
    if (!cardsOk && owned) {
        // Without this, each refresh would add another handler, and one tap would show several
        // messages.
        _disabledUpgradeButton->onClick.Clear();
        if (next) {
            // With 7 cards of 10 the message names 3 missing; with 9 of 10 it is the singular
            // text.
            const int missing = price - character->Amount();
            const std::string message =
                missing == 1 ? _need1MoreCardKey->GetLocalized() : _needMoreXCardsKey->GetLocalized(ToText(missing));
            _disabledUpgradeButton->onClick.Add([text = Text::ToUpper(message)] { NotificationManager::Toast(text); });
        }
    }
    const int unlock = data->UnlockedLeague();
    // The lock needs both a league too low and a hero not owned. An owned hero is never shown as
    // locked, whatever its league.
    _lockedGroup->SetActive(App::PrivateUser()->League() < unlock && !owned);
    if (const Ref<LeagueData> league = GameCatalog::Get().FindLeague(unlock))
        _unlockedLeague->SetText(Text::ToUpper(league->Title()));

    if (!next) {
        _cardAmountDisabled->SetText(_maxLevelLocalizationKey->GetLocalized());
        // The code above has turned this group on for an owned hero at the highest level, as
        // cardsOk is false; here it is hidden again.
        _disabledUpgradeGroup->SetActive(false);
        return;
    }
    // Cards held against cards needed, such as "7/10".
    _cardAmountDisabled->SetText(ToText(character->Amount()) + "/" + ToText(price));
    SetNumber(_cardAmount, price);
    SetNumber(_upgradeSoftCost, next->buyInfo.SoftCurrency().Value());
    SetNumber(_upgradeSoftCostDisabled, next->buyInfo.SoftCurrency().Value());
}

void CharacterScreen::ClearCharacterPreview() {
    // Removes everything under the pivot, so nothing that must last may be placed there.
    _characterPivot->DestroyChildren();
}

void CharacterScreen::ResetScroll() {
    // Called only on a normal entry; refreshes leave the player's scroll position alone.
    _charactersScrollRect->SetNormalizedPosition(1);
}

void CharacterScreen::CheckTutorialIndicator() {
    if (!App::IsValid() || !App::PrivateUser()) return;
    User::TutorialStepper& stepper = Stepper();
    // Comes before the two checks, so that they see the step as it is after this call.
    stepper.AdvanceCurrentStep(Tutorial::MenuUpgradeCharacter, 0);
    const bool atFirst = stepper.CheckCurrentStep(Tutorial::MenuUpgradeCharacter, {1});
    const bool atSecond = stepper.CheckCurrentStep(Tutorial::MenuUpgradeCharacter, {2});
    if (atFirst) {
        // Selects the first owned hero whose upgrade can be paid for, and stops there. As this
        // also runs on refreshes, the selection returns to such a hero while the first step lasts.
        for (const auto& character : App::PrivateUser()->Inventory().OwnedCharacters())
            if (character->CanUpgradeWithItemsAndSoft()) {
                ItemSelected(IndexOf(character));
                break;
            }
    }
    _tutorialBlocker->SetActive(atFirst);
    _tutorialHand->SetActive(atFirst);
    _tutorialBlockerBack->SetActive(atSecond);
}

void CharacterScreen::EnableUpgradeButton(bool enable) {
    _upgradeButton->SetInteractable(enable);
}

void CharacterScreen::ItemBuyOnClick() {
    StartRoutine(BuyUpgrade());
    // The sound answers the tap, whether or not the purchase goes through.
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonUpgrade();
}

// Checks the selection and the price, places the order and waits for it, then reports the upgrade
// and opens its presentation. Each early exit leaves out all later steps.
Routine CharacterScreen::BuyUpgrade() {
    if (_currentIndex < 0 || _currentIndex >= std::ssize(_listItems)) co_return;
    const auto selected = _listItems[static_cast<size_t>(_currentIndex)]->Current();
    const auto level = selected ? selected->GetNextPartUpgrade() : nullptr;
    // No next level means that the hero is at its highest, or that the card is empty.
    if (!level) co_return;
    // Lives until the routine ends, across the wait for the order, so each exit below releases it.
    UpgradeFlow::ButtonHold hold(_upgradeButton);
    if (!UpgradeFlow::CheckCanBuy(*level, Currency::Soft)) co_return;
    const auto character = App::PrivateUser()->Inventory().GetItem<CharacterDataItem>(level->itemId);
    Stepper().AdvanceCurrentStep(Tutorial::MenuUpgradeCharacter, 1);
    // A copy taken before the order, because the presentation needs the old values next to the new
    // ones.
    const CharacterParams before = character->CurrentAttributes();
    if (!co_await UpgradeFlow::PlaceOrder(level, "CharacterUpgrade", character->Data()->Info().name, {})) co_return;
    // Reached only after a successful order. On the way back from the presentation,
    // ProcessEnterState enables the button.
    hold.Succeeded();
    UpgradeFlow::ReportUpgrade(*level, *character);
    // The app may have shut down while the order was pending.
    if (App::IsValid())
        App::GetAppStateManager()->GoToState(AppState::CharacterUpgrades,
                                             std::make_shared<UpgradeScreenCharacterStateParameter>(character, before));
}
