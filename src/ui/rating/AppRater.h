#pragma once
#include "base/OrderedMap.h"
#include "core/Singleton.h"
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"

/// Once a player has won enough, asks once per installation, after a short wait, whether they would rate the game.
class AppRater final : public Framework::Singleton<AppRater> {
    ENGINE_COMPONENT(AppRater)

public:
    /// From the remote configuration's "AppRater".
    struct Config {
        DESCRIBED(Config)
        bool Enabled = true;
        bool HardEnabled = false;
        bool PrettyPrePopup = false;
        bool ShowApplePopup = true;
        /// The prompt needs strictly more wins than this.
        int MinimumWinCount = 6;
        bool OnlyOnWin = true;
        /// Store pages by a fragment of the operating system's description; "*" matches any.
        OrderedMap<std::string, std::string> Url;

        /// Empty when no entry fits.
        std::string GetOSUrl(const std::string& system) const;
    };
    struct SaveTag {
        static constexpr const char* AskedForRating = "AppRaterAskedForRating";
        static constexpr const char* HasRated = "AppRaterHasRated";
    };

    static bool AskedForRating();
    static bool HasRated();
    static Config GetConfig();
    /// The guarded prompt; whether it was shown.
    static bool AskForRating();

    void ShowRatingPopup(const Config& config);
    void OnOptionSelected(bool accepted, const std::string& option);
    void AppReviewOptionSelected(const std::string& option) { OnOptionSelected(option == "5 stars", option); }
    void AppLikeOptionSelected(const std::string& option);

    // The other phone family's own rating dialog, which this device lacks.
    void askForNewReview(const std::string&, const std::string&, const std::string&, const std::string&,
                         const std::string&) {}
    void continueToRateURL() {}
    void showAppleRating() {}
    void AskLikeGame(const std::string&, const std::string&, const std::string&, const std::string&) {}
    bool isAppleReviewAvailable() const { return false; }

    void OnStarted() override;

private:
    void ShowAndroidReview(const Config& config);
    Routine RatingProcess(std::string title, std::string message, std::string buttonYes, std::string buttonNo);
    Routine DelayedRating();
    void ContinueToRateURL();

    float delay = 2;
    Ref<LocalizationKey> _ratingTitleMessage, _ratingSoftMessage, _ratingHardMessage, _ratingYes, _ratingNo,
        _newRatingSubmit, _newRatingCancel;
};

/// The question itself. Its buttons give the answer and close it; closing it otherwise counts as no.
class RatingPopup final : public PopupWindow {
    ENGINE_COMPONENT(RatingPopup)

public:
    bool Result() const { return _result; }
    bool hasResult() const { return _hasResult; }

    void Setup(const std::string& title, const std::string& message, const std::string& buttonYes,
               const std::string& buttonNo);
    void SetResultTrue();
    void SetResultFalse();

private:
    Ref<Engine::Label> _popupTitleText;
    /// A format with one place for the game's name.
    Ref<LocalizationKey> _popupTitleKey;
    bool _result = false;
    bool _hasResult = false;
};
