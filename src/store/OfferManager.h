#pragma once
#include "core/AppState.h"
#include "core/StateParameter.h"
#include "data/store/StoreData.h"
#include "engine/scene/Component.h"

class BaseItem;
class GameRewardData;
class OfferItem;
namespace User {
struct OfferProfile;
}

/// Keeps the player's offers fresh: fetches them at each login, again when one expires or an event may have made a
/// new one, and pops a new one-time or recurring offer while the player is in the menus. It is a component of the
/// application object.
class OfferManager final : public Engine::Component {
    ENGINE_COMPONENT(OfferManager)

public:
    using OfferPtr = std::shared_ptr<OfferItem>;

    static constexpr int GetOffersMaxRetryCount = 6;
    static constexpr float GetOffersRetryDelay = 10;
    /// Before every fetch that an expiry or an event asks for.
    static constexpr float RequestDelay = 1;
    /// How often expiries are looked for and new offers popped.
    static constexpr float OffersUpdateTime = 1;

    Event<> OffersChanged, OffersIsNewChanged;

    /// At every login.
    void Initialize() { RequestOffers(0); }
    /// Cancels a fetch that is under way. Until the new one succeeds, no offer is reported.
    void RequestOffers(float delay);

    /// The offers have been fetched.
    bool Initialized() const { return _initialized; }
    /// The last offers fetched, even while a new fetch runs.
    const std::shared_ptr<User::OfferProfile>& OfferProfile() const { return _offerProfile; }

    OfferPtr GetMainOffer() const;
    OfferPtr GetSecondaryOffer(int index) const;
    /// Null when there are none.
    const std::vector<OfferPtr>* GetOneTimeOffers() const;
    /// Main and secondary offers only.
    bool HasNewOffers() const;
    bool HasUnclaimedFreeOffers() const;
    /// Tells the server, and clears the new marks of the main and secondary offers.
    void MarkAllOffersAsVisualized();
    void RaiseOffersChangedEvent() const;
    void RaiseOffersIsNewChangedEvent() const;

    // Whether a change may have made a one-time offer, by the store's triggers.
    static bool MatchesMakeOffer(const std::vector<StoreInfo::OneTimeTriggerInfo>& triggers, int current, int previous);
    static bool TrophiesMakeOffer(const std::vector<StoreInfo::OneTimeTriggerInfo>& triggers, int current,
                                  int previous);
    /// `ownedCharacters` counts the new one.
    static bool ItemMakesOffer(const std::vector<StoreInfo::OneTimeTriggerInfo>& triggers, const BaseItem& item,
                               int ownedCharacters);

    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    using AppState = Constants::AppState;

    Routine GetOffersRoutine(float delay);
    void OffersUpdate();
    bool AnyExpired() const;
    void PopOffer(const OfferPtr& offer, int seconds);
    bool CanPop() const;

    void ProcessEnterState(AppState previous, AppState current, const Framework::StateParameter& parameter);
    void ProcessOnDisconnectionEvent();
    void ProcessLeagueChanged(int league);
    void OnMatchesCountChanged(int current, int previous);
    void OnMaxEloChanged(int current, int previous);
    void OnItemOwnedChanged(BaseItem& item);
    void OnRankChanged(int rank, Ref<GameRewardData> reward);

    bool _initialized = false;
    std::shared_ptr<User::OfferProfile> _offerProfile;
    RoutineHandle _getOffersRoutine;
    float _updateTimer = OffersUpdateTime;
};
