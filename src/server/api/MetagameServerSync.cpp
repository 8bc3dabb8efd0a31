/*
 * Listens to the event hub and passes changes in the menus on to the game server through the
 * metagame client. `OnStarted` connects the handlers, and `Initialize` supplies the client and
 * profile that they use. Each handler checks `IsOnline` first, so events that come before a client
 * is set, or in offline play, are dropped and not queued. The results of the requests are ignored
 * here.
 */
#include "server/api/MetagameServerSync.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "data/EventHub.h"
#include "data/items/CharacterData.h"
#include "data/items/ConsumableData.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/OfferItem.h"
#include "data/store/Order.h"
#include "data/store/StorePackData.h"
#include "data/user/PrivateProfile.h"
#include "server/api/MetagameHandlerClient.h"

using Purchasing::OrderState;

DESCRIBE(MetagameServerSync)

void MetagameServerSync::Initialize(Ref<MetagameHandlerClient> client, std::shared_ptr<User::PrivateProfile> profile) {
    // A later login replaces both, and the handlers already connected pick up the new pair.
    _metagameClient = client;
    _profile = std::move(profile);
}

void MetagameServerSync::OnStarted() {
    // The hub has to be reachable as a component by now, since it is dereferenced at once.
    EventHub& hub = *GetComponent<EventHub>();
    hub.NickNameChanged.Add(this, &MetagameServerSync::NicknameChange);
    // This event hands over a shared pointer, so the lambda unwraps it for a handler that takes a
    // reference.
    hub.StateChanged.Add(this, [this](const std::shared_ptr<Purchasing::Order>& order) { OrderStateChange(*order); });
    hub.ItemEquipped.Add(this, &MetagameServerSync::ItemEquipped);
    hub.FinishedTutorialStep.Add(this, &MetagameServerSync::FinishedTutorialStep);
    hub.ItemEquippedInLoadout.Add(this, &MetagameServerSync::ItemEquippedInLoadout);
}

bool MetagameServerSync::IsOnline() const {
    return _metagameClient && !PlayerServices::Current().IsOfflinePlay();
}

void MetagameServerSync::NicknameChange(const std::string& nickname) {
    if (!IsOnline()) return;
    _metagameClient->UpdateName(nickname);
    // Consumed as soon as the request is issued, without waiting for its result. Offline the
    // method has already returned, so the name change stays unspent.
    Require(_profile).ConsumeNameChange();
}

void MetagameServerSync::OrderStateChange(const Purchasing::Order& order) {
    if (!IsOnline() || order.IsFaulted()) return;
    const Purchasing::BuyableInfo& price = order.Buyable().BuyInfo();
    // Real-money purchases are left out, because the buy requests carry no receipt;
    // `DeliverPurchase` has a place for one.
    if (order.State() == OrderState::PendingDelivery && !price.IsIap()) SendPurchase(order);
    // Claiming is only logged; no request is sent for it.
    if (order.State() == OrderState::WillClaim && !price.AutoClaim())
        Log::Info("Claim {}", order.Buyable().GetUniqueId());
}

void MetagameServerSync::SendPurchase(const Purchasing::Order& order) {
    // The concrete type picks the route and the first match wins, so a type derived from another
    // would have to be tested before it. A type that matches no branch sends nothing.
    const Purchasing::IBuyable* bought = &order.Buyable();
    const int stateHash = order.StateHash();
    if (const auto* pack = dynamic_cast<const StorePackData*>(bought)) {
        Log::Info("BuyPack {}", pack->GetUniqueId());
        _metagameClient->BuyPack(pack->GetUniqueId(), stateHash);
    } else if (const auto* weapon = dynamic_cast<const WeaponUpgradeLevel*>(bought)) {
        _metagameClient->BuyWeaponUpgrade(*weapon, stateHash);
    } else if (const auto* character = dynamic_cast<const CharacterUpgradeLevel*>(bought)) {
        _metagameClient->BuyCharacterUpgrade(*character, stateHash);
    } else if (const auto* consumable = dynamic_cast<const ConsumableUpgradeLevel*>(bought)) {
        Log::Info("consumableUpgrade {} part {}", consumable->id, consumable->PartName());
        _metagameClient->BuyConsumableUpgrade(*consumable, stateHash);
    } else if (const auto* offer = dynamic_cast<const OfferItem*>(bought)) {
        // Such an offer is bought as its pack, so the server gets the pack's id and not the
        // offer's; `pack` must be set.
        if (offer->type == OfferItem::OfferType::SubmissionTest)
            _metagameClient->BuyPack(offer->pack->GetUniqueId(), stateHash);
        else
            _metagameClient->BuyOffer(offer->GetUniqueId(), stateHash);
    }
}

void MetagameServerSync::ItemEquipped(const BaseItem& item) {
    const bool isWeapon = dynamic_cast<const WeaponDataItem*>(&item) != nullptr;
    // Other item kinds, and weapons that are no longer equipped, send nothing.
    if (IsOnline() && isWeapon && item.Equipped()) _metagameClient->EquipWeapon(item.GetUniqueId());
}

void MetagameServerSync::FinishedTutorialStep(UniqueId step) {
    if (IsOnline()) _metagameClient->FinishTutorialStep(step);
}

// Any kind of item is passed on here, unlike in `ItemEquipped`. The last argument is not sent.
void MetagameServerSync::ItemEquippedInLoadout(const BaseItem& item, int loadout, User::LoadoutSlots slot, int) {
    if (IsOnline()) _metagameClient->EquipItemLoadout(item.GetUniqueId(), loadout, slot);
}
