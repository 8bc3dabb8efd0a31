/*
 * Passes the events of the signed-in profile, the state machine and the offer manager on to the
 * hub's own events, so listeners subscribe once and keep their subscription across logins. Two
 * `Tracked` objects stand for the handlers: one for the profile, renewed when `RegisterEvents`
 * finds a player, and one for the neighbouring components, made at the start. Relays carry changes
 * only, so `OnSynchronizationEvent` tells listeners to read the current state.
 */
#include "data/EventHub.h"

#include <utility>

#include "base/Fields.h"
#include "core/FiniteStateMachine.h"
#include "data/user/PrivateProfile.h"
#include "store/OfferManager.h"

DESCRIBE(EventHub)

namespace {

// `Args` is deduced from both events, so source and target must carry the same argument types; a
// mismatch does not compile. The target is captured by reference and has to outlive the hooks.
template <class... Args> void Relay(const Tracked& hooks, Event<Args...>& source, const Event<Args...>& target) {
    source.Add(&hooks, [&target](Args... arguments) { target.Raise(std::forward<Args>(arguments)...); });
}

} // namespace

void EventHub::RegisterEvents() {
    // With nobody signed in, `Follow` does not run, so without this call the hooks on the earlier
    // profile would stay.
    UnregisterEvents();
    if (const auto profile = PlayerServices::Current().SignedInPlayer()) {
        Follow(*profile);
        Log::Debug("EventHub RegisterEvents");
    }
    // Raised without a signed-in player too, so a listener cannot take a profile for granted.
    OnSynchronizationEvent.Raise();
}

void EventHub::Follow(User::PrivateProfile& profile) {
    _profileHooks = std::make_unique<Tracked>();
    const auto relay = [this](auto& source, const auto& target) { Relay(*_profileHooks, source, target); };

    relay(profile.NickNameChanged, NickNameChanged);
    relay(profile.CurrencyChanged, CurrencyChanged);
    relay(profile.LevelChanged, LevelChanged);
    relay(profile.XpChanged, XpChanged);
    profile.RankChanged.Add(_profileHooks.get(), [] { Log::Debug("RaiseRankChanged"); });
    relay(profile.RankChanged, RankChanged);
    relay(profile.ScoreChanged, ScoreChanged);
    relay(profile.TrophiesChanged, TrophiesChanged);
    relay(profile.LeaguePromoted, LeaguePromoted);
    relay(profile.LeagueDemoted, LeagueDemoted);
    // Keep this after the two relays above, since `LeagueChanged` is promised to come after them.
    // Only the league number is passed on; the other three arguments are dropped.
    for (auto* move : {&profile.LeaguePromoted, &profile.LeagueDemoted})
        move->Add(_profileHooks.get(), [this](int league, const auto&...) { LeagueChanged.Raise(league); });
    relay(profile.VipEndingDateChanged, VipEndingDateChanged);
    relay(profile.BattleStats().MatchesCountChanged, MatchesCountChanged);
    relay(profile.BattleStats().MaxEloChanged, MaxEloChanged);
    relay(profile.Tutorial().OnFinishedTutorialStep, FinishedTutorialStep);
    relay(profile.ClanChanged, ClanChanged);
    relay(profile.InboxChanged, InboxChanged);

    relay(profile.Inventory().ItemAmountChanged, ItemAmountChanged);
    relay(profile.Inventory().ItemOwnedChanged, ItemOwnedChanged);
    relay(profile.Inventory().ItemIsNewChanged, ItemIsNewChanged);
    relay(profile.Inventory().ItemSkinChanged, ItemSkinChanged);
    relay(profile.Inventory().ItemEquipped, ItemEquipped);
    relay(profile.EventItemEquippedInLoadout, ItemEquippedInLoadout);
    relay(profile.EventLoadoutSlotChanged, EventLoadoutSlotChanged);
    relay(profile.LoadoutChanged, LoadoutChanged);

    relay(profile.Orders().StateChanged, StateChanged);
    relay(profile.GetChestInventory().ChestSlotChanged, ChestSlotChanged);
    relay(profile.GetChestInventory().ChestSlotHighlight, ChestSlotHighlight);
}

void EventHub::ProcessDisconnection() {
    UnregisterEvents();
    OnDisconnectionEvent.Raise();
}

void EventHub::RegisterGlobalEvents() {
    using Constants::AppState;
    _globalHooks = std::make_unique<Tracked>();
    const auto relayTransition = [this](auto& source, const Event<AppState, AppState>& target) {
        // The state machine's events carry a third argument, which the hub's events leave out.
        // That is why `Relay` does not fit here.
        source.Add(_globalHooks.get(), [&target](AppState from, AppState to, const auto&) { target.Raise(from, to); });
    };
    // Either component may be absent; its events on the hub then stay silent.
    if (const auto states = GetComponent<Framework::FiniteStateMachine<AppState>>()) {
        relayTransition(states->OnLeaveState, OnLeaveState);
        relayTransition(states->OnBetweenStateTransition, OnBetweenStateTransition);
        relayTransition(states->OnEnterState, OnEnterState);
    }
    if (const auto offers = GetComponent<OfferManager>()) {
        Relay(*_globalHooks, offers->OffersChanged, OffersChanged);
        Relay(*_globalHooks, offers->OffersIsNewChanged, OffersIsNewChanged);
    }
}

void EventHub::OnDestroyed() {
    UnregisterGlobalEvents();
    UnregisterEvents();
}
