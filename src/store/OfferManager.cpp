/*
 * Holds the last offers fetched from the server and decides when to fetch them again and when to
 * pop one up. Game events and expiries lead to RequestOffers, which starts GetOffersRoutine; its
 * success fills `_offerProfile`, sets `_initialized` and raises the change events. OnFrame runs
 * OffersUpdate about once a second to look for expiries and new offers. The getters report nothing
 * while `_initialized` is false, even though the old profile is still held.
 */
#include "store/OfferManager.h"

#include "app/App.h"
#include "base/Fields.h"
#include "base/Log.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/LeagueData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/OfferItem.h"
#include "data/user/OfferProfile.h"
#include "data/user/PrivateProfile.h"
#include "engine/scene/Time.h"
#include "presentation/shell/PopupManager.h"
#include "server/api/MetagameHandlerClient.h"
#include "store/offers/OfferPopup.h"

DESCRIBE(OfferManager)

namespace {

using Offers = User::OfferProfile::Offers;
using TriggerType = StoreInfo::TriggerType;
using Trigger = StoreInfo::TriggerInfo;

// The app states in which a new offer may pop up. In other states OffersUpdate still looks for
// expiries, but leaves the offers marked as new.
constexpr Constants::AppState PoppingStates[] = {Constants::AppState::Home, Constants::AppState::Weapons,
                                                 Constants::AppState::WeaponUpgrades, Constants::AppState::Characters,
                                                 Constants::AppState::Packs};

const std::vector<StoreInfo::OneTimeTriggerInfo>& OneTimeTriggers() {
    return GameCatalog::Get().GetStoreData().Info().offers.oneTime.triggers;
}

/// Whether the start or the end of some one-time trigger passes the test.
bool AnyTrigger(const std::vector<StoreInfo::OneTimeTriggerInfo>& triggers,
                const std::function<bool(const Trigger&)>& fires, bool endsToo = true) {
    // Both ends of a trigger are optional, so each is tested for presence before it is passed to
    // the test.
    return std::ranges::any_of(triggers, [&](const StoreInfo::OneTimeTriggerInfo& trigger) {
        return (trigger.triggerStart && fires(*trigger.triggerStart)) ||
               (endsToo && trigger.triggerEnd && fires(*trigger.triggerEnd));
    });
}

/// The last league, in list order, whose trophies the count reaches.
const LeagueData* LeagueAt(int trophies) {
    // With leagues that require 0, 100 and 200 trophies, a count of 150 gives the second. The
    // result is null when the count reaches none of them.
    const LeagueData* reached = nullptr;
    for (const Ref<LeagueData>& league : GameCatalog::Get().Leagues())
        if (league->Info().requiredElo <= trophies) reached = league.Get();
    return reached;
}

std::shared_ptr<OfferItem> FirstNew(const Offers& offers) {
    const auto found = std::ranges::find_if(offers, [](const auto& offer) { return !offer->claimed && offer->isNew; });
    return found == offers.end() ? nullptr : *found;
}

bool AnyOf(const Offers& offers, const std::function<bool(const OfferItem&)>& test) {
    return std::ranges::any_of(offers, [&](const auto& offer) { return test(*offer); });
}

} // namespace

void OfferManager::OnCreated() {
    const Ref<EventHub> hub = GetComponent<EventHub>();
    // Without an event hub the state handler is not registered either.
    if (!hub) return;
    hub->OnDisconnectionEvent.Add(this, &OfferManager::ProcessOnDisconnectionEvent);
    hub->LeagueChanged.Add(this, &OfferManager::ProcessLeagueChanged);
    hub->MatchesCountChanged.Add(this, &OfferManager::OnMatchesCountChanged);
    hub->MaxEloChanged.Add(this, &OfferManager::OnMaxEloChanged);
    hub->ItemOwnedChanged.Add(this, &OfferManager::OnItemOwnedChanged);
    hub->RankChanged.Add(this, &OfferManager::OnRankChanged);
    if (const Ref<AppStateManager> states = GetComponent<AppStateManager>())
        states->OnEnterState.Add(this, &OfferManager::ProcessEnterState);
}

void OfferManager::OnDestroyed() {
    // The routine uses this object's members when it resumes, so it must not outlive the object.
    _getOffersRoutine.Stop();
}

void OfferManager::RequestOffers(float delay) {
    _getOffersRoutine.Stop();
    // Clearing the flag also keeps OffersUpdate quiet. Otherwise an expired offer would ask for a
    // new fetch on every pass, and each request would cancel the one before it.
    _initialized = false;
    _getOffersRoutine = StartRoutine(GetOffersRoutine(delay));
}

// Tries up to six times, with ten seconds after each failure. If all of them fail, `_initialized`
// stays false until something calls RequestOffers again.
Routine OfferManager::GetOffersRoutine(float delay) {
    if (delay > 0) co_await Seconds{delay};
    for (int attempt = 0; attempt < GetOffersMaxRetryCount; ++attempt) {
        // The client is looked up anew for each attempt, since a connection may be there by then.
        // A missing client counts as a failed attempt.
        const Ref<MetagameHandlerClient> client = App::MetagameClient();
        const auto answer = client ? client->GetOffers() : nullptr;
        if (answer) co_await answer;
        if (answer && !answer->IsFaulted() && answer->Result()) {
            _offerProfile = answer->Result()->CreateOfferProfile();
            // The profile and the flag are set before the events are raised, so that a handler
            // that calls the getters already sees the new offers.
            _initialized = true;
            RaiseOffersChangedEvent();
            RaiseOffersIsNewChangedEvent();
            co_return;
        }
        Log::Warning("Request offer fail {}", answer ? answer->ErrorMessage() : "without a connection");
        co_await Seconds{GetOffersRetryDelay};
    }
}

OfferManager::OfferPtr OfferManager::GetMainOffer() const {
    if (!_initialized || !_offerProfile || _offerProfile->mainOffers.empty()) return nullptr;
    return _offerProfile->mainOffers.front();
}

OfferManager::OfferPtr OfferManager::GetSecondaryOffer(int index) const {
    if (!_initialized || !_offerProfile) return nullptr;
    // Searches by the offer's own `index` field, not by its position in the list.
    for (const auto& offer : _offerProfile->secondaryOffers)
        if (offer->index == index) return offer;
    return nullptr;
}

const std::vector<OfferManager::OfferPtr>* OfferManager::GetOneTimeOffers() const {
    if (!_initialized || !_offerProfile || _offerProfile->oneTimeOffers.empty()) return nullptr;
    // The pointer leads into the current profile, which the next successful fetch replaces, so a
    // caller should not keep it.
    return &_offerProfile->oneTimeOffers;
}

bool OfferManager::HasNewOffers() const {
    if (!_initialized || !_offerProfile) return false;
    const auto isNew = [](const OfferItem& offer) { return offer.isNew; };
    return AnyOf(_offerProfile->mainOffers, isNew) || AnyOf(_offerProfile->secondaryOffers, isNew);
}

bool OfferManager::HasUnclaimedFreeOffers() const {
    if (!_initialized || !_offerProfile) return false;
    const auto freeToTake = [](const OfferItem& offer) {
        // An offer that does not say whether it is free counts as not free.
        return !offer.claimed && offer.BuyInfo().isFree.value_or(false);
    };
    return AnyOf(_offerProfile->mainOffers, freeToTake) || AnyOf(_offerProfile->secondaryOffers, freeToTake);
}

// Clears the local marks without waiting for an answer from the server. It raises no event, so a
// caller that wants listeners to know raises OffersIsNewChanged afterwards, as ProcessEnterState
// does. One-time and recurring offers lose their mark in PopOffer instead.
void OfferManager::MarkAllOffersAsVisualized() {
    if (!_initialized || !_offerProfile) return;
    if (const Ref<MetagameHandlerClient> client = App::MetagameClient())
        client->VisualizeAllPrimaryAndSecondaryOffers();
    for (const auto& offer : _offerProfile->secondaryOffers) offer->isNew = false;
    for (const auto& offer : _offerProfile->mainOffers) offer->isNew = false;
}

void OfferManager::RaiseOffersChangedEvent() const {
    if (OffersChanged.Count() > 0) OffersChanged.Raise();
}

void OfferManager::RaiseOffersIsNewChangedEvent() const {
    if (OffersIsNewChanged.Count() > 0) OffersIsNewChanged.Raise();
}

void OfferManager::OnFrame() {
    _updateTimer -= Engine::Time::Delta();
    if (_updateTimer >= 0) return;
    // The timer restarts from the full interval, so a long frame causes one pass and not several
    // to catch up.
    _updateTimer = OffersUpdateTime;
    OffersUpdate();
}

// Uses the profile without a null check; OffersUpdate makes that check first.
bool OfferManager::AnyExpired() const {
    const auto expired = [](const OfferItem& offer) { return offer.IsExpired(); };
    return AnyOf(_offerProfile->mainOffers, expired) || AnyOf(_offerProfile->secondaryOffers, expired) ||
           AnyOf(_offerProfile->oneTimeOffers, expired);
}

// An offer waits while another popup is open. It keeps its new mark, so a later pass finds it
// again.
bool OfferManager::CanPop() const {
    const Ref<PopupManager> popups = PopupManager::Instance();
    return popups && popups->Count() == 0;
}

void OfferManager::OffersUpdate() {
    if (!_initialized || !_offerProfile || !App::PrivateUser()) return;
    // Expiry comes before the state and tutorial checks, so stale offers are replaced even where
    // nothing may pop up. The pass ends here because the fetch will bring a new profile.
    if (AnyExpired()) return RequestOffers(RequestDelay);
    if (!std::ranges::count(PoppingStates, App::GetAppStateManager()->CurrentState())) return;
    if (!App::PrivateUser()->Tutorial().IsStepFinished(Constants::TutorialSteps::MenuUpgradeWeapon)) return;

    if (const auto oneTime = FirstNew(_offerProfile->oneTimeOffers); oneTime && CanPop())
        PopOffer(oneTime, oneTime->triggerInfo ? oneTime->triggerInfo->timeout : 0);
    // CanPop is asked again because the one-time offer above may just have opened a popup.
    if (const auto recurring = FirstNew(_offerProfile->recurringOffers); recurring && CanPop()) {
        // The trigger's timeout comes first, then the recurring trigger's frequency, then zero. A
        // recurring offer with no `triggerInfo` and a frequency of 3600 gets an hour.
        const int seconds = recurring->triggerInfo            ? recurring->triggerInfo->timeout
                            : recurring->recurringTriggerInfo ? recurring->recurringTriggerInfo->frequency
                                                              : 0;
        PopOffer(recurring, seconds);
    }
}

// The caller must have checked CanPop, since the popup manager is used here without a null check.
// The offer's time starts now, when it is shown, and not when it was fetched: 600 seconds means
// ten minutes from this call.
void OfferManager::PopOffer(const OfferPtr& offer, int seconds) {
    if (const Ref<MetagameHandlerClient> client = App::MetagameClient()) client->VisualizeOffer(offer->GetUniqueId());
    offer->expiresAt = App::UtcNow() + TimeSpan::FromSeconds(seconds);
    // Without this, FirstNew would return the same offer on the next pass and it would pop up
    // again.
    offer->isNew = false;
    const Ref<PopupManager> popups = PopupManager::Instance();
    if (const Ref<OfferPopup> popup = popups->GetScreen<OfferPopup>()) {
        popup->Setup(offer);
        popups->ShowScreen<OfferPopup>();
    }
    RaiseOffersChangedEvent();
}

void OfferManager::ProcessEnterState(AppState, AppState current, const Framework::StateParameter&) {
    // Entering the packs screen counts as seeing the main and secondary offers, so their marks go
    // at once.
    if (current == AppState::Packs && HasNewOffers()) {
        MarkAllOffersAsVisualized();
        RaiseOffersIsNewChangedEvent();
    }
    SetEnabled(App::GetAppStateManager()->IsOnMenuState());
}

// The old profile is kept, but the getters stop reporting it until a later fetch succeeds.
void OfferManager::ProcessOnDisconnectionEvent() {
    _initialized = false;
    _getOffersRoutine.Stop();
    _getOffersRoutine = {};
}

// Adjusts the held profile in place. It starts no fetch and raises no event itself.
void OfferManager::ProcessLeagueChanged(int league) {
    if (_initialized && _offerProfile && App::PrivateUser()) _offerProfile->UpdateLeague(league);
}

// A trigger fires when its count lies above `previous` and not above `current`. For a trigger at
// 10, going from 9 to 10 or from 8 to 12 fires it, while going from 10 to 11 does not, so it fires
// once as the count rises.
bool OfferManager::MatchesMakeOffer(const std::vector<StoreInfo::OneTimeTriggerInfo>& triggers, int current,
                                    int previous) {
    return AnyTrigger(triggers, [&](const Trigger& trigger) {
        return trigger.type == TriggerType::TotalBattleCount && previous < trigger.totalBattleCount &&
               trigger.totalBattleCount <= current;
    });
}

bool OfferManager::TrophiesMakeOffer(const std::vector<StoreInfo::OneTimeTriggerInfo>& triggers, int current,
                                     int previous) {
    const LeagueData* before = LeagueAt(previous);
    const LeagueData* now = LeagueAt(current);
    // Only a climb to a higher league can make an offer. A count that reaches no league at all
    // makes none.
    if (!before || !now || before->Info().league >= now->Info().league) return false;
    // Leagues that were skipped count too: a climb from league 3 to 5 fires the triggers for 4 and
    // 5, but not the one for 3.
    return AnyTrigger(triggers, [&](const Trigger& trigger) {
        return trigger.type == TriggerType::NewLeagueReached && before->Info().league < trigger.league &&
               trigger.league <= now->Info().league;
    });
}

// Weapons are matched by id alone, characters by id and by how many are owned. Any other kind of
// item makes no offer.
bool OfferManager::ItemMakesOffer(const std::vector<StoreInfo::OneTimeTriggerInfo>& triggers, const BaseItem& item,
                                  int ownedCharacters) {
    if (!item.Owned()) return false;
    // Only the start of a trigger counts for a new item.
    if (dynamic_cast<const WeaponDataItem*>(&item)) {
        return AnyTrigger(
            triggers,
            [&](const Trigger& trigger) {
                return trigger.type == TriggerType::NewWeaponReceived && trigger.weaponId == item.GetUniqueId();
            },
            false);
    }
    if (dynamic_cast<const CharacterDataItem*>(&item)) {
        return AnyTrigger(
            triggers,
            [&](const Trigger& trigger) {
                // The index is compared with a count that includes the new character: an index of
                // 2 passes with three owned, but not with two.
                return trigger.type == TriggerType::NewCharacterReceived && trigger.characterId == item.GetUniqueId() &&
                       trigger.characterUnlockIndex < ownedCharacters;
            },
            false);
    }
    return false;
}

// This handler and the ones below only decide whether to ask the server; the offers themselves
// come with its answer. Because RequestOffers restarts the delay, several events within a second
// lead to a single fetch.
void OfferManager::OnMatchesCountChanged(int current, int previous) {
    if (MatchesMakeOffer(OneTimeTriggers(), current, previous)) RequestOffers(RequestDelay);
}

void OfferManager::OnMaxEloChanged(int current, int previous) {
    if (TrophiesMakeOffer(OneTimeTriggers(), current, previous)) RequestOffers(RequestDelay);
}

void OfferManager::OnItemOwnedChanged(BaseItem& item) {
    if (!App::PrivateUser()) return;
    const int owned = static_cast<int>(App::PrivateUser()->Inventory().OwnedCharacters().size());
    if (ItemMakesOffer(OneTimeTriggers(), item, owned)) RequestOffers(RequestDelay);
}

// Reaching a rank matters only if one of the secondary offers held now unlocks at exactly that
// rank.
void OfferManager::OnRankChanged(int rank, Ref<GameRewardData>) {
    if (!_initialized || !_offerProfile || _offerProfile->secondaryOffers.empty()) return;
    if (AnyOf(_offerProfile->secondaryOffers, [rank](const OfferItem& offer) { return offer.GetUnlockRank() == rank; }))
        RequestOffers(RequestDelay);
}
