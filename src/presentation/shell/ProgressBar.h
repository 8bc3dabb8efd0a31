#pragma once
#include "base/Event.h"
#include "presentation/shell/UiTypes.h"

#include <deque>
#include <optional>

/// A bar that rises at a fixed rate to each of its goals in turn. It reaches a lower goal by wrapping past full.
class ProgressBarIncrementor final : public Engine::Component {
    ENGINE_COMPONENT(ProgressBarIncrementor)

public:
    /// Each time it wraps.
    Event<> OnOverflow;

    /// What is not given stays, as do the goals.
    void Setup(std::optional<float> startValue, std::optional<float> growthRate = {}, std::optional<float> delay = {});
    void Fill(float goalValue);
    void Fill(float goalValue, float growthRate);
    /// Dropped while the object is inactive. The delay and the rate are kept for later fills.
    void FillDelayed(float goalValue);
    void FillDelayed(float goalValue, float delay);
    void FillDelayed(float goalValue, float growthRate, float delay);

    float Current() const { return _current; }
    bool HasTarget() const { return !_target.empty(); }

    void OnFrame() override;

private:
    void SetCurrent(float value);
    void OnTargetReached() { _target.pop_front(); }
    Routine FillAfter(float goalValue, float growthRate, float delay);

    Ref<Engine::Image> _fill;
    /// Shows where the bar is heading.
    Ref<Engine::Image> _fillBg;
    /// Full bars a second.
    float _growthRate = 1;
    float _delay = 0;

    std::deque<float> _target;
    float _current = 0;
};

/// The player's score within a rank: a bar, "current / span", the rank's picture and a popup for every gain.
class ProgressBar final : public Engine::Component {
    ENGINE_COMPONENT(ProgressBar)

public:
    void InitXp(int current, int min, int max);
    void InitXpMaxed();
    void OnLevelChanged(int level);
    void OnRankChanged(int rank);
    /// A value outside the range is ignored, until `InitXp` gives the new range.
    void OnXpChanged(int previous, int current, int min, int max);

private:
    void ShowValue(int value, int span);
    Routine ShowValueAfter(float delay, int value, int span);
    Routine ShowGain(int gain);

    Ref<Engine::Label> _progressValue, _levelValue;
    Ref<ProgressBarIncrementor> _progressFill;
    Ref<Engine::Image> _sprite;
    /// A template with a label and tweeners on its root.
    Ref<Engine::SceneObject> _xpPopup;
    float _popupDuration = 1;
    float _incrementDelay = 0;
};

/// Counts a label from one whole number to another each time it is enabled.
class TextFieldIncrementor final : public Engine::Component {
    ENGINE_COMPONENT(TextFieldIncrementor)

public:
    void Setup(int startValue, int endValue);
    void Setup(int startValue, int endValue, float duration);

    void OnCreated() override { SetEnabled(_runOnAwake || _isSetUp); }
    void OnEnabled() override { _elapsed = 0; }
    void OnFrame() override;

private:
    Ref<Engine::Label> _text;
    int _from = 0, _to = 0;
    /// The duration includes the delay, during which nothing is written.
    float _duration = 1, _startDelay = 0;
    bool _runOnAwake = false;

    bool _isSetUp = false;
    float _elapsed = 0;
};
