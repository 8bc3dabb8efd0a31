/*
 * Follows one layer of a graph: a current state that fades in over the states it replaced.
 * `Advance` moves their progress, gathers events and then takes at most one transition; `Mix` only
 * reads, handing the clips with their weights to the mixer. The pace of the current state and the
 * set of transitions whose conditions hold are cached by state and parameter version, so a frame
 * in which no parameter changes repeats little work. The layer keeps pointers into the graph,
 * which must outlive it.
 */
#include "engine/animation/LayerPlayback.h"

#include "engine/animation/PoseMixer.h"

#include <array>
#include <bit>
#include <limits>

namespace Engine {
namespace {

/// A fading state that counts for less than this is dropped, so that rapid transitions do not pile them up.
constexpr float NegligibleShare = 0.01f;

/// 1 at a blend point, falling to 0 where the position has gone all the way towards any other.
float Influence(const AnimatorState& state, const AnimatorState::BlendPoint& point, Vector2 position) {
    // With points at 0, 1 and 3 on one axis and the position at 1.5, the influences are 0, 0.75
    // and 0.25: the point at 1 has gone a quarter of the way towards 3, and the point at 3 three
    // quarters of the way towards 1.
    float influence = 1;
    for (const AnimatorState::BlendPoint& other : state.blend) {
        const Vector2 towards = other.at - point.at;
        // Skips the point itself and others at the same place, which would divide by zero.
        if (towards == Vector2::Zero) continue;
        influence = std::min(influence, 1 - Vector2::Dot(position - point.at, towards) / towards.SquaredLength());
    }
    return std::max(influence, 0.0f);
}

/// Blends of up to this many points keep their influences on the stack, so that each is worked out once.
constexpr size_t MostKeptInfluences = 16;

/// Where a state stands among its blend points; nowhere for a single clip.
Vector2 BlendPosition(const AnimatorState& state, const AnimatorParameters& parameters) {
    if (state.clip) return Vector2::Zero;
    return {parameters.Get(state.blendX), parameters.Get(state.blendY)};
}

/// What multiplies a state's own speed.
float SpeedFactor(const AnimatorState& state, const AnimatorParameters& parameters) {
    return state.speedParameter.IsEmpty() ? 1 : parameters.Get(state.speedParameter);
}

/// Calls `visit(clip, weight)` for what a state plays at `position`; the weights add up to 1.
template <class Visit> void ForEachClip(const AnimatorState& state, Vector2 position, Visit visit) {
    // A single clip takes precedence over any blend points.
    if (state.clip) return visit(state.clip, 1.0f);
    std::array<float, MostKeptInfluences> kept{};
    // A larger blend works out each influence again in the second loop instead of allocating.
    const bool keeps = state.blend.size() <= kept.size();
    float total = 0;
    for (size_t i = 0; i < state.blend.size(); ++i) {
        const float influence = Influence(state, state.blend[i], position);
        if (keeps) kept[i] = influence;
        total += influence;
    }
    for (size_t i = 0; i < state.blend.size(); ++i) {
        const float influence = keeps ? kept[i] : Influence(state, state.blend[i], position);
        // Influences of 0.6 and 0.2 become weights of 0.75 and 0.25. The test also means that
        // `total` is above 0 wherever it divides.
        if (influence > 0) visit(state.blend[i].clip, influence / total);
    }
}

LayerPlayback::Pace PaceAt(const AnimatorState& state, Vector2 position, float speedFactor) {
    // A state that plays nothing gains 1 per second, so the `after` of its transitions counts in
    // seconds at normal speed.
    float rate = state.clip || !state.blend.empty() ? 0 : 1;
    Ref<AnimationClip> strongest;
    float greatest = 0;
    ForEachClip(state, position, [&](const Ref<AnimationClip>& clip, float weight) {
        // Rates are averaged, not lengths: clips of 1 and 2 seconds at equal weight give 0.5 +
        // 0.25 = 0.75 progress per second, which all of them share.
        rate += weight / clip->Length();
        // On a tie the earlier clip stays the strongest, and it alone supplies the events of the
        // blend.
        if (weight <= greatest) return;
        greatest = weight;
        strongest = clip;
    });
    return {rate * state.speed * speedFactor, strongest};
}

LayerPlayback::Pace PaceOf(const AnimatorState& state, const AnimatorParameters& parameters) {
    return PaceAt(state, BlendPosition(state, parameters), SpeedFactor(state, parameters));
}

} // namespace

LayerPlayback::LayerPlayback(const AnimatorLayer& layer, const SceneObject& root)
    : _layer(&layer), _weight(layer.weight) {
    // `_current` must point at a state from here on, as the other methods follow it without a
    // test.
    if (layer.states.empty()) throw Error(ErrorKind::Argument, "An animator layer needs a state");
    _current = {&*layer.states.begin()};
    for (const std::string& name : layer.mask) _mask.push_back(root.FindDescendant(name));
}

const LayerPlayback::NamedState* LayerPlayback::Find(AnimatorKey state) const {
    for (const NamedState& each : _layer->states) {
        if (state == each.first) return &each;
    }
    return nullptr;
}

bool LayerPlayback::Play(AnimatorKey state, float progress) {
    const NamedState* found = Find(state);
    // Leaves the layer untouched, so that `Animator::Play` can try the next one.
    if (!found) return false;
    _current = {found, progress};
    // The next `Advance` then counts no time, so the state is first posed at exactly the progress
    // asked for.
    _justPlaced = true;
    _fading.clear();
    _faded = 1;
    return true;
}

void LayerPlayback::Advance(float seconds, AnimatorParameters& parameters, std::vector<AnimationEvent>& events) {
    if (std::exchange(_justPlaced, false)) seconds = 0;
    const float before = _current.progress;
    const Pace pace = CurrentPace(parameters);
    // A layer of weight 0 still moves on and takes transitions; it just gathers no events and
    // mixes nothing.
    _current.progress += seconds * pace.progressPerSecond;
    // A kept clip that has since gone throws here, as it would have where the pace was worked out.
    if (pace.strongest.GetHandle() != Handle{} && _weight > 0)
        pace.strongest->CollectEvents(before, _current.progress, events);

    // States that fade out keep moving at their own pace, but send no events.
    for (Playing& playing : _fading)
        playing.progress += seconds * PaceOf(playing.state->second, parameters).progressPerSecond;
    // The absolute value lets a fade finish while the animator runs backwards.
    _faded = std::min(_faded + std::abs(seconds) * _fadeRate, 1.0f);
    if (_faded >= 1) _fading.clear();

    // Checked after the move and also when `seconds` is 0, which is how `Update(0)` takes due
    // transitions. The new state starts to move at the next `Advance`.
    if (const AnimatorTransition* transition = DueTransition(parameters)) {
        parameters.UseTriggers(transition->when);
        Take(*transition);
    }
}

// Looks in two stages. An unchanged version settles it at once; after a change, the position and
// speed factor are compared, so a parameter that does not steer this state costs no new pass over
// its clips.
LayerPlayback::Pace LayerPlayback::CurrentPace(const AnimatorParameters& parameters) {
    if (_kept.state == _current.state && _kept.parametersVersion == parameters.Version()) return _kept.pace;
    const AnimatorState& state = State();
    const Vector2 position = BlendPosition(state, parameters);
    const float speedFactor = SpeedFactor(state, parameters);
    const std::array inputs{std::bit_cast<uint32_t>(position.x), std::bit_cast<uint32_t>(position.y),
                            std::bit_cast<uint32_t>(speedFactor)};
    if (_kept.state != _current.state || _kept.inputs != inputs)
        _kept = {_current.state, 0, inputs, PaceAt(state, position, speedFactor)};
    // Stamped in both cases, so that the next call at this version returns at the top.
    _kept.parametersVersion = parameters.Version();
    return _kept.pace;
}

const AnimatorTransition* LayerPlayback::DueTransition(const AnimatorParameters& parameters) const {
    const std::vector<AnimatorTransition>& fromAny = _layer->fromAny;
    const std::vector<AnimatorTransition>& own = State().transitions;
    // One bit stands for each transition, and the mask has 64.
    if (fromAny.size() + own.size() > std::numeric_limits<uint64_t>::digits) return DueTransitionAfresh(parameters);
    // Conditions change only with the state or the version, so they are cached; progress changes
    // from frame to frame and is compared below.
    if (_holding.state != _current.state || _holding.parametersVersion != parameters.Version()) {
        _holding.state = _current.state;
        _holding.parametersVersion = parameters.Version();
        _holding.open = 0;
        // Bit order is priority: with two transitions from any state, they take bits 0 and 1, and
        // the state's own begin at bit 2.
        for (size_t i = 0; i < fromAny.size(); ++i)
            if (Opens(fromAny[i], parameters)) _holding.open |= uint64_t{1} << i;
        for (size_t i = 0; i < own.size(); ++i)
            if (parameters.Holds(own[i].when)) _holding.open |= uint64_t{1} << (fromAny.size() + i);
    }
    // The first whose condition holds and whose wait is over, from any state first, as `DueTransitionAfresh` finds it.
    const float progress = std::abs(_current.progress);
    // `open & (open - 1)` drops the lowest set bit. With two transitions from any state, an `open`
    // of binary 110 tries `fromAny[1]` and then `own[0]`.
    for (uint64_t open = _holding.open; open != 0; open &= open - 1) {
        const auto i = static_cast<size_t>(std::countr_zero(open));
        const AnimatorTransition& transition = i < fromAny.size() ? fromAny[i] : own[i - fromAny.size()];
        // Progress is compared without its sign, so a state played backwards also reaches its
        // transitions.
        if (progress >= transition.after) return &transition;
    }
    return nullptr;
}

bool LayerPlayback::Opens(const AnimatorTransition& fromAny, const AnimatorParameters& parameters) const {
    // Without the second test, a bool that stays set would restart its target state on every step.
    return parameters.Holds(fromAny.when) &&
           (fromAny.to.Text() != StateName() || parameters.NeedsTrigger(fromAny.when));
}

const AnimatorTransition* LayerPlayback::DueTransitionAfresh(const AnimatorParameters& parameters) const {
    const auto isDue = [&](const AnimatorTransition& transition) {
        return std::abs(_current.progress) >= transition.after && parameters.Holds(transition.when);
    };
    for (const AnimatorTransition& transition : _layer->fromAny) {
        if (isDue(transition) && (transition.to.Text() != StateName() || parameters.NeedsTrigger(transition.when)))
            return &transition;
    }
    const auto own = std::ranges::find_if(State().transitions, isDue);
    return own == State().transitions.end() ? nullptr : &*own;
}

void LayerPlayback::Take(const AnimatorTransition& transition) {
    // Must run before `_faded` is reset. If a transition comes at half a fade, the old state's
    // share of 1 becomes 0.5 and the current state joins with 0.5, so the mix goes on from what
    // was showing.
    for (Playing& playing : _fading) playing.share *= 1 - _faded;
    _fading.push_back({_current.state, _current.progress, _faded});
    // A transition without a fade empties the list, for the new state counts in full at once.
    std::erase_if(_fading,
                  [&](const Playing& playing) { return playing.share < NegligibleShare || transition.fade <= 0; });

    _current = {&Require(Find(transition.to))};
    _faded = transition.fade > 0 ? 0 : 1;
    // A fade of 0.25 seconds gives a rate of 4 per second.
    _fadeRate = transition.fade > 0 ? 1 / transition.fade : 0;
}

void LayerPlayback::Mix(PoseMixer& mixer, SceneObject& root, const AnimatorParameters& parameters) const {
    if (_weight <= 0) return;
    const auto add = [&](const Playing& playing, float share) {
        const AnimatorState& state = playing.state->second;
        ForEachClip(state, BlendPosition(state, parameters), [&](const Ref<AnimationClip>& clip, float weight) {
            // `TimeAt` turns the shared progress into each clip's own time, which keeps clips of
            // different lengths in step.
            mixer.Add(root, *clip, clip->TimeAt(playing.progress), weight * share);
        });
    };
    // The shares are relative to what is fading out. With `_faded` at 0.25, shares of 0.5 and 0.5
    // count 0.375 each and the current state 0.25, 1 in all.
    for (const Playing& playing : _fading) add(playing, playing.share * (1 - _faded));
    add(_current, _faded);
    // Closes this layer, so what the next one adds is mixed apart from it.
    mixer.EndLayer(_weight, _mask);
}

} // namespace Engine
