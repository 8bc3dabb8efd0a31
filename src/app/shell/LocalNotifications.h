#pragma once
#include "core/localization/LocalizationKey.h"
#include "core/services/NotificationsData.h"
#include "engine/scene/Component.h"

class ChestDataItem;
class OfferItem;
namespace User {
class ChestInventory;
class PrivateProfile;
} // namespace User

/// Works out the reminders that the device shows while the game is in the background: of chests, quests and offers.
/// It is a component of the application object.
class LocalNotifications final : public Engine::Component {
    ENGINE_COMPONENT(LocalNotifications)

public:
    using List = std::vector<Vexlo::Modules::GameNotification>;

    /// With the notification module, which asks when it needs them. Harmless to repeat.
    void RegisterNotifications();

    /// `mainOffer` may be null.
    List RemindersFor(User::PrivateProfile& player, const OfferItem* mainOffer) const;

private:
    List Schedule() const;
    List RetentionMessages() const;
    void AddSlotChests(List& list, const User::ChestInventory& chests) const;
    void AddFreeChests(List& list, const ChestDataItem& chest) const;
    void AddOfferRefresh(List& list, const OfferItem& offer) const;

    Ref<LocalizationKey> _dailyChestNotif, _forgotOpenChestNotif, _freeChestNotif, _multipleFreeChestNotif;
    Ref<LocalizationKey> _newQuestNotif, _openChestNotif, _unlockChestNotif;
    Ref<LocalizationKey> _retention1, _retention2, _offerNotification1, _offerNotification2;
};
