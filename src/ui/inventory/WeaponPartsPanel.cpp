/*
 * Lists the parts of one weapon as rows, keeps one row picked and buys the next level of that
 * part. A weapon arrives through OnWeaponSelected, which rebuilds the rows; UpdateSelected then
 * brings the row marks, the glow on the model, the price labels and the buttons into line with
 * _currentIndex. A purchase runs as a routine guarded by _buying and ends by raising _buySuccess
 * and showing the level-up. It does not redraw the rows itself; that is the work of RefreshList.
 */
#include "ui/inventory/WeaponPartsPanel.h"

#include "app/App.h"
#include "base/ScopeExit.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/UiKit.h"
#include "services/analytics/Analytics.h"
#include "store/Store.h"
#include "store/ui/PartListItem.h"
#include "ui/inventory/CollectibleLevelUpScreen.h"
#include "ui/inventory/UpgradeFlow.h"

using namespace Engine;
using Purchasing::Currency;
namespace Tutorial = Constants::TutorialSteps;

DESCRIBE(WeaponPartsPanel,
         FIELDS(_listItem, _content, _onSelect, _buySuccess, _canUpgradeButton, _cantUpgradeButton, _tutorialHand,
                _canUpgradeCards, _canUpgradeCost, _canXpReward, _cantUpgradeCards, _cantUpgradeCost, _cantXpReward),
         OPTIONAL(_levelUpScreen), PROPERTIES(CurrentIndex, Buying),
         METHODS(OnWeaponSelected, RefreshList, BuyUpgrade, SetRenderers))

namespace {

// False while there is no app or no signed-in user, so callers need no check of their own.
bool TutorialAt(std::initializer_list<int> steps) {
    return App::IsValid() && App::PrivateUser() &&
           App::PrivateUser()->Tutorial().tutorialStepper.CheckCurrentStep(Tutorial::MenuUpgradeWeapon, steps);
}

} // namespace

// Index 2 gives 0.05; an index outside the table, such as 5 or -1, gives 1, the same value as
// NoGlow.
float WeaponPartsPanel::GlowOffset(int index) {
    constexpr float offsets[] = {0, 0.55f, 0.05f, 0.08f, 0.138f};
    return index >= 0 && index < std::ssize(offsets) ? offsets[index] : 1;
}

void WeaponPartsPanel::OnWeaponSelected(std::shared_ptr<WeaponDataItem> weapon) {
    _currentWeapon = std::move(weapon);
    if (!_currentWeapon) return;
    FillList();
    // The rows must be filled by now, because this searches them.
    _currentIndex = CheapestUpgradeIndex();
    UpdateSelected();
}

void WeaponPartsPanel::FillList() {
    _content->DestroyChildren();
    // The references go together with the destroyed rows. The new rows keep the order of
    // partUpgrades, and their position is the index that _currentIndex and GlowOffset use.
    _listItems.clear();
    for (const auto& [part, track] : _currentWeapon->CurrentTierInfo().partUpgrades) {
        const Ref<PartListItem> row = Instantiate(_listItem, _content);
        row->GetObject().SetActive(true);
        row->GetObject().SetLocalScale(Vector3::One);
        row->Setup(_currentWeapon, part);
        row->EventItemSelected.Add(this, &WeaponPartsPanel::OnRowSelected);
        _listItems.push_back(row);
    }
}

int WeaponPartsPanel::CheapestUpgradeIndex() const {
    for (size_t i = 0; i < _listItems.size(); ++i)
        if (_listItems[i]->Current() == WeaponPart::master) return static_cast<int>(i);
    return _currentIndex;
}

WeaponPartsPanel::WeaponPart WeaponPartsPanel::SelectedPart() const {
    return _currentIndex >= 0 && _currentIndex < std::ssize(_listItems)
               ? _listItems[static_cast<size_t>(_currentIndex)]->Current()
               : WeaponPart::unknown;
}

// A part at level 2 is asked for level 3. The result is null without a weapon or without a track
// for the part, so callers test it.
std::shared_ptr<WeaponUpgradeLevel> WeaponPartsPanel::NextLevel(WeaponPart part) const {
    const auto* track = _currentWeapon ? _currentWeapon->CurrentTierInfo().partUpgrades.Find(part) : nullptr;
    return track ? track->GetLevel(_currentWeapon->GetCurrentLevel(part) + 1) : nullptr;
}

void WeaponPartsPanel::ItemSelected(int index) {
    _currentIndex = index;
    UpdateSelected();
}

void WeaponPartsPanel::OnRowSelected(PartListItem& row) {
    // While the stepper reports this tutorial as started, taps on rows are ignored; ItemSelected
    // can still move the pick.
    if (App::IsValid() && App::PrivateUser()->Tutorial().tutorialStepper.Started(Tutorial::MenuUpgradeWeapon)) return;
    for (size_t i = 0; i < _listItems.size(); ++i)
        if (_listItems[i]->Current() == row.Current()) {
            _currentIndex = static_cast<int>(i);
            break;
        }
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonGeneral();
    UpdateSelected();
}

void WeaponPartsPanel::UpdateSelected() {
    for (size_t i = 0; i < _listItems.size(); ++i) _listItems[i]->Selected(static_cast<int>(i) == _currentIndex);
    const WeaponPart part = SelectedPart();
    _onSelect.Raise(_currentWeapon, part);
    if (TutorialAt({3, 4})) _tutorialHand->SetActive(false);
    GlowWeaponPart();

    const auto next = NextLevel(part);
    // Three cases: the cards and coins are there, so the buying button shows; the part has no
    // upgrade left, so neither button shows; or an upgrade exists but is not affordable, and the
    // other button shows what is held against the price, such as 12/20.
    if (_currentWeapon->CanUpgradeWithItems(part)) {
        if (next) {
            SetNumber(_canUpgradeCost, next->buyInfo.SoftCurrency().Value());
            SetNumber(_canUpgradeCards, next->buyInfo.ItemCurrency().Value());
            SetNumber(_canXpReward, next->reward.xp);
        }
        _canUpgradeButton->SetActive(true);
        _cantUpgradeButton->SetActive(false);
    } else if (!_currentWeapon->CanUpgrade(part)) {
        _canUpgradeButton->SetActive(false);
        _cantUpgradeButton->SetActive(false);
    } else {
        if (next) {
            SetNumber(_cantUpgradeCost, next->buyInfo.SoftCurrency().Value());
            SetText(_cantUpgradeCards,
                    ToText(_currentWeapon->Amount()) + "/" + ToText(next->buyInfo.ItemCurrency().Value()));
            SetNumber(_cantXpReward, next->reward.xp);
        }
        _canUpgradeButton->SetActive(false);
        _cantUpgradeButton->SetActive(true);
    }
}

void WeaponPartsPanel::RefreshList() {
    if (_listItems.empty()) return;
    for (const Ref<PartListItem>& row : _listItems)
        if (row->Current() != WeaponPart::unknown) row->Setup(_currentWeapon, row->Current());
    // The pick stays where it is as long as its part can still be bought; otherwise it is chosen
    // anew.
    if (!_currentWeapon->CanUpgradeWithItems(SelectedPart())) _currentIndex = CheapestUpgradeIndex();
    UpdateSelected();
}

void WeaponPartsPanel::GlowWeaponPart() {
    Glow(IsActiveAndEnabled() ? GlowOffset(_currentIndex) : NoGlow);
}

void WeaponPartsPanel::Glow(float offset) {
    for (const Ref<Renderer>& renderer : _renderers) {
        if (!renderer) continue;
        const std::vector<Ref<Material>> materials = renderer->OwnMaterials();
        // The highlight lives in the second material; a renderer with fewer than two is passed
        // over.
        if (materials.size() >= 2 && materials[1]) materials[1]->SetFloat("_Offset", offset);
    }
}

void WeaponPartsPanel::SetRenderers(std::vector<Ref<Renderer>> renderers) {
    _renderers = std::move(renderers);
    // A newly set model would otherwise show no picked part until the next selection.
    GlowWeaponPart();
}

void WeaponPartsPanel::BuyUpgrade() {
    if (TutorialAt({3, 4})) return;
    if (const auto next = NextLevel(SelectedPart())) BuyLevel(next);
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonUpgrade();
}

void WeaponPartsPanel::BuyLevel(std::shared_ptr<WeaponUpgradeLevel> level) {
    if (_buying || !level) return;
    StartRoutine(Purchase(std::move(level)));
}

Routine WeaponPartsPanel::Purchase(std::shared_ptr<WeaponUpgradeLevel> level) {
    _buying = true;
    // Clears the flag on each way out, the early returns included; otherwise one refused order
    // would block later ones.
    const ScopeExit done{[this] { _buying = false; }};
    if (!UpgradeFlow::CheckCanBuy(*level, Currency::SoftItem)) co_return;
    App::PrivateUser()->Tutorial().tutorialStepper.AdvanceCurrentStep(Tutorial::MenuUpgradeWeapon, 2);
    const auto weapon = App::PrivateUser()->Inventory().GetItem<WeaponDataItem>(level->itemId);
    // A copy taken before the order, since the level-up compares it with the attributes after it.
    const WeaponParams before = weapon->CurrentAttributes();
    if (!co_await UpgradeFlow::PlaceOrder(level, "WeaponUpgrade", weapon->Data()->Info().name, level->PartName()))
        co_return;
    UpgradeFlow::ReportUpgrade(*level, *weapon);
    _buySuccess.Raise();
    ShowLevelUp(weapon, before);
}

/// Over the armoury, as the weapon's own level is; a tap at its end comes back here.
void WeaponPartsPanel::ShowLevelUp(std::shared_ptr<WeaponDataItem> weapon, const WeaponParams& before) {
    if (!_levelUpScreen) return;
    // Read before the weapon is moved into Present below, which leaves this pointer empty.
    const WeaponParams after = weapon->CurrentAttributes();
    App::GetAppStateManager()->GoToState(Constants::AppState::WeaponUpgrades);
    _levelUpScreen->Present(std::move(weapon), before, after);
}
