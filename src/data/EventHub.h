#pragma once
#include "base/DateTime.h"
#include "core/AppState.h"
#include "core/UniqueId.h"
#include "engine/scene/Component.h"

class BaseItem;
class ChestDataItem;
class GameRewardData;
namespace Purchasing {
class Order;
}
namespace User {
class PrivateProfile;
enum class LoadoutSlots;
} // namespace User

/// One lasting set of events for the menus, although every login replaces the profile that they come from.
/// It is a component of the application object, beside the state machine and the offer manager, whose events it passes
/// on too. The arguments are those of the source's event (see `User::PrivateProfile`).
class EventHub final : public Engine::Component {
    ENGINE_COMPONENT(EventHub)

public:
    using Chest = std::shared_ptr<ChestDataItem>;

    Event<> OnDisconnectionEvent;
    /// A new profile is in place: read everything again.
    Event<> OnSynchronizationEvent;
    /// The state that is left, and the one that is entered.
    Event<Constants::AppState, Constants::AppState> OnLeaveState, OnBetweenStateTransition, OnEnterState;

    Event<std::string> NickNameChanged;
    Event<int, int> CurrencyChanged;
    Event<int, Ref<GameRewardData>> LevelChanged, RankChanged;
    Event<int, int, int, int> XpChanged;
    Event<float, float, float, float> ScoreChanged;
    Event<int> TrophiesChanged;
    Event<int, std::string, int, std::vector<Chest>> LeaguePromoted, LeagueDemoted;
    /// After either of those.
    Event<int> LeagueChanged;
    Event<DateTime> VipEndingDateChanged;
    Event<int, int> MatchesCountChanged, MaxEloChanged;
    Event<UniqueId> FinishedTutorialStep;
    Event<> ClanChanged, InboxChanged;

    Event<BaseItem&> ItemAmountChanged, ItemOwnedChanged, ItemIsNewChanged, ItemSkinChanged, ItemEquipped;
    Event<BaseItem&, int, User::LoadoutSlots, int> ItemEquippedInLoadout;
    Event<int, User::LoadoutSlots> EventLoadoutSlotChanged;
    Event<int> LoadoutChanged;

    /// Of any order.
    Event<std::shared_ptr<Purchasing::Order>> StateChanged;
    Event<> OffersChanged, OffersIsNewChanged;
    Event<Chest> ChestSlotChanged;
    Event<int> ChestSlotHighlight;

    /// Follows the signed-in player, if there is one, and no longer any earlier one. Raises `OnSynchronizationEvent`.
    void RegisterEvents();
    void UnregisterEvents() { _profileHooks.reset(); }
    /// Stops following the profile, then raises `OnDisconnectionEvent`.
    void ProcessDisconnection();
    void RegisterGlobalEvents();
    void UnregisterGlobalEvents() { _globalHooks.reset(); }

    void OnStarted() override { RegisterGlobalEvents(); }
    void OnDestroyed() override;

private:
    void Follow(User::PrivateProfile& profile);

    /// The receivers of the handlers on the sources: dropping one ends all of its handlers.
    std::unique_ptr<Tracked> _profileHooks, _globalHooks;
};
