/*
 * Fixes the id of each tutorial step as a compile-time constant, and declares the functions that
 * list the ids and turn one back into its name.
 */
#pragma once
#include "core/UniqueId.h"

#include <vector>

/// The keys of a player's finished tutorial steps, and of the steps in the calibration data.
namespace Constants::TutorialSteps {

// Finished steps are recorded under these ids, so a changed id no longer matches what was recorded
// for a player. A new constant also needs an entry in the table behind `Steps` and `StepName`, or
// neither will know it.
inline constexpr UniqueId BattleControls = UniqueId::Parse("66da7e96-7106-47f5-8112-146fa07e59ad");
inline constexpr UniqueId MenuFirstCrate = UniqueId::Parse("993ab619-dee5-4f48-afc1-6b1343704a74");
inline constexpr UniqueId BattleReal = UniqueId::Parse("5609b27c-7971-4c47-bfa8-65e3feb36688");
inline constexpr UniqueId MenuSecondCrate = UniqueId::Parse("6e1c32a8-c0cc-4857-bd8f-00c976943188");
inline constexpr UniqueId BattleUltimate = UniqueId::Parse("314615e7-95a4-4130-bd12-f61045b91038");
inline constexpr UniqueId BattleOnline = UniqueId::Parse("fbcbbca7-d586-43d2-9ccb-f0dcc365cf25");
inline constexpr UniqueId SetName = UniqueId::Parse("29fa251e-2f46-455f-a06e-46eacb59d56d");
inline constexpr UniqueId BattleTipChangePowerup = UniqueId::Parse("3f1b8359-0b12-4c78-9029-2578a45c66b6");
inline constexpr UniqueId BattleTipUltimate = UniqueId::Parse("7408099e-5280-42e7-ae22-aedf928bde68");
inline constexpr UniqueId BattleTipChangeWeapon = UniqueId::Parse("72c2858b-b52f-446f-b2cd-788297742707");
inline constexpr UniqueId MenuUpgradeCharacter = UniqueId::Parse("0f661656-4105-4de0-922d-e201c13eb82e");
inline constexpr UniqueId MenuTipChangeWeapons = UniqueId::Parse("9d5e6a06-9b01-42fd-a407-07d147695697");
inline constexpr UniqueId BattleTipChangeCharacter = UniqueId::Parse("f739b27e-2a0d-430d-bf8f-1822d1a7c3db");
inline constexpr UniqueId MenuUpgradeWeapon = UniqueId::Parse("eee67ee5-5e97-4dc9-ad2d-8a3e2c6457f1");
inline constexpr UniqueId MenuEquipWeapon = UniqueId::Parse("0ab17f18-b44b-49dc-b5de-610951472c26");
// This id is written as 32 hex digits without the hyphens that the others have, and goes through
// the same `Parse`.
inline constexpr UniqueId BuyLoadout = UniqueId::Parse("d861b65dcd24547fdb3dec1877545f02");

/// Every step, in the order above.
std::vector<UniqueId> Steps();
// Gives the constant's name, such as "BattleReal" for the id of `BattleReal`, or nothing for an id
// that is not one of these steps.
std::optional<std::string> StepName(const UniqueId& step);

} // namespace Constants::TutorialSteps
