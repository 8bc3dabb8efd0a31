#pragma once
#include "base/DateTime.h"
#include "core/localization/LocalizationKey.h"
#include "engine/math/Color.h"
#include "presentation/shell/PopupWindow.h"

namespace Engine {
class Image;
class Label;
class Tweener;
} // namespace Engine
class ChestDataItem;
class PendingChest;
class StorePackData;

/// The VIP offer: the subscription periods on sale, one of them picked, and a button that subscribes through billing.
class SubscriptionPopUp final : public PopupWindow {
    ENGINE_COMPONENT(SubscriptionPopUp)

public:
    static constexpr const char* ShownTimesKey = "SubscriptionShownTimes";
    // Where the popup is opened from, for analytics.
    static constexpr const char* FromDailyChest = "DailyChest";
    static constexpr const char* FromFreeChestStore = "FreeChestStore";
    static constexpr const char* FromQueueChest = "QueueChest";
    static constexpr const char* FromQuestsPopup = "QuestsPopup";
    static constexpr const char* FromSilencerButton = "SilencerButtonOnUpgradeScreen";

    /// One period on sale, with its pack and its place in the popup.
    struct SubscriptionPeriod {
        DESCRIBED(SubscriptionPeriod)
        std::string name;
        Ref<StorePackData> storePackData;
        Ref<LocalizationKey> title, titleDescription, subscribeButtonText, subscribeButtonTopInfo;
        Ref<Engine::Image> glow, border;
        Ref<Engine::Label> text;
        Ref<Engine::Tweener> tweener;
        std::string localizedCost;
    };

    /// Opens the popup; `cameFrom` names the screen, for analytics.
    static void Open(const std::string& cameFrom);
    void Setup(const std::string& cameFrom);
    void ClickedSubscriptionPeriod(int selectedIndex);
    void ClickedSubscribe() { StartRoutine(Subscribe()); }
    void ClickedCloseButton();

    void Show() override;

    Ref<StorePackData> Current;

private:
    Routine Subscribe();
    Routine PlaySucceessFeedback();
    void ChestAdded(std::shared_ptr<PendingChest> pending);
    void StopListening();
    bool HasChests() const;

    Ref<Engine::SceneObject> titleDescriptionObject;
    Ref<Engine::Label> titleDescription, title;
    Ref<Engine::SceneObject> subscribeButtonTopInfoObject;
    Ref<Engine::Label> subscribeButtonTopInfo, subscribeButtonText;
    Ref<Engine::Tweener> closeButtonTweener;
    Color selected = Color::White, neutral = Color::White;
    float delayToAppearCloseButton = 3;
    std::vector<SubscriptionPeriod> subscriptionPeriods;
    Ref<LocalizationKey> _purchaseErrorTitle, _purchaseErrorContent;
    Ref<Engine::Tweener> _successFeedback;

    int rewardIndex = 0;
    int _selectedIndex = 0;
    std::string _analyticsCameFrom;
    Subscription _chestListener = Subscription::None;
};

/// Keeps the end of VIP in step with billing: each active subscription that billing reports moves it to half a day
/// past the subscription's end, and never earlier.
class SubscriptionManager final : public Engine::Component {
    ENGINE_COMPONENT(SubscriptionManager)

public:
    void IapSubscriptionUpdateEvent(DateTime expirationDate);

    void OnStarted() override;
    void OnDestroyed() override;
};
