/*
 * Turns animator parameter names into integer keys at compile time, so that code can address a
 * parameter without handling its string at run time. The constants are independent of each other,
 * and being inline they can be included in many source files without duplicate definitions.
 */
#pragma once
#include "engine/animation/AnimatorKey.h"

/// The animator parameters that code sets. Case matters: "Fire" and "fire" are two parameters.
namespace Constants::AnimatorHashes {

// Each constant is spelled exactly like its string. The compiler checks only the constant's name:
// a typing error inside the quotes still compiles and gives the key of another parameter, so
// change both together.
inline constexpr int LoopUlt = Engine::AnimatorHash("LoopUlt");
inline constexpr int Forward = Engine::AnimatorHash("Forward");
inline constexpr int Right = Engine::AnimatorHash("Right");
inline constexpr int Grounded = Engine::AnimatorHash("Grounded");
inline constexpr int Reloading = Engine::AnimatorHash("Reloading");
inline constexpr int Died = Engine::AnimatorHash("Died");
inline constexpr int Respawn = Engine::AnimatorHash("Respawn");
inline constexpr int RecallPrimaryWeapon = Engine::AnimatorHash("RecallPrimaryWeapon");
inline constexpr int RecallSecondaryWeapon = Engine::AnimatorHash("RecallSecondaryWeapon");
inline constexpr int RecallUltimate = Engine::AnimatorHash("RecallUltimate");
inline constexpr int ShootUltimate = Engine::AnimatorHash("ShootUltimate");
inline constexpr int EquipPowerUp = Engine::AnimatorHash("EquipPowerUp");
inline constexpr int ThrowUpper = Engine::AnimatorHash("ThrowUpper");
inline constexpr int ThrowLower = Engine::AnimatorHash("ThrowLower");
inline constexpr int ShouldExit = Engine::AnimatorHash("ShouldExit");
inline constexpr int Old = Engine::AnimatorHash("Old");
// The capital also matters to the language here, as the lower-case word is a C++ keyword and could
// not name a constant.
inline constexpr int New = Engine::AnimatorHash("New");
inline constexpr int Shake = Engine::AnimatorHash("Shake");
inline constexpr int ReloadSpeed = Engine::AnimatorHash("ReloadSpeed");
inline constexpr int Jump = Engine::AnimatorHash("Jump");
inline constexpr int Fire = Engine::AnimatorHash("Fire");
inline constexpr int Open = Engine::AnimatorHash("Open");
// The lower-case names from here on are parameters in their own right, so "recall" and "reload"
// cannot stand in for "RecallUltimate" or "Reloading".
inline constexpr int knock = Engine::AnimatorHash("knock");
inline constexpr int fire = Engine::AnimatorHash("fire");
inline constexpr int tie = Engine::AnimatorHash("tie");
inline constexpr int victory = Engine::AnimatorHash("victory");
inline constexpr int defeat = Engine::AnimatorHash("defeat");
inline constexpr int tutorial = Engine::AnimatorHash("tutorial");
inline constexpr int recall = Engine::AnimatorHash("recall");
inline constexpr int reload = Engine::AnimatorHash("reload");
inline constexpr int stopReload = Engine::AnimatorHash("stopReload");
inline constexpr int explode = Engine::AnimatorHash("explode");
inline constexpr int levelUp = Engine::AnimatorHash("levelUp");

} // namespace Constants::AnimatorHashes
