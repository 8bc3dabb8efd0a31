/*
 * Decides whether to ask the player for a rating, shows the question and acts on the answer. At
 * start the win count is checked, and after a delay AskForRating tests the saved flags, the
 * connection and the remote configuration. The popup then runs as a routine that waits for it to
 * close, reads its result, reports the choice to analytics and, on a yes, opens the store page.
 * Two saved flags, asked and rated, stop the automatic prompt from coming back.
 */
#include "ui/rating/AppRater.h"

#include "app/App.h"
#include "core/services/BuildInfo.h"
#include "core/services/RemoteConfig.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Preferences.h"
#include "engine/system/Application.h"
#include "platform/SystemInfo.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "services/analytics/StoreEvents.h"

using namespace Engine;

DESCRIBE(AppRater::Config,
         FIELDS(Enabled, HardEnabled, PrettyPrePopup, ShowApplePopup, MinimumWinCount, OnlyOnWin, Url))
DESCRIBE(AppRater,
         FIELDS(delay, _ratingTitleMessage, _ratingSoftMessage, _ratingHardMessage, _ratingYes, _ratingNo,
                _newRatingSubmit, _newRatingCancel),
         PROPERTIES(AskedForRating, HasRated))
DESCRIBE(RatingPopup, FIELDS(_popupTitleText, _popupTitleKey), PROPERTIES(Result, hasResult),
         METHODS(SetResultTrue, SetResultFalse))

namespace {

constexpr const char* AnyOperatingSystem = "*";

} // namespace

// Takes the first entry whose key occurs in the system's description, so with several fitting
// fragments their order in the map decides. The "*" entry is passed over in the loop because it is
// the fallback, wherever it stands in the map.
std::string AppRater::Config::GetOSUrl(const std::string& system) const {
    for (const auto& [fragment, link] : Url)
        if (fragment != AnyOperatingSystem && system.find(fragment) != std::string::npos) return link;
    return Url.ValueOr(AnyOperatingSystem);
}

bool AppRater::AskedForRating() {
    return Preferences::GetInt(SaveTag::AskedForRating) != 0;
}

bool AppRater::HasRated() {
    return Preferences::GetInt(SaveTag::HasRated) != 0;
}

AppRater::Config AppRater::GetConfig() {
    return *Vexlo::Modules::RemoteConfig::Get<Config>("AppRater");
}

void AppRater::OnStarted() {
    if (!App::IsValid() || !App::PrivateUser()) return;
    // With the default minimum of 6, a player with 6 wins is not asked and one with 7 is.
    if (App::PrivateUser()->BattleStats().wins > GetConfig().MinimumWinCount) StartRoutine(DelayedRating());
}

// The remaining conditions are tested after the wait, so a connection lost in the meantime still
// prevents the prompt.
Routine AppRater::DelayedRating() {
    co_await Seconds{delay};
    AskForRating();
}

bool AppRater::AskForRating() {
    if (AskedForRating() || HasRated() || Application::NetworkReachability() == Application::Reachability::None)
        return false;
    const Config config = GetConfig();
    // Leaving here does not set the asked flag, so a player can still be asked once the
    // configuration enables the prompt.
    if (!config.Enabled || !Instance()) return false;
    Instance()->ShowRatingPopup(config);
    // Asked once per installation, whatever the answer.
    Preferences::SetInt(SaveTag::AskedForRating, 1);
    Preferences::Save();
    return true;
}

void AppRater::ShowRatingPopup(const Config& config) {
    ShowAndroidReview(config);
    Analytics::ShowReviewPopup(true);
}

void AppRater::ShowAndroidReview(const Config& config) {
    const std::string message = (config.HardEnabled ? _ratingHardMessage : _ratingSoftMessage)->GetLocalized();
    StartRoutine(RatingProcess(_ratingTitleMessage->GetLocalized(), message, _newRatingSubmit->GetLocalized(),
                               _newRatingCancel->GetLocalized()));
}

// The texts are taken by value because the routine outlives the call that starts it, and
// references to the caller's temporaries would dangle after the first wait.
Routine AppRater::RatingProcess(std::string title, std::string message, std::string buttonYes, std::string buttonNo) {
    const Ref<RatingPopup> popup = PopupManager::Instance()->ShowScreen<RatingPopup>();
    if (!popup) co_return;
    popup->Setup(title, message, buttonYes, buttonNo);
    co_await Until{[popup] { return !popup || !popup->IsActive(); }};
    // The popup may have been destroyed during the wait, so it is tested again before its result
    // is read. A vanished popup counts as a cancel.
    const bool accepted = popup && popup->Result();
    OnOptionSelected(accepted, accepted ? "review" : "cancel");
}

void AppRater::OnOptionSelected(bool accepted, const std::string& option) {
    if (!accepted) return Analytics::CancelReviewSelected(option);
    Analytics::ReviewAppSelected(option);
    ContinueToRateURL();
}

// Goes straight to the prompt, without the checks of AskForRating.
void AppRater::AppLikeOptionSelected(const std::string& option) {
    if (option == "like") ShowRatingPopup(GetConfig());
}

void AppRater::ContinueToRateURL() {
    // The flag records that the player agreed, set before the store page is looked up; it does not
    // tell whether a review was written.
    Preferences::SetInt(SaveTag::HasRated, 1);
    const std::string link = GetConfig().GetOSUrl(Platform::SystemInfo::OperatingSystem());
    if (!link.empty()) Application::OpenLink(link);
}

void RatingPopup::Setup(const std::string&, const std::string&, const std::string&, const std::string&) {
    // Clears any earlier answer, so that closing without a button reads as no.
    _result = false;
    _hasResult = false;
    const std::string product = Vexlo::Core::BuildInfo::Data().value_or(Vexlo::Core::BuildInfoData()).ProductName;
    SetText(_popupTitleText, Text::ToUpper(_popupTitleKey->GetLocalized(product)));
}

void RatingPopup::SetResultTrue() {
    // The answer has to stand before Back closes the popup, since RatingProcess reads it once the
    // popup is inactive.
    _result = true;
    _hasResult = true;
    Back();
}

void RatingPopup::SetResultFalse() {
    _result = false;
    _hasResult = true;
    Back();
}
