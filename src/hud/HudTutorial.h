#pragma once
#include "presentation/shell/UiTypes.h"

#include <functional>

namespace Engine {
class Collider;
}
class HelperThumb;
class TutorialMessage;

/// The overlay of a tutorial match: the message panel, the aim and move hints, a background that may block touches,
/// and the panel that ends the tutorial. Each panel slides in and out by its tweener.
class HudTutorial final : public Engine::Component {
    ENGINE_COMPONENT(HudTutorial)

public:
    void DisplayMessage(const std::string& msg);
    /// A lesson's words for the controls in use: `byKeys`, where the lesson has them, while the keys and the mouse
    /// are in use, else `byTouch`.
    void DisplayMessage(const Ref<LocalizationKey>& byTouch, const Ref<LocalizationKey>& byKeys);
    void CompleteStep(uint32_t step);
    void ShowMessagePanel(bool active);
    void ShowBg(bool active, bool block);
    void ShowAimTutorial(bool active);
    void ShowMoveTutorial(bool active);
    void ShowTutorialEnd(std::function<void()> continueCallback);
    void TutorialEndContinue();
    void ShowTutorialEndFeedback();
    void SetThumbTarget(Ref<Engine::Collider> target);
    void StopThumb();

    void OnCreated() override;

private:
    /// Shows a panel from the start of its animation, or plays it back and then hides it.
    void Play(const Ref<Engine::Tweener>& panel, bool active, void (HudTutorial::*hide)());
    void HideMessage();
    void HideBg();
    void HideAim();
    void HideMove();
    Routine ContinueLater();

    Ref<Engine::SceneObject> _completeFeedback;
    Ref<Engine::Tweener> _bg, _aimTutorial, _moveTutorial, _endTutorial;
    Ref<TutorialMessage> _message;
    Ref<HelperThumb> _helperThumb;
    std::function<void()> _tutorialEndContinueCallback;
};
