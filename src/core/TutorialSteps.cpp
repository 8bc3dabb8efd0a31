/*
 * Pairs the id of each tutorial step with its name in one table, which `Steps` and `StepName` both
 * walk from the start.
 */
#include "core/TutorialSteps.h"

#include "base/Described.h"

namespace Constants::TutorialSteps {
namespace {

// The name is the constant's own spelling, so `SetName` yields the pair "SetName" and its id, and
// renaming a constant changes what `StepName` returns.
#define NAMED_STEP(step) {#step, step},
constexpr std::pair<std::string_view, UniqueId> Table[] = {
    FOR_EACH(NAMED_STEP, BattleControls, MenuFirstCrate, BattleReal, MenuSecondCrate, BattleUltimate, BattleOnline,
             SetName, BattleTipChangePowerup, BattleTipUltimate, BattleTipChangeWeapon, MenuUpgradeCharacter,
             MenuTipChangeWeapons, BattleTipChangeCharacter, MenuUpgradeWeapon, MenuEquipWeapon, BuyLoadout)};

} // namespace

std::vector<UniqueId> Steps() {
    std::vector<UniqueId> steps;
    for (const auto& [name, id] : Table) steps.push_back(id);
    return steps;
}

std::optional<std::string> StepName(const UniqueId& step) {
    for (const auto& [name, id] : Table)
        if (id == step) return std::string(name);
    // An id that is not in the table has no name.
    return std::nullopt;
}

} // namespace Constants::TutorialSteps
