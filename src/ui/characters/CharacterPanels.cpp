/*
 * Fills the panels that describe the selected hero and plays random gestures on a hero on show.
 * The three panels work independently: each gets the hero through its own setup call and reads
 * what it needs from the hero, the game data or the player's profile. Only the info panel keeps
 * the hero, since its equip button needs it later. The gesture controller is driven by frame time
 * instead and knows nothing of the selection.
 */
#include "ui/characters/CharacterPanels.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "data/GameData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/UltimateData.h"
#include "data/user/PrivateProfile.h"
#include "engine/animation/Animator.h"
#include "engine/math/Random.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/UiKit.h"
#include "ui/inventory/StatsPanel.h"
#include "ui/loadout/LoadoutInventory.h"

using namespace Engine;
using User::LoadoutSlots;

DESCRIBE(CharacterInfoPanel,
         FIELDS(_nameLabel, _level, _rarity, _rarityBg, _levelBg, _levelOutline, _equipButton, _equippedButton),
         OPTIONAL(_synergyIcon), METHODS(SetupCharacter, EquipOnClick))
DESCRIBE(CharacterStatsPanel, FIELDS(_hp, _ultimate, _speed), METHODS(SetupCharacter))
DESCRIBE(CharacterUltimatePanel, FIELDS(_ultimateTitle, _ultimateDescription), METHODS(SetupCharacter))
DESCRIBE(CharacterStoreController, FIELDS(_animator, _randomActionTimeRange, _nRandomAnimations))

namespace {

/// What a hero's run is shown as.
float ShownSpeed(float moveSpeed) {
    // A move speed of 5 is shown as 5 * 4 * 3.6 = 72. The bar's value and its maximum both pass
    // through here, so their ratio stays the same.
    return moveSpeed * 4 * 3.6f;
}

} // namespace

void CharacterInfoPanel::Setup(std::shared_ptr<CharacterDataItem> character) {
    _character = std::move(character);
    // A null hero is still stored, which turns EquipOnClick off, but the labels keep their
    // content.
    if (!_character) return;
    const CharacterDataItem& hero = *_character;
    _nameLabel->SetText(Text::ToUpper(hero.Data()->Title()));
    // Levels count from 0 in the data and from 1 on screen: level 0 reads as 1.
    SetNumber(_level, hero.GetCurrentLevel() + 1);
    const GameData::RarityInfo& look = Require(App::GetGameData().GetRarityInfo(hero.Data()->GetRarity()));
    if (look.localizationKey) _rarity->SetText(Text::ToUpper(look.localizationKey->GetLocalized()));
    _rarity->SetMaterial(look.material);
    _rarity->SetColor(look.colorTitle);
    _rarityBg->SetColor(look.colorTitleGlow);
    _level->SetColor(look.colorText);
    _levelBg->SetColor(look.colorTagInside);
    _levelOutline->SetColor(look.colorTagOutline);
    if (_synergyIcon)
        _synergyIcon->SetSprite(App::GetGameData().GetCategorySprite(hero.Data()->Info().synergyCategory));
    // A negative index means that no loadout holds the hero. A hero that is not owned shows
    // neither button.
    const int index = App::PrivateUser()->ItemEquippedInLoadout(hero.GetUniqueId());
    _equipButton->SetActive(index < 0 && hero.Owned());
    _equippedButton->SetActive(index >= 0 && hero.Owned());
}

int CharacterInfoPanel::GetFirstLoaodutForWeaponCategory(WeaponCategory category) {
    const User::Loadouts& loadouts = App::PrivateUser()->GetLoadouts();
    // An empty slot anywhere wins over a matching synergy. If loadout 0 has a hero of this
    // category and loadout 1 has none, the result is 1.
    for (size_t i = 0; i < loadouts.size(); ++i)
        if (!loadouts[i]->GetItemOnSlot(LoadoutSlots::Character)) return static_cast<int>(i);
    for (size_t i = 0; i < loadouts.size(); ++i) {
        const auto hero =
            std::dynamic_pointer_cast<CharacterDataItem>(loadouts[i]->GetItemOnSlot(LoadoutSlots::Character));
        if (hero && hero->Data()->Info().synergyCategory == category) return static_cast<int>(i);
    }
    // Also the answer when there are no loadouts at all.
    return 0;
}

void CharacterInfoPanel::EquipOnClick() {
    if (!_character) return;
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonEquipWeapon();
    const int loadout = GetFirstLoaodutForWeaponCategory(_character->Data()->Info().synergyCategory);
    App::GetAppStateManager()->GoToState(
        Constants::AppState::LoadoutInventory,
        std::make_shared<LoadoutSelectedParam>(_character, loadout, LoadoutSlots::Character, true));
}

void CharacterStatsPanel::Setup(const std::shared_ptr<CharacterDataItem>& character) {
    if (!character) return;
    // The bars end at the best maxed value among all heroes, not at this hero's own limit, so bars
    // can be compared between heroes. With maxed health of 900 and 1200, every health bar ends at
    // 1200.
    float maxHp = 0, maxSkill = 0, maxSpeed = 0;
    for (const auto& hero : App::PrivateUser()->Inventory().GetAllCharacters()) {
        const CharacterParams best = hero->MaxedAttributes();
        maxHp = std::max(maxHp, static_cast<float>(best.hp));
        maxSkill = std::max(maxSkill, best.skillDamage);
        maxSpeed = std::max(maxSpeed, best.moveSpeed);
    }
    const CharacterParams& current = character->CurrentAttributes();
    // A hero that is not owned gets its current values twice and so shows no gain.
    const CharacterParams next = character->Owned() ? character->SimulateAttributesAfterNextUpgrade() : current;
    _hp->UpdateSliders(0, maxHp, static_cast<float>(current.hp), static_cast<float>(next.hp), 0, false);
    _ultimate->UpdateSliders(0, maxSkill, current.skillDamage, next.skillDamage, 0, false);
    // Speed is passed as both the current and the next value, so its bar shows no gain either.
    const float speed = ShownSpeed(current.moveSpeed);
    _speed->UpdateSliders(0, ShownSpeed(maxSpeed), speed, speed, 0, false);
}

void CharacterUltimatePanel::Setup(const std::shared_ptr<CharacterDataItem>& character) {
    // A hero without an ultimate leaves both texts untouched.
    if (!character || !character->Data()->Ultimate()) return;
    _ultimateTitle->SetText(character->Data()->Ultimate()->UltimateTitle());
    _ultimateDescription->SetText(character->Data()->Ultimate()->UltimateDescription());
}

void CharacterStoreController::OnEnabled() {
    // Each time the object is enabled the wait starts over, so no gesture is due from time counted
    // earlier.
    _timer = 0;
    _triggerTime = _randomActionTimeRange.RandomValue();
}

void CharacterStoreController::OnFrame() {
    // Without gestures the timer does not run and the animator is not touched.
    if (_nRandomAnimations < 1) return;
    _timer += Time::Delta();
    if (_timer < _triggerTime) return;
    _animator->SetTrigger(AnimatorKey("random" + ToText(Random::Range(0, _nRandomAnimations))));
    _timer = 0;
    // A new wait is drawn after each gesture, so they do not fall into a fixed rhythm.
    _triggerTime = _randomActionTimeRange.RandomValue();
}
