#pragma once
#include "presentation/shell/UiTypes.h"

#include <optional>

/// Plays the tweeners of an object and of its active descendants together, and decides what becomes of the object
/// when they end. A group that comes up while another is playing can wait until all are still.
class UITweenerGroup final : public Engine::Component {
    ENGINE_COMPONENT(UITweenerGroup)

public:
    /// During a play, these are carried out once it has ended, unless the group plays from its current position.
    void Play();
    void PlayBackward();

    /// Collected on first use, and never again.
    const std::vector<Ref<Engine::Tweener>>& Tweeners();
    /// Whether a tweener that the group waits for is running.
    bool ActiveTweeners();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool IsRunning() const;
    void JoinRunning();
    void PlayInternal();
    void TweenFinished();
    void FinishPlay();
    void FinishBackward();
    void ResetAndDeactivate();
    void ShowExtraGraphics(bool shown);
    Routine WaitEnable();
    Routine WaitPlay();
    Routine WaitPlayBackward();
    /// Until this group's own play has ended.
    Routine WaitUntilStill();

    static inline std::vector<Ref<UITweenerGroup>> _runningTweeners;

    bool _playOnEnable = true;
    bool _disableOnFinishForward = false;
    bool _disableAndRestartAfterPlay = false;
    bool _disableOnFinishBackward = true;
    bool _waitOtherTweens = true;
    /// Such a group never waits, and is never waited for.
    bool _playFromCurrentPosition = false;
    bool _ignoreChildren = false;
    /// Shown between the end of a forward play and the start of a backward one.
    std::vector<Ref<Engine::SceneObject>> _controlExtraGraphics;

    std::optional<std::vector<Ref<Engine::Tweener>>> _tweeners;
    bool _waiting = false;
    bool backward = false;
};

/// Tells a group how to treat the tweeners of this object.
class UITweenerControl final : public Engine::Component {
    ENGINE_COMPONENT(UITweenerControl)

public:
    std::vector<Ref<Engine::Tweener>> Tweeners() const;
    bool PlayBackwards() const { return playBackwards; }
    void SetPlayBackwards(bool allowed) { playBackwards = allowed; }
    bool WaitForFinish() const { return waitForFinish; }

    void OnEnabled() override;

private:
    bool playOnEnable = false;
    bool playBackwards = true;
    bool waitForFinish = true;
};
