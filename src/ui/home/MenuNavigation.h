#pragma once
#include <memory>

class BaseItem;
class CharacterDataItem;
class ChestDataItem;
struct Reward;

namespace Engine {
class SceneObject;
}
namespace User {
enum class LoadoutSlots;
}

// The menu's ways into screens that other parts of the game own. Each is one call, so that the screen, once it
// exists, is hung here and every button that leads to it follows.
namespace MenuNavigation {

enum class StoreCategory { Soft, Hard };

/// The store, scrolled to the packs of that currency.
void OpenStoreOn(StoreCategory category);
/// The armoury, on that weapon or consumable when one is given.
void OpenArmoury(const std::shared_ptr<BaseItem>& upgradable);
/// The characters screen, on that character when one is given.
void OpenCharacters(std::shared_ptr<CharacterDataItem> upgradable);
/// The loadout editor on one slot of one loadout, with that item picked.
void OpenLoadoutInventory(std::shared_ptr<BaseItem> item, int loadoutIndex, User::LoadoutSlots slot, bool highlight);
void ShowSetName();
void ShowChat();
/// The player's own profile.
void ShowProfile();
void ShowInbox();
void ShowQuests();
/// The opening of a chest whose reward is known.
void ShowChestOpening(std::shared_ptr<Reward> reward, std::shared_ptr<ChestDataItem> chest);
/// The league screen, celebrating the climb from `previous`.
void ShowLeagueUp(int league, int previous);
/// Fills the best players' widget of the home screen.
void SetupTopPlayers(Engine::SceneObject& widget);

} // namespace MenuNavigation
