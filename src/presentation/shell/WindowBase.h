#pragma once
#include "presentation/shell/WindowBackgroundBase.h"

namespace Engine {
class Tweener;
}

/// A full-screen window of the menu. Nobody opens it: it follows the application's state, coming in with its intro
/// tweeners and leaving with its outro. Its object stays active; only `content` is switched.
class WindowBase : public WindowBackgroundBase {
    ENGINE_COMPONENT(WindowBase)

public:
    /// Not for an intro that a dismissal cut short.
    Event<> FinishedIntroAnimation;
    /// After the content is hidden.
    Event<> FinishedOutroAnimation;

    virtual bool IsAnimating() const;
    /// Logs the tweeners below the content that could take part.
    void ListTweeners() const;
    /// For a back button: the screen before, or else home.
    void Back();

protected:
    void Init() override;
    void Finish() override;
    void Show() override;
    void Dismiss() override;

    /// Redraws from the player's profile. Called after every login, whether the window is shown or not.
    virtual void RefreshState() {}
    /// Collects the tweeners at the first showing; one that is inactive then never takes part.
    virtual void InitializeTweeners();
    virtual void PlayIntro();
    virtual void PlayOutro();
    virtual void CheckAnimationEnd();
    void RaiseFinishedIntroAnimation() { FinishedIntroAnimation.Raise(); }
    void RaiseFinishedOutroAnimation() { FinishedOutroAnimation.Raise(); }

private:
    using Tweeners = std::vector<Ref<Engine::Tweener>>;

    Tweeners Prepare(Tweeners candidates);

    /// Takes the content's tweeners of that group for the intro, in place of the custom lists.
    bool _autoGetTweeners = true;
    int _autoGetAnimationGroup = 1;
    /// The outro is the intro played backwards.
    bool _playReverseOnDismiss = true;
    Tweeners _customIntroTweeners;
    Tweeners _customOutroTweeners;

    Tweeners _introTweeners;
    Tweeners _outroTweeners;
    bool _tweenersInitialized = false;
    bool _playingIntro = false;
    bool _playingOutro = false;
};
