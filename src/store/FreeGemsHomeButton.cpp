/*
 * Plays a rewarded video with the game's sound muted, and grants the reward once the video reports
 * that it was displayed. ShowRewardedAd starts the video, and its callback leads to ApplyReward,
 * which updates the local profile under the daily limits and then shows the gain.
 */
#include "store/FreeGemsHomeButton.h"

#include "app/App.h"
#include "base/Fields.h"
#include "base/Format.h"
#include "core/localization/LocalizationKey.h"
#include "data/rewards/GameRewardData.h"
#include "data/user/PrivateProfile.h"
#include "presentation/audio/CoreAudioPlayer.h"
#include "presentation/shell/NotificationManager.h"
#include "progression/UIRewardAnimation.h"
#include "server/api/MetagameHandlerClient.h"
#include "services/ads/Ads.h"
#include "services/analytics/StoreEvents.h"

DESCRIBE(FreeGemsHomeButton, FIELDS(_reward), OPTIONAL(_button, _noVideoKey, _rewardedKey), METHODS(ShowRewardedAd))

namespace {

constexpr const char* AnalyticsLocation = "AdsFreeGems";
constexpr int HardCurrencyFlyIn = 1;

} // namespace

void FreeGemsHomeButton::ShowRewardedAd() {
    Analytics::PressedVideoRewardButton();
    // Every mute needs its unmute: the callback does it when a video was shown, and the code after
    // Show does it when none was.
    CoreAudioPlayer::MuteAll();
    const bool shown =
        Vexlo::Modules::Ads::Show(Vexlo::Modules::Ad::Video, AnalyticsLocation, [button = Ref(this)](bool displayed) {
            CoreAudioPlayer::UnmuteAll();
            // The callback can run long after the press, so the captured reference is tested
            // before it is used.
            if (displayed && button) button->ApplyReward();
        });
    if (shown) return;
    CoreAudioPlayer::UnmuteAll();
    if (_noVideoKey) NotificationManager::Toast(_noVideoKey->GetLocalized());
}

void FreeGemsHomeButton::ApplyReward() {
    // The server grants its own copy, by the same limits.
    if (const Ref<MetagameHandlerClient> client = App::MetagameClient()) client->ApplyAdsReward();
    const auto profile = App::PrivateUser();
    const DateTime now = App::UtcNow();
    // Past the limit nothing changes locally and no toast appears. The check and the count use the
    // same `now`, so both judge one moment.
    if (!profile->Ads().CanWatch(now)) return;
    profile->Ads().CountVideo(now);
    const Reward& reward = _reward->Info().reward;
    profile->ApplyRewards(reward.Rewards());
    if (reward.currency) UIRewardAnimation::Animate(HardCurrencyFlyIn, reward.Hard(), Ref(&GetObject()), nullptr);
    if (_rewardedKey && reward.Hard() > 0)
        NotificationManager::Toast(_rewardedKey->GetLocalized(ToText(reward.Hard())));
}
