#pragma once
#include "match/FeedbackMessage.h"
#include "presentation/shell/UiTypes.h"

/// The local player's banners for notable moments, the floating lines of points, their running total and the count of
/// kills in a row. One lives in the HUD scene; the static calls do nothing without it.
class FeedbackMessages final : public Engine::Component {
    ENGINE_COMPONENT(FeedbackMessages)

public:
    using Message = FeedbackMessage;
    using AnimationType = FeedbackAnimation;

    /// The text of one kind.
    struct Translation {
        DESCRIBED(Translation)
        Message message = Message::None;
        Ref<LocalizationKey> key;
    };

    static constexpr int points_headShot = 5, points_kill = 100, points_killAssist = 50, points_revenge = 10,
                         points_flagCapture = 200, points_flagRecover = 100, points_flagSteal = 50,
                         points_conquest = 100, points_contest = 50;
    /// Seconds within which kills chain, and within which points add up.
    static constexpr float delay_multiKill = 8, delay_pointsAccumulation = 4;

    static Ref<FeedbackMessages> Instance() { return _instance; }
    static void ShowMessage(Message message, AnimationType animationType);
    static void EarnPoints(Message message, int pointsQuantity);
    static void RegisterKill();

    bool DontShowMessages() const { return _dontShowMessages; }
    void SetDontShowMessages(bool dont) { _dontShowMessages = dont; }
    const std::string& MessageTranslated() const { return messageTranslated; }
    int AccumulatedPoints() const { return accumulatedPoints; }
    int KilledInARow() const { return killedInARow; }

    void ResetMultikill() { killedInARow = 0; }
    void ResetAccumulation() { accumulatedPoints = 0; }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Show(Message message, AnimationType animationType);
    void Earn(Message message, int points);
    void Register();
    const Translation* TranslationOf(Message message) const;

    static inline Ref<FeedbackMessages> _instance;

    Ref<Engine::SceneObject> bg, particles, icon;
    std::vector<Ref<Engine::SceneObject>> pointsPool;
    Ref<Engine::Label> titleText, pointsTotalText;
    /// The banner: index 0 plays the levels, 1 the revenge.
    std::vector<Ref<Engine::Tweener>> playables;
    std::vector<Translation> translatedMessages;

    int poolerIndex = 0, accumulatedPoints = 0, killedInARow = 0;
    std::string messageTranslated;
    std::vector<Ref<Engine::Label>> pointsTexts;
    std::vector<Ref<Engine::Tweener>> pointsTweeners, pointsTotalTweeners;
    bool _dontShowMessages = false;
};
