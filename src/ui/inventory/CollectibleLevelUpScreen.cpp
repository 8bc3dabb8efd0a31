/*
 * Shows what a level-up changed, as a timed sequence the player can hurry along. OnEnabled takes
 * the upgraded item and its parameter records from before and after, so these must be set before
 * the screen is switched on. Changes compares the records field by field, and each difference
 * becomes a hidden row. LevelUpProcess then drains the amount bar, shows the level and counts the
 * rows up in turn. OnFrame turns a touch into a skip while this runs, and into leaving once it is
 * finished.
 */
#include "ui/inventory/CollectibleLevelUpScreen.h"

#include "app/App.h"
#include "base/Log.h"
#include "core/AppStateManager.h"
#include "core/utils/TextFormats.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "presentation/shell/UiKit.h"
#include "ui/inventory/ModelPreview.h"

#include <cmath>

using namespace Engine;

DESCRIBE(CollectibleStatsElement, FIELDS(_title, _value, _incrementColor), OPTIONAL(_increment),
         PROPERTIES(Value, IncrementValue))
DESCRIBE(CollectibleLevelUpScreen,
         FIELDS(_title, _levelGroup, _amountGroup, _valuesGroup, _tapToContinue, _levelUpScene, _modelPivot, _amountBar,
                _statsElementTemplate, _slotAnimator, _skillScaleSize, _parameterNames),
         METHODS(SkipAnimation))

namespace {

// A full bar empties in about 1.7 seconds, as 1 / 0.6 is 1.67.
constexpr float DrainPerSecond = 0.6f;
constexpr float Pause = 0.5f;

// Brings integers and both widths of real number to float, so that one comparison and one row type
// serve them all.
float Read(const TypeInfo& type, const void* value) {
    if (type.kind == TypeInfo::Kind::Integer) return static_cast<float>(type.ReadInteger(value));
    if (type.kind == TypeInfo::Kind::Real)
        return type.size == sizeof(double) ? static_cast<float>(*static_cast<const double*>(value))
                                           : *static_cast<const float*>(value);
    // Fields of other kinds read as 0 on both sides, so they never count as changed.
    return 0;
}

/// As many decimals as the gain needs to be seen.
std::string Decimals(float increment) {
    // The size decides, not the sign: 0.25 gets two decimals, -5 gets one and 12 gets none.
    const float size = std::abs(increment);
    return size < 1 ? "F2" : size < 10 ? "F1" : "F0";
}

template <class Item> const CollectibleItemData* DefinitionOf(const BaseItem& item) {
    const auto* typed = dynamic_cast<const Item*>(&item);
    return typed ? typed->Data().Get() : nullptr;
}

// Tries the item kinds in turn, as each holds its definition under its own type. The result is
// null when none fits, which callers must check.
const CollectibleItemData* DefinitionOf(const BaseItem& item) {
    if (const auto* weapon = DefinitionOf<WeaponDataItem>(item)) return weapon;
    if (const auto* character = DefinitionOf<CharacterDataItem>(item)) return character;
    return DefinitionOf<ConsumableDataItem>(item);
}

} // namespace

float CollectibleStatsElement::RoundedIncrement(float increment) {
    return static_cast<float>(std::nearbyint(static_cast<double>(increment) * 100) / 100);
}

void CollectibleStatsElement::Set(const std::string& title, float value, float upgradeIncrement) {
    SetTitle(title);
    _currentValue = value;
    _currentIncrement = upgradeIncrement;
    const float gain = RoundedIncrement(upgradeIncrement);
    std::string text = FormatNumber(value);
    // The gain is tested after rounding, so 0.004 adds no text instead of a "+0". Here it is
    // written into the value's own label, not into the optional increment label.
    if (gain > 0) text += " <color=" + Utils::ToHex(_incrementColor) + ">+" + FormatNumber(gain) + "</color>";
    _value->SetText(text);
}

void CollectibleStatsElement::SetTitle(const std::string& title) {
    _title->SetText(title);
}

void CollectibleStatsElement::SetValue(float value) {
    _currentValue = value;
    _value->SetText(FormatNumber(value));
}

// The increment is kept even without a label, because the count-up and the choice of decimals both
// read it. A loss gets no added sign, as the number brings its own minus.
void CollectibleStatsElement::SetIncrementValue(float increment) {
    _currentIncrement = increment;
    if (!_increment) return;
    _increment->SetText((increment > 0 ? "+" : "") + FormatNumber(increment, "F1"));
    _increment->GetObject().SetActive(true);
}

// Changes only the text and leaves the stored value alone, so the frames of a count-up do not
// alter the row's figures.
void CollectibleStatsElement::SetFormatedValue(float value) {
    _value->SetText(FormatNumber(value, Decimals(_currentIncrement)));
}

void CollectibleStatsElement::OnStarted() {
    if (!_increment) return;
    _increment->SetColor(_incrementColor);
    _increment->GetObject().SetActive(false);
}

// Both pointers must be to records of the given type, since the fields are read at that type's
// positions. The result keeps the order of the fields, which becomes the order of the rows.
std::vector<CollectibleLevelUpScreen::ChangedField>
CollectibleLevelUpScreen::Changes(const TypeInfo& record, const void* before, const void* after) {
    std::vector<ChangedField> changed;
    for (const FieldInfo& field : record.fields) {
        Log::Info("parameter {}", field.name);
        const TypeInfo& type = field.type();
        const float old = Read(type, field.In(before)), now = Read(type, field.In(after));
        if (old != now) changed.push_back({std::string(field.name), old, now});
    }
    return changed;
}

void CollectibleLevelUpScreen::OnEnabled() {
    // Remembered so that OnFrame can tell when the app has moved on to another state.
    _shownState = App::GetAppStateManager()->CurrentState();
    _skipped = false;
    _collectible = UpgradedCollectible;
    _levelUpScene->SetActive(true);
    _finished = _canSkip = false;
    for (const Ref<SceneObject>& group : {_valuesGroup, _tapToContinue, _levelGroup, _amountGroup})
        group->SetActive(false);
    // The screen is reused, so rows from an earlier level-up are removed before new ones are made.
    for (const Ref<CollectibleStatsElement>& row : _statsElementList)
        if (row) Destroy(row->GetObject());
    _statsElementList.clear();
    _changedFields.clear();
    // Without an item or a parameter type the sequence does not start, and _canSkip stays false,
    // so touches are ignored.
    if (!_collectible || !_paramsType) return;

    _changedFields = Changes(*_paramsType, _collectibleParams.get(), _collectibleNextLevelParams.get());
    for (const ChangedField& field : _changedFields) {
        const Ref<CollectibleStatsElement> row = Instantiate(_statsElementTemplate, _valuesGroup);
        row->GetObject().SetLocalPose(Vector3::Zero, Quaternion::Identity);
        row->GetObject().SetLocalScale(Vector3::One);
        row->SetTitle(_parameterNames.Get(field.name));
        row->SetValue(field.before);
        // The row holds the old value and the difference; LevelUpProcess adds them to get its
        // target, so 100 and 10 count up to 110.
        row->SetIncrementValue(field.after - field.before);
        row->GetObject().SetActive(false);
        _statsElementList.push_back(row);
    }
    UpdateModel();
    StartRoutine(LevelUpProcess());
}

// The model is tied to one showing. Clearing the reference keeps UpdateModel from destroying it
// again next time.
void CollectibleLevelUpScreen::OnDisabled() {
    if (_modelInstance) Destroy(*_modelInstance);
    _modelInstance = nullptr;
    _levelUpScene->SetActive(false);
}

void CollectibleLevelUpScreen::UpdateModel() {
    if (_modelInstance) Destroy(*_modelInstance);
    const CollectibleItemData* definition = DefinitionOf(*_collectible);
    if (!definition) return;
    // The title is set before the preview is looked up, so an item without a model still gets its
    // name.
    _title->SetText(definition->Title());
    const Ref<SceneObject> preview = definition->StorePreviewTemplate();
    if (!preview) return;
    _modelInstance = Instantiate(preview, _modelPivot);
    _modelInstance->SetLocalPose(Vector3::Zero, Quaternion::Identity);
    _modelInstance->SetLayerRecursively(ModelPreview::Layer);
    Log::Info("Create model");
}

Routine CollectibleLevelUpScreen::LevelUpProcess() {
    _canSkip = true;
    _amountGroup->SetActive(true);
    for (float fill = 1; !_skipped && fill > 0; fill -= Time::Delta() * DrainPerSecond) {
        _amountBar->SetFillAmount(fill);
        co_await NextFrame{};
    }
    _amountGroup->SetActive(false);
    _levelGroup->SetActive(true);
    // A tap that cut the drain short is used up here. A later one, even during the pauses below,
    // holds for all the rows.
    _skipped = false;
    co_await Seconds{Pause};
    _valuesGroup->SetActive(true);
    co_await Seconds{Pause};
    for (const Ref<CollectibleStatsElement>& row : _statsElementList) {
        row->GetObject().SetActive(true);
        const float old = row->Value(), now = old + row->IncrementValue();
        for (float t = 0; !_skipped && t <= 1; t += Time::Delta()) {
            row->SetFormatedValue(Math::Lerp(old, now, t));
            co_await NextFrame{};
        }
        // The loop stops near the target, or at once when skipped, so the exact final value is
        // written here.
        row->SetValue(now);
        // The increment is unchanged, but setting it also switches on its label, which OnStarted
        // hides.
        row->SetIncrementValue(now - old);
        // After a skip nothing waits any more, so the remaining rows all appear with their final
        // values in the same frame.
        if (!_skipped) co_await Seconds{Pause};
    }
    _tapToContinue->SetActive(true);
    // From here on a touch leaves the screen instead of skipping.
    _finished = true;
}

// Only touches that begin in this frame count, so a finger held down does not skip and then leave.
bool CollectibleLevelUpScreen::AnyTouchDown() const {
    if (Input::WasAnyPressed()) return true;
    for (const Touch& touch : Input::Touches())
        if (touch.phase == TouchPhase::Began) return true;
    return false;
}

void CollectibleLevelUpScreen::OnFrame() {
    // The top bar's back button or the back key can leave the state first; the screen goes with it.
    if (App::GetAppStateManager()->CurrentState() != _shownState) return GetObject().SetActive(false);
    if (!_canSkip || !AnyTouchDown()) return;
    if (_finished) {
        App::GetAppStateManager()->GoToPreviousState();
        GetObject().SetActive(false);
    } else
        SkipAnimation();
}

// Only raises a flag; LevelUpProcess reads it and runs on to its end, so the final values are
// still set.
void CollectibleLevelUpScreen::SkipAnimation() {
    _skipped = true;
}
