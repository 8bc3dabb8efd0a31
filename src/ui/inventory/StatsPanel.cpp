/*
 * Turns the attributes of a weapon or power-up into rows of bars, labels and arrows. Setup and
 * SetupPart keep the item, end any comparison and call UpdatePanel, which picks the visible rows
 * and hands each its range and values through UpdateSliders. A row then shows either the change
 * from the next upgrade or the difference from the equipped weapon, never both. OnFrame runs
 * separately and fits the glow to the widths the bars have by then.
 */
#include "ui/inventory/StatsPanel.h"

#include "app/App.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/math/Math.h"
#include "engine/ui/Slider.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(WeaponStat,
         FIELDS(_glowMarginX, _glowMarginY, _content, _upArrow, _downArrow, _downCompareArrow, _currentLabel,
                _deltaLabel, _attributeSlider, _attributeDeltaSlider, _deltaGlow, _format),
         PROPERTIES(Attribute, AttributeDelta))
DESCRIBE(StatsPanel, FIELDS(_damage, _range, _scope, _reload, _firerate, _magazine, _hp, _duration, _damageReduction,
                            _compareWithLabel, _compareWithKey))

namespace {

const Color Better{0.7215686f, 0.9137255f, 0.5254902f, 1};
const Color Worse{0.9137255f, 0.5490196f, 0.5254902f, 1};
/// The delta bar reaches a little past its value, so that a small gain can be seen.
constexpr float DeltaBarStretch = 1.01f;

} // namespace

void WeaponStat::OnMade() {
    _deltaColor = _deltaLabel->GetColor();
}

void WeaponStat::ActivateArrowUp() {
    _upArrow->SetActive(true);
    _downArrow->SetActive(false);
}

void WeaponStat::ActivateArrowDown() {
    _upArrow->SetActive(false);
    _downArrow->SetActive(true);
}

// Both modes share the up arrow but have a down arrow each. This pair leaves the upgrade's down
// arrow alone, so ShowDelta(false) must have hidden it before.
void WeaponStat::ActivateCompareArrowUp() {
    _upArrow->SetActive(true);
    _downCompareArrow->SetActive(false);
}

void WeaponStat::ActivateCompareArrowDown() {
    _upArrow->SetActive(false);
    _downCompareArrow->SetActive(true);
}

// Showing turns on both arrows at once, so a caller follows it with one of the Activate methods to
// leave a single direction.
void WeaponStat::ShowDelta(bool show) {
    _upArrow->SetActive(show);
    _downArrow->SetActive(show);
    _deltaLabel->GetObject().SetActive(show);
    _deltaGlow->GetObject().SetActive(show);
}

void WeaponStat::ShowCompareDelta(bool show) {
    _upArrow->SetActive(show);
    _downCompareArrow->SetActive(show);
    _deltaLabel->GetObject().SetActive(show);
}

float WeaponStat::Attribute() const {
    return _attributeSlider->Fraction();
}

float WeaponStat::AttributeDelta() const {
    return _attributeDeltaSlider->Fraction();
}

std::string WeaponStat::Formatted(float value) const {
    return Format(_format, value);
}

// Values map linearly onto the bar, and maximum may lie below minimum for a statistic where less
// is better: from 3.1 down to 2.0, a value of 2.5 fills -0.6 / -1.1, about 0.55.
void WeaponStat::UpdateSliders(float minimum, float maximum, float current, float next, float equipped,
                               bool comparing) {
    // A lower-is-better value arrives negated so that the comparison's sign comes out right; the
    // bar and label need its magnitude.
    const float shown = std::abs(current);
    // Equal ends, such as 0 and 0, would divide by zero; the bars are drawn full instead.
    const bool flat = Math::Approximately(minimum, maximum);
    const float currentFraction = flat ? 1 : (shown - minimum) / (maximum - minimum);
    float nextFraction = flat ? 1 : (next - minimum) / (maximum - minimum);
    _currentLabel->SetText(Formatted(shown));
    const float delta = next - shown;
    _deltaLabel->SetText(Formatted(delta));
    // Outside a comparison the label has the colour it was made with.
    _deltaLabel->SetColor(_deltaColor);

    if (!comparing) {
        // This has to precede ShowDelta, because both switch the delta label and the last call
        // wins.
        ShowCompareDelta(false);
        _attributeDeltaSlider->GetObject().SetActive(true);
        _currentLabel->GetObject().SetActive(true);
        if (Math::Approximately(delta, 0)) {
            ShowDelta(false);
        } else {
            ShowDelta(true);
            delta > 0 ? ActivateArrowUp() : ActivateArrowDown();
            nextFraction *= DeltaBarStretch;
        }
        _attributeSlider->SetFraction(currentFraction);
        _attributeDeltaSlider->SetFraction(nextFraction);
        return;
    }

    ShowDelta(false);
    _attributeSlider->SetFraction(currentFraction);
    _attributeDeltaSlider->GetObject().SetActive(false);
    _currentLabel->GetObject().SetActive(false);
    // The signed values are used here, not the magnitude: reload times of 2 and 3 arrive as -2 and
    // -3, giving +1, so the quicker weapon counts as better.
    const float difference = current - equipped;
    if (Math::Approximately(difference, 0)) return ShowCompareDelta(false);
    ShowCompareDelta(true);
    _deltaLabel->SetText(Formatted(difference));
    _deltaLabel->SetColor(difference > 0 ? Better : Worse);
    difference > 0 ? ActivateCompareArrowUp() : ActivateCompareArrowDown();
}

void WeaponStat::OnFrame() {
    const auto fillWidth = [](const Ref<Slider>& slider) {
        const Ref<LayoutRect> rect = slider->GetComponent<LayoutRect>();
        return rect ? rect->Width() * slider->Fraction() : 0.0f;
    };
    const float now = fillWidth(_attributeSlider), after = fillWidth(_attributeDeltaSlider);
    // The glow is laid out again only when a filled width has changed, whether through new
    // fractions or a resized bar.
    if (Math::Approximately(now, width) && Math::Approximately(after, widthDelta)) return;
    width = now;
    widthDelta = after;
    const Ref<LayoutRect> glow = _deltaGlow->GetComponent<LayoutRect>();
    const Ref<LayoutRect> bar = _attributeDeltaSlider->GetComponent<LayoutRect>();
    if (!glow || !bar) return;
    // With fills of 100 and 120 and margins of 8 and 9, the glow starts at 92 and is 20 + 16 wide,
    // 18 taller than the bar. A loss gives no negative width, only the margins.
    glow->SetAnchoredPosition({now - _glowMarginX, glow->AnchoredPosition().y});
    glow->SetSize({std::max(after - now, 0.0f) + 2 * _glowMarginX, bar->Height() + 2 * _glowMarginY});
}

void StatsPanel::Setup(std::shared_ptr<WeaponDataItem> weapon) {
    SetupPart(std::move(weapon), WeaponPart::master);
}

void StatsPanel::SetupPart(std::shared_ptr<WeaponDataItem> weapon, WeaponPart part) {
    _currentPart = part;
    _currentWeapon = std::move(weapon);
    // Comparing ends before the redraw, since UpdatePanel reads Comparing(). A null weapon leaves
    // the rows as they were.
    StopComparing();
    if (_currentWeapon) UpdatePanel(*_currentWeapon, part);
}

void StatsPanel::Setup(std::shared_ptr<ConsumableDataItem> item) {
    _currentConsumable = std::move(item);
    StopComparing();
    if (_currentConsumable) UpdatePanel(*_currentConsumable);
}

void StatsPanel::Redraw() {
    if (_currentWeapon) UpdatePanel(*_currentWeapon, _currentPart);
}

void StatsPanel::ShowCompareWith(const std::string& title) {
    _compareWithLabel->GetObject().SetActive(Comparing());
    _compareWithLabel->SetText(Comparing() ? _compareWithKey->GetLocalized(title) : "");
}

void StatsPanel::UpdatePanel(const WeaponDataItem& weapon, WeaponPart part) {
    const WeaponParams& base = weapon.BaseAttributes();
    const WeaponParams& current = weapon.CurrentAttributes();
    const WeaponParams maxed = weapon.MaxedAttributes();
    // For the unknown part the next values equal the current ones, so no row shows a gain.
    const WeaponParams next = part == WeaponPart::unknown ? current : weapon.SimulateAttributesAfterNextUpgrade(part);

    // Without an equipped weapon of this category there is nothing to compare with.
    std::shared_ptr<WeaponDataItem> partner;
    for (const auto& equipped : App::PrivateUser()->Inventory().EquippedWeapons())
        if (equipped->Category() == weapon.Category()) {
            partner = equipped;
            break;
        }
    // Weapons match by name, not by object, so a second instance of the equipped weapon also
    // counts as the same.
    _sameWeapon = partner && partner->Data()->Info().name == weapon.Data()->Info().name;
    // A weapon is not compared with its own kind: the rows keep showing the upgrade even while
    // Comparing() holds.
    const bool compare = Comparing() && partner && !_sameWeapon;
    ShowCompareWith(partner ? partner->Data()->Title() : weapon.Data()->Title());
    const WeaponParams& other = partner ? partner->CurrentAttributes() : current;

    for (const Ref<WeaponStat>& row : {_reload, _damage, _firerate, _magazine}) row->Enable();
    for (const Ref<WeaponStat>& row : {_hp, _duration, _damageReduction}) row->Disable();
    _damage->UpdateSliders(0, maxed.damage, current.damage, next.damage, other.damage, compare);
    // A shorter reload is better, so the range runs from the base to the maxed time, and current
    // and equipped go in negated. The added 0.1 keeps a weapon at its base time from showing an
    // empty bar: with 3.0 and 2.0 it fills 0.1 / 1.1, about 0.09.
    _reload->UpdateSliders(base.reloadTime + 0.1f, maxed.reloadTime, -current.reloadTime, next.reloadTime,
                           -other.reloadTime, compare);
    _firerate->UpdateSliders(0, maxed.fireRate, current.fireRate, next.fireRate, other.fireRate, compare);
    _magazine->UpdateSliders(0, static_cast<float>(maxed.clipSize), static_cast<float>(current.clipSize),
                             static_cast<float>(next.clipSize), static_cast<float>(other.clipSize), compare);
    const bool sniper = weapon.Category() == WeaponCategory::sniper;
    sniper ? _scope->Enable() : _scope->Disable();
    sniper ? _range->Disable() : _range->Enable();
    if (sniper)
        _scope->UpdateSliders(0, maxed.zoomLevel, current.zoomLevel, next.zoomLevel, other.zoomLevel, compare);
    else
        _range->UpdateSliders(0, maxed.fireDistance, current.fireDistance, next.fireDistance, other.fireDistance,
                              compare);
}

void StatsPanel::UpdatePanel(const ConsumableDataItem& item) {
    const ConsumableParams& current = item.CurrentAttributes();
    const ConsumableParams maxed = item.MaxedAttributes();
    const ConsumableParams next = item.SimulateAttributesAfterNextUpgrade();
    _sameWeapon = true;
    ShowCompareWith(item.Data()->Title());
    for (const Ref<WeaponStat>& row :
         {_damage, _range, _scope, _reload, _firerate, _magazine, _hp, _duration, _damageReduction})
        row->Disable();
    // Only a statistic the item has now brings its hidden row back; one at 0 stays hidden even if
    // the next level would raise it.
    const auto fill = [](const Ref<WeaponStat>& row, float maximum, float now, float after) {
        if (now <= 0) return;
        row->Enable();
        row->UpdateSliders(0, maximum, now, after, now, false);
    };
    fill(_damage, maxed.damage, current.damage, next.damage);
    fill(_hp, maxed.hp, current.hp, next.hp);
    fill(_duration, maxed.duration, current.duration, next.duration);
    // The reduction is a fraction, shown as a percentage of a full 100: 0.25 becomes 25 and fills
    // a quarter of the bar.
    fill(_damageReduction, 100, current.damageReduction * 100, next.damageReduction * 100);
}
