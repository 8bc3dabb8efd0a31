// Upgrades, skins, loadouts and the packs that are sold for the game's own currencies.

#include "backend/players/Purchases.h"
#include "backend/server/Server.h"
#include "data/GameCatalog.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/StorePackData.h"
#include "server/api/ItemResponses.h"
#include "server/api/Routes.h"

namespace Backend {
namespace {

using User::LoadoutSlots;
using User::PrivateProfile;

// The cast gives null both for an unknown id and for an item of another kind, so a weapon's id
// sent to a character route is refused in the same way as a missing one.
template <class Item> std::shared_ptr<Item> OwnedItem(Request& request) {
    const auto item = std::dynamic_pointer_cast<Item>(
        request.Caller().Profile().Inventory().GetItem(request.Argument<UniqueId>("itemId")));
    Demand(item && item->Owned(), "The player has no such item");
    return item;
}

// Handlers use the result as an index without checking it again. `std::ssize` is signed, so the
// comparison with an `int` involves no conversion to unsigned.
int LoadoutIndex(Request& request, const char* argument) {
    const int index = request.Argument<int>(argument);
    Demand(index >= 0 && index < std::ssize(request.Caller().Profile().GetLoadouts()),
           "The player has no such loadout");
    return index;
}

// The server works out the next step itself, and the id sent by the client only has to agree with
// it. If a request for one step arrives twice, the second no longer matches once the part has
// moved on, and it is refused instead of buying the step after.
template <class Item> Json BuyUpgrade(Request& request) {
    PrivateProfile& profile = request.CallerInSync().Profile();
    const auto item = OwnedItem<Item>(request);
    const auto part = request.Argument<typename Item::Part>("partName");
    // A part that the item does not have is caught here, before its next upgrade is asked for, and
    // ends in the same refusal as a part with no step left.
    const auto step = item->CurrentLevels().Contains(part) ? item->GetNextPartUpgrade(part) : nullptr;
    Demand(step && step->id == request.Argument<UniqueId>("upgradeId"), "That is not the item's next upgrade");
    Purchase(profile, *step);
    return Request::Done();
}

Json BuyPack(Request& request) {
    PrivateProfile& profile = request.CallerInSync().Profile();
    // An unknown id gives an empty reference, which has to be tested before the category is read
    // through it.
    const Ref<StorePackData> pack = GameCatalog::Get().PacksDictionary().ValueOr(request.Argument<UniqueId>("packId"));
    Demand(static_cast<bool>(pack), "There is no such pack", Refusal::NotFound);
    Demand(pack->Category() != StorePackData::PackCategory::Offer, "That pack is sold only in an offer",
           Refusal::Forbidden);
    Purchase(profile, *pack);
    return Request::Done();
}

Json EquipWeapon(Request& request) {
    OwnedItem<WeaponDataItem>(request)->SetEquipped(true);
    return Request::Done();
}

Json EquipSkin(Request& request) {
    const auto weapon = OwnedItem<WeaponDataItem>(request);
    const auto skin = request.Argument<UniqueId>("skinId");
    // Skins belong to a single weapon, so ownership is asked of this weapon and not of the player.
    Demand(weapon->IsSkinOwned(skin), "The player has no such skin");
    weapon->EquipSkin(skin);
    return Request::Done();
}

Json Visualize(Request& request) {
    request.Caller().Profile().SetItemAsSeen(request.Argument<UniqueId>("itemId"));
    return Request::Done();
}

Json EquipInLoadout(Request& request) {
    PrivateProfile& profile = request.Caller().Profile();
    // Any kind of item is accepted at this point; whether it suits the slot is settled below.
    const auto item = OwnedItem<BaseItem>(request);
    const int index = LoadoutIndex(request, "loadout");
    const auto slot = request.Argument<LoadoutSlots>("slot");
    // The value comes from the client and may lie outside the enum, so it is checked before it is
    // used to address a slot.
    Demand(IsDefined(slot), "There is no such slot");

    // The item is first put into a throwaway loadout and the slot is read back, which shows
    // whether a slot of that kind takes it. The player's own loadout is changed only after this
    // and the profile's check have both passed.
    const auto trial = User::Loadout::CreateEmpty();
    trial->SetItemOnSlot(item, slot);
    Demand(trial->GetItemOnSlot(slot) && profile.CanSetItemOnSlotInLoadout(item, slot, index),
           "The item cannot go on that slot");
    profile.SetItemOnSlotInLoadout(item, slot, index);
    return Request::Done();
}

/// Picks the items for one loadout from those that the player owns and no other loadout holds.
class Outfitter {
public:
    // `FillGaps` leaves an occupied slot alone, while `Strongest` may replace what is in it.
    enum class Goal { FillGaps, Strongest };

    // Holds the profile by reference, so it must not outlive it. The index must already have been
    // checked against the number of loadouts.
    Outfitter(const PrivateProfile& profile, int index, Goal goal) : _profile(profile), _index(index), _goal(goal) {}

    // Works on a copy of the loadout, so the profile stays as it is until the caller applies the
    // result. The first weapon slot takes anything but pistols and the second only pistols;
    // weapons are ranked by power, characters and consumables by level.
    User::Loadout Choose() const {
        const User::PlayerInventory& inventory = _profile.Inventory();
        const auto level = [](const auto& item) { return item.GetCurrentLevel(); };
        const auto isPistol = [](const auto& weapon) { return weapon->Category() == WeaponCategory::pistol; };
        auto primaries = inventory.GetAllWeapons(), pistols = primaries;
        std::erase_if(primaries, isPistol);
        std::erase_if(pistols, std::not_fn(isPistol));

        User::Loadout loadout = *_profile.GetLoadouts().at(_index);
        Fill(loadout, loadout.character, inventory.GetAllCharacters(), level);
        Fill(loadout, loadout.weapons.at(0), primaries, &WeaponDataItem::Power);
        Fill(loadout, loadout.weapons.at(1), pistols, &WeaponDataItem::Power);
        // Each slot is a reference into the loadout being filled, so a choice made for one is seen
        // when the next is filled. With levels 3 and 5 equipped and a 4 spare, the first slot goes
        // from 3 to 4 and the second keeps its 5.
        for (auto& consumable : loadout.consumables) Fill(loadout, consumable, inventory.GetAllConsumables(), level);
        return loadout;
    }

private:
    template <class Item, class Strength>
    void Fill(const User::Loadout& loadout, std::shared_ptr<Item>& slot,
              const std::vector<std::shared_ptr<Item>>& items, Strength strength) const {
        if (slot && _goal == Goal::FillGaps) return;
        for (const auto& item : items) {
            // An item already in this loadout is passed over, which keeps it from filling two
            // slots. The one in the current slot is passed over too, but it still sets the
            // strength to beat.
            const bool spare = item->Owned() && !_profile.WillSwapItemWithOtherLoadout(*item) &&
                               !loadout.ContainsItem(item->GetUniqueId());
            // The comparison is strict, so the current item or the earlier candidate wins a tie:
            // with 10 in the slot and 8, 12 and 12 spare, the first 12 is taken and stays.
            if (spare && (!slot || std::invoke(strength, *item) > std::invoke(strength, *slot))) slot = item;
        }
    }

    const PrivateProfile& _profile;
    int _index;
    Goal _goal;
};

// The goal is a template argument so that each variant is a plain function, which the route table
// can point to.
template <Outfitter::Goal Goal> Json Outfit(Request& request) {
    PrivateProfile& profile = request.Caller().Profile();
    const int index = LoadoutIndex(request, "LoadoutPosition");
    HandlerResponses::AutoEquipLoadoutResponse answer{{"200"},
                                                      Player::ToRecord(Outfitter(profile, index, Goal).Choose())};
    // The loadout is applied from the same record that is sent back, so the client is shown
    // exactly the choice that was made here.
    profile.AutoEquipLoadout(index, answer.loadout);
    return ToJson(answer);
}

class Items final : public Service {
public:
    explicit Items(Server& server) {
        // The element type admits only functions without state, so each handler has to find
        // everything it needs through the request.
        const std::pair<const char*, Json (*)(Request&)> routes[] = {
            {MetagameRoutes::BuyWeaponUpgradeRoute, BuyUpgrade<WeaponDataItem>},
            {MetagameRoutes::BuyCharacterUpgradeRoute, BuyUpgrade<CharacterDataItem>},
            {MetagameRoutes::BuyConsumableUpgradeRoute, BuyUpgrade<ConsumableDataItem>},
            {MetagameRoutes::BuyPackRoute, BuyPack},
            {MetagameRoutes::EquipWeaponRoute, EquipWeapon},
            {MetagameRoutes::EquipSkinOnItemRoute, EquipSkin},
            {MetagameRoutes::VisualizeItemRoute, Visualize},
            {MetagameRoutes::EquipItemLoadoutRoute, EquipInLoadout},
            {MetagameRoutes::AutoequipLoadoutRoute, Outfit<Outfitter::Goal::FillGaps>},
            {MetagameRoutes::OptimizeLoadoutRoute, Outfit<Outfitter::Goal::Strongest>},
        };
        for (const auto& [route, handler] : routes) server.Serve(route, Server::Access::LoggedIn, handler);
    }
};

BACKEND_SERVICE(Items);

} // namespace
} // namespace Backend
