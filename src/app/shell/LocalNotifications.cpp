/*
 * Builds the list of reminders that the device shows while the player is away.
 * RegisterNotifications hands two callbacks to the notification module: one for the general
 * messages, and Schedule for the timed ones. Schedule fetches the player and the main offer, and
 * RemindersFor derives the whole list anew from chests, quests and that offer. Fire times are in
 * UTC; only the offer's is fitted to the local clock.
 */
#include "app/shell/LocalNotifications.h"

#include "app/App.h"
#include "base/Fields.h"
#include "core/services/Notifications.h"
#include "data/QuestData.h"
#include "data/items/ChestDataItem.h"
#include "data/store/OfferItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/math/Random.h"
#include "store/OfferManager.h"

using List = LocalNotifications::List;

namespace {

constexpr int ReminderDays = 4;
constexpr double FirstReminderMinutes = 5;

void Add(List& list, std::string id, DateTime when, std::string message) {
    list.push_back(
        {.Message = std::move(message), .Title = "Gravik Brawl", .AnalyticsId = std::move(id), .FireUtcDate = when});
}

// Repeats a message at the same time on four days, numbering the ids: "OpenBox" becomes OpenBox0
// to OpenBox3.
void AddDaily(List& list, const std::string& id, DateTime first, const std::string& message) {
    for (int day = 0; day < ReminderDays; ++day) Add(list, id + std::to_string(day), first.AddDays(day), message);
}

std::string Framed(const char* emoji, const std::string& text) {
    return emoji + text + emoji;
}

/// The first 09:00 or 21:00 of the local clock at or after `utc`.
DateTime NextSociableHour(DateTime utc) {
    const DateTime local = utc.ToLocalTime();
    // Starts from 09:00 of the same day and goes on in steps of 12 hours. At 10:30 that gives
    // 21:00; at 23:00 it gives 09:00 of the next day.
    DateTime candidate = local.Date().AddHours(9);
    while (candidate < local) candidate = candidate.AddHours(12);
    // Only the wait is taken from the local clock; adding it to `utc` keeps the result in UTC.
    return utc + (candidate - local);
}

} // namespace

DESCRIBE(LocalNotifications,
         FIELDS(_dailyChestNotif, _forgotOpenChestNotif, _freeChestNotif, _multipleFreeChestNotif, _newQuestNotif,
                _openChestNotif, _unlockChestNotif, _retention1, _retention2, _offerNotification1, _offerNotification2))

void LocalNotifications::RegisterNotifications() {
    using Vexlo::Modules::Notifications;
    // The module may ask after this component is gone, so the callback tests its reference and
    // then gives an empty list.
    Notifications::RegisterCustomRetentationMessages(
        [self = Ref(this)] { return self ? self->RetentionMessages() : List(); });
    Notifications::RegisterLocalScheduler(this, &LocalNotifications::Schedule);
}

List LocalNotifications::RetentionMessages() const {
    return {{.Message = Framed("🔫🔫", _retention1->GetLocalized())},
            {.Message = Framed("👊👊", _retention2->GetLocalized())}};
}

List LocalNotifications::Schedule() const {
    const auto player = App::PrivateUser();
    if (!player) return {};
    const OfferManager& offers = *App::GetOfferManager();
    // Before the offers are initialized there is no main offer to ask for; null leaves out that
    // one reminder and keeps the rest.
    return RemindersFor(*player, offers.Initialized() ? offers.GetMainOffer().get() : nullptr);
}

List LocalNotifications::RemindersFor(User::PrivateProfile& player, const OfferItem* mainOffer) const {
    const DateTime now = App::UtcNow();
    const User::ChestInventory& chests = player.GetChestInventory();
    List list;
    AddSlotChests(list, chests);
    // A daily chest that is ready has no time remaining and gets no reminder.
    if (const auto& daily = chests.GetDailyChest(); daily && daily->RemainingTimeToUnlock() > TimeSpan())
        Add(list, "DailyChestAvailable", now + daily->RemainingTimeToUnlock(),
            "🎁🎁" + _dailyChestNotif->GetLocalized() + "💥💥");
    if (chests.GetFreeChest()) AddFreeChests(list, *chests.GetFreeChest());

    const auto& quests = player.GetQuestList().QuestSlots();
    // The slot's number goes into the id, so that quests which unlock at different times have
    // separate reminders.
    for (size_t slot = 0; slot < quests.size(); ++slot)
        if (quests[slot] && quests[slot]->lockedUntil > now)
            Add(list, "NewQuestAvailable" + std::to_string(slot), *quests[slot]->lockedUntil,
                "🆙🆙" + _newQuestNotif->GetLocalized() + "👌👌");

    if (mainOffer && mainOffer->CanExpire() && !mainOffer->IsExpired()) AddOfferRefresh(list, *mainOffer);
    return list;
}

// Looks through all slots first, because the last reminder depends on the whole: it is added only
// when there are chests but none is unlocking or can be opened. The other two can occur together,
// one for the chest being unlocked and one for a chest left unopened.
void LocalNotifications::AddSlotChests(List& list, const User::ChestInventory& chests) const {
    std::shared_ptr<ChestDataItem> unlocking;
    bool anyChest = false, anyOpenable = false;
    for (int slot = 0; slot < User::ChestInventory::MaxChestSlots(); ++slot) {
        const auto chest = chests.GetChestFromSlot(slot);
        if (!chest) continue;
        anyChest = true;
        anyOpenable |= chest->CanOpen();
        if (chest->IsUnlocking()) unlocking = chest;
    }

    // These reminders have no unlock time to wait for, so they begin five minutes from now.
    const DateTime soon = App::UtcNow().AddMinutes(FirstReminderMinutes);
    if (unlocking && unlocking->lockedUntil)
        AddDaily(list, "OpenBox", *unlocking->lockedUntil,
                 Framed("💎💎", _openChestNotif->GetLocalized(unlocking->Data()->Title())));
    if (anyOpenable) AddDaily(list, "ForgotOpenBox", soon, Framed("✨✨", _forgotOpenChestNotif->GetLocalized()));
    if (anyChest && !unlocking && !anyOpenable)
        AddDaily(list, "UnlockChestReminder", soon, "📦📦" + _unlockChestNotif->GetLocalized() + "💰💰");
}

void LocalNotifications::AddFreeChests(List& list, const ChestDataItem& chest) const {
    const std::string id = "FreeChestAvailable";
    const int held = chest.CurrentAccumulated();
    // With chests held but no timer started, there is no `lockedUntil` to count from.
    if (held > 0 && !chest.IsStarted()) return;

    // The timer shows when the first of them came, or will come.
    const DateTime first = held > 0 ? *chest.lockedUntil : App::UtcNow() + chest.RemainingTimeToUnlock();
    if (held == 0) Add(list, id, first, Framed("🎁🎁", _freeChestNotif->GetLocalized()));
    // The first chest has its own message above, so the counted ones begin at 2, or at one more
    // than are held. When the maximum is already held, the loop adds nothing.
    const int nextCount = std::max(held, 1) + 1;
    // Chest number `count` comes `count - 1` unlock times after the first. With none held, a
    // maximum of 3 and an unlock time of 3600 seconds, the second comes one hour after the first
    // and the third two hours after.
    for (int count = nextCount; count <= chest.MaxAccumulated(); ++count)
        Add(list, id + std::to_string(count - 1), first.AddSeconds(1.0 * (count - 1) * chest.UnlockTime()),
            Framed(held > 0 ? "🎁🎁" : "💰💰", _multipleFreeChestNotif->GetLocalized(count)));
}

void LocalNotifications::AddOfferRefresh(List& list, const OfferItem& offer) const {
    // Either message is equally likely, drawn anew each time the list is built.
    const std::string message = Engine::Random::Value() < 0.5f ? Framed("💰💰", _offerNotification1->GetLocalized())
                                                               : Framed("💎💎", _offerNotification2->GetLocalized());
    // Reads `expiresAt` without a test, relying on RemindersFor to pass only offers that can
    // expire. An offer that ends at night is announced at 09:00.
    Add(list, "NewOffersAvailable", NextSociableHour(*offer.expiresAt), message);
}
