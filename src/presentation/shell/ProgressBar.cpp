/*
 * Animates the XP bar, its numbers and the popup for a gain. ProgressBar turns XP into a share of
 * the level's span and hands it, after a delay, to ProgressBarIncrementor, which moves towards its
 * queued goals frame by frame. That bar only grows, so a lower goal is reached by running past 1
 * and starting again from 0. Both incrementors enable themselves when given work and disable
 * themselves when done.
 */
#include "presentation/shell/ProgressBar.h"

#include "base/Log.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(ProgressBarIncrementor, FIELDS(_fill, _fillBg, _growthRate, _delay), PROPERTIES(Current))
DESCRIBE(ProgressBar, FIELDS(_progressValue, _progressFill, _xpPopup, _popupDuration, _incrementDelay),
         OPTIONAL(_levelValue, _sprite))
DESCRIBE(TextFieldIncrementor, FIELDS(_text, _from, _to, _duration, _startDelay, _runOnAwake))

namespace {
/// A goal this many steps away counts as reached, so that no step jumps over it.
constexpr float ReachInSteps = 1.5f;
constexpr float XpChangeDelay = 0.2f;
} // namespace

// An omitted value keeps the present setting. A start value moves both bars at once and leaves
// queued goals in place.
void ProgressBarIncrementor::Setup(std::optional<float> startValue, std::optional<float> growthRate,
                                   std::optional<float> delay) {
    _growthRate = growthRate.value_or(_growthRate);
    _delay = delay.value_or(_delay);
    if (!startValue) return;
    _current = *startValue;
    _fill->SetFillAmount(_current);
    _fillBg->SetFillAmount(_current);
}

void ProgressBarIncrementor::Fill(float goalValue) {
    _target.push_back(goalValue);
    SetEnabled(true);
}

void ProgressBarIncrementor::Fill(float goalValue, float growthRate) {
    _growthRate = growthRate;
    Fill(goalValue);
}

void ProgressBarIncrementor::FillDelayed(float goalValue) {
    // A goal given while the object is inactive is dropped, not kept for later.
    if (GetObject().ActiveInHierarchy()) StartRoutine(FillAfter(goalValue, _growthRate, _delay));
}

void ProgressBarIncrementor::FillDelayed(float goalValue, float delay) {
    FillDelayed(goalValue, _growthRate, delay);
}

void ProgressBarIncrementor::FillDelayed(float goalValue, float growthRate, float delay) {
    // The rate and delay are stored, so later calls that omit them use these.
    Setup({}, growthRate, delay);
    FillDelayed(goalValue);
}

Routine ProgressBarIncrementor::FillAfter(float goalValue, float growthRate, float delay) {
    co_await Seconds{delay};
    Fill(goalValue, growthRate);
}

void ProgressBarIncrementor::SetCurrent(float value) {
    // Raised before the value changes, so a listener still reads the old one. After that 1.05
    // becomes 0.05, and exactly 1 becomes 0.
    if (value >= 1) OnOverflow.Raise();
    _current = value >= 1 ? std::fmod(value, 1.0f) : value;
}

void ProgressBarIncrementor::OnFrame() {
    if (!HasTarget()) return SetEnabled(false);

    const float step = _growthRate * Time::Delta();
    // At a rate of 0.5 and a frame of 0.02 seconds the step is 0.01 and the tolerance 0.015, so
    // 0.39 counts as having reached 0.4.
    const float tolerance = step * ReachInSteps;
    // Read before OnTargetReached, so this frame is drawn against the same goal whatever that call
    // does to the queue.
    const float last = _target.back();
    const bool reached = std::abs(_current - _target.front()) <= tolerance;
    const bool wrapsFirst = _current > last + (reached ? tolerance : 0);
    if (reached) {
        Log::Debug("Current = {}, Last = {}{}", _current, last, wrapsFirst ? "False" : "True");
        OnTargetReached();
    } else {
        SetCurrent(_current + step);
    }

    _fill->SetFillAmount(_current);
    // The background shows the final goal, or a full bar while the fill must still wrap: at 0.9
    // with a goal of 0.2 it is 1, and after the wrap 0.2. The tolerance keeps a fill that stopped
    // just above its goal from counting as one that must wrap.
    _fillBg->SetFillAmount(_current > last + (reached ? tolerance : 0) ? 1 : last);
}

void ProgressBar::InitXp(int current, int min, int max) {
    // With 150 XP in a level from 100 to 300 this shows 50 / 200 and a quarter of the bar. max
    // must be above min, as the span is the divisor.
    ShowValue(current - min, max - min);
    _progressFill->Setup(static_cast<float>(current - min) / static_cast<float>(max - min));
}

void ProgressBar::InitXpMaxed() {
    _progressFill->Setup(1.0f);
    _progressValue->SetText("");
}

void ProgressBar::OnLevelChanged(int level) {
    SetNumber(_levelValue, level + 1);
}

void ProgressBar::OnRankChanged(int rank) {
    SetSprite(_sprite, GameCatalog::Get().GetGameData().RankingSprites().at(rank));
}

void ProgressBar::OnXpChanged(int previous, int current, int min, int max) {
    const bool visible = GetObject().ActiveInHierarchy();
    if (max <= min) {
        _progressFill->FillDelayed(1, _incrementDelay);
        if (visible) StartRoutine(ShowValueAfter(_incrementDelay, 0, 0));
        return;
    }

    const float goal = static_cast<float>(current - min) / static_cast<float>(max - min);
    // XP outside the given level changes neither bar nor text; reaching max exactly gives 1 and is
    // outside too.
    if (goal < 0 || goal >= 1) return;
    _progressFill->FillDelayed(goal, XpChangeDelay);
    if (!visible) return;
    StartRoutine(ShowValueAfter(XpChangeDelay, current - min, max - min));
    if (current > previous) StartRoutine(ShowGain(current - previous));
}

void ProgressBar::ShowValue(int value, int span) {
    _progressValue->SetText(Format("{0} / {1}", value, span));
}

Routine ProgressBar::ShowValueAfter(float delay, int value, int span) {
    co_await Seconds{delay};
    ShowValue(value, span);
}

Routine ProgressBar::ShowGain(int gain) {
    const Ref<SceneObject> popup = Instantiate(_xpPopup, Placement{.parent = GetObject(), .active = true});
    // Not left to the routine, which ends when the bar is hidden.
    Destroy(popup, _popupDuration);
    popup->GetComponentInChildren<Label>()->SetText(Format("+{0} XP!", gain));
    co_await NextFrame{};
    // The timed destruction may have come first during the wait.
    if (!popup) co_return;
    for (const Ref<Tweener> tweener : popup->GetComponents<Tweener>()) tweener->PlayForward();
}

void TextFieldIncrementor::Setup(int startValue, int endValue) {
    _from = startValue;
    _to = endValue;
    _isSetUp = true;
    _elapsed = 0;
    SetEnabled(true);
}

void TextFieldIncrementor::Setup(int startValue, int endValue, float duration) {
    _duration = duration;
    Setup(startValue, endValue);
}

void TextFieldIncrementor::OnFrame() {
    // The delay is part of the duration. From 0 to 100 with a delay of 0.5 and a duration of 2,
    // the label is untouched until 0.5 seconds, then starts near 25.
    if (_elapsed > _startDelay && _elapsed < _duration) {
        // Written as a blend of both ends, so that whole numbers fall where the count has always put them.
        const float value =
            _elapsed * static_cast<float>(_to) / _duration + (1 - _elapsed / _duration) * static_cast<float>(_from);
        SetNumber(_text, Math::TruncateToInt(value));
    } else if (_elapsed > _duration) {
        SetNumber(_text, _to);
        SetEnabled(false);
    }
    _elapsed += Time::Delta();
}
