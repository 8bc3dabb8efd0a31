/*
 * Flies pooled icons out of an origin into a ring and on to a target. `_Animate` clears the
 * previous run of the same reward index, then starts one routine for the burst and one for each
 * icon's flight. The routines look the reward up again by index, and the run ends when the count
 * of icons still to arrive reaches zero. Requests can also wait in a static queue, which the live
 * instance plays when it is enabled. The pools are built in `OnStarted`, and icons can fly only
 * after that.
 */
#include "progression/UIRewardAnimation.h"

#include "app/App.h"
#include "base/Fields.h"
#include "base/ScopeExit.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/scene/Time.h"
#include "engine/ui/LayoutRect.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(UIRewardAnimation::RewardElement, FIELDS(sceneObject, layoutRect, explosionPosition))
DESCRIBE(UIRewardAnimation::Reward, FIELDS(poolerSize, rewardTemplate, target, animating, index, elementsToArriveTarget,
                                           singleRadius, initialGoToDelay))
DESCRIBE(UIRewardAnimation,
         FIELDS(_rewards, explosionDistance, explosionTime, goToTargetTime, delayGoToTarget, delayCollect,
                explosionDistanceVariation, delayBetweenCachedAnimaitons, playingCachedAnimations),
         PROPERTIES(CachedAnimationCount))

namespace {

constexpr float DegreesToRadians = 0.017453292f;
constexpr float CachedStartDelay = 1;

Ref<SceneObject> Existing(const Ref<SceneObject>& object) {
    return object ? object : nullptr;
}

} // namespace

// Built on first use and held apart from any instance, so events can be queued before the
// component exists and stay there after it is destroyed.
std::vector<UIRewardAnimation::UIRewardAnimationEvent>& UIRewardAnimation::CachedAnimationEvents() {
    static std::vector<UIRewardAnimationEvent> events;
    return events;
}

void UIRewardAnimation::Animate(int rewardIndex, int rewardAmount, Ref<SceneObject> origin, Ref<SceneObject> target) {
    if (_instance) _instance->_Animate(rewardIndex, rewardAmount, origin, target);
}

void UIRewardAnimation::CacheAnimation(UIRewardAnimationEvent animEvent) {
    CachedAnimationEvents().push_back(std::move(animEvent));
}

void UIRewardAnimation::PlayCachedAnimations(bool delayed) {
    if (!_instance || _instance->playingCachedAnimations || CachedAnimationEvents().empty()) return;
    // On a hidden instance the queue is left as it is, and `OnEnabled` tries again.
    if (!_instance->GetObject().ActiveInHierarchy()) return;
    _instance->StartRoutine(_instance->PlayCachedDelayed(delayed));
}

void UIRewardAnimation::OnCreated() {
    // The first instance keeps the role and a later one removes itself. `OnDestroyed` compares
    // before it clears `_instance`, so the end of a duplicate does not unregister the first.
    if (_instance && _instance != this) return Engine::Destroy(Ref<Object>(this));
    _instance = this;
}

void UIRewardAnimation::OnStarted() {
    InstantiatePools();
}

void UIRewardAnimation::OnEnabled() {
    PlayCachedAnimations(true);
}

void UIRewardAnimation::OnDestroyed() {
    // The routines stop first, because they move icons that live in the pools destroyed next.
    StopAllRoutines();
    for (Reward& reward : _rewards)
        if (reward.rewardPool) Engine::Destroy(reward.rewardPool);
    if (_instance == this) _instance = nullptr;
}

bool UIRewardAnimation::IsAnimating(int rewardIndex) const {
    return rewardIndex >= 0 && rewardIndex < std::ssize(_rewards) &&
           _rewards[static_cast<size_t>(rewardIndex)].animating;
}

// Null for an index out of range. The routines use the result without a test: they start only
// after the index was found valid, so `_rewards` must not shrink while they run.
UIRewardAnimation::Reward* UIRewardAnimation::RewardAt(int rewardIndex) {
    return rewardIndex >= 0 && rewardIndex < std::ssize(_rewards) ? &_rewards[static_cast<size_t>(rewardIndex)]
                                                                  : nullptr;
}

// Makes `poolerSize` hidden icons per reward once. Later runs show and hide these same icons
// instead of creating new ones.
void UIRewardAnimation::InstantiatePools() {
    for (int index = 0; index < std::ssize(_rewards); ++index) {
        Reward& reward = _rewards[static_cast<size_t>(index)];
        reward.index = index;
        reward.animating = false;
        reward.rewardPool = SceneObject::Create("Pool_" + std::to_string(index), Ref(&GetObject()));
        LayoutRect::Of(*reward.rewardPool).FillParent();
        reward.elements.clear();
        for (int element = 0; element < reward.poolerSize && reward.rewardTemplate; ++element) {
            const Ref<SceneObject> icon = Instantiate(reward.rewardTemplate, reward.rewardPool);
            icon->SetActive(false);
            reward.elements.push_back({.sceneObject = icon, .layoutRect = icon->GetComponent<LayoutRect>()});
        }
    }
}

void UIRewardAnimation::_Animate(int rewardIndex, int rewardAmount, Ref<SceneObject> origin, Ref<SceneObject> target) {
    // A reward of nothing would divide the ring by zero and leave the index animating for ever.
    if (_rewards.empty() || rewardAmount < 1) return;
    // An index out of range plays the nearest reward instead of nothing: with five rewards, 9
    // becomes 4.
    rewardIndex = std::clamp(rewardIndex, 0, static_cast<int>(_rewards.size()) - 1);
    Reward& reward = _rewards[static_cast<size_t>(rewardIndex)];
    // The amount is a number of icons here, capped by the pool: a reward of 500 with a pool of 10
    // flies 10.
    rewardAmount = std::min(rewardAmount, reward.poolerSize);
    if (rewardAmount < 1) return;
    origin = Existing(origin) ? origin : Ref(&GetObject());
    target = Existing(target) ? target : (reward.target ? reward.target : Ref(&GetObject()));
    // The order matters. `Reset` stops the old flights, which would otherwise count down the new
    // run's arrivals. The burst then sets the arrival count to zero, so the flights, which set the
    // real count, have to come after it.
    Reset(rewardIndex);
    Animate_Explode(rewardIndex, rewardAmount, origin);
    Animate_GoToTarget(rewardIndex, rewardAmount, target);
}

void UIRewardAnimation::Reset(int rewardIndex) {
    Reward* reward = RewardAt(rewardIndex);
    if (!reward) return;
    // Only a run still under way is reported as interrupted; one that has finished has already
    // cleared `animating`.
    if (reward->animating) OnInterruptAnimation(*reward);
    reward->animExplosion.Stop();
    for (RewardElement& element : reward->elements) {
        if (element.layoutRect) element.layoutRect->SetAnchoredPosition({});
        element.animation.Stop();
        SetShown(element.sceneObject, false);
    }
}

void UIRewardAnimation::Animate_Explode(int rewardIndex, int rewardAmount, Ref<SceneObject> origin) {
    Reward* reward = RewardAt(rewardIndex);
    if (!reward) return;
    reward->origin = origin;
    if (reward->rewardPool) reward->rewardPool->MoveToLast();
    SetElementsActive(rewardIndex, rewardAmount, true);
    reward->animExplosion.Stop();
    reward->animating = true;
    reward->elementsToArriveTarget = 0;
    for (int element = 0; element < std::min(rewardAmount, static_cast<int>(reward->elements.size())); ++element)
        reward->elements[static_cast<size_t>(element)].sceneObject->SetPosition(origin->Position());
    // The icons must already stand on the origin, because their anchored positions are read here
    // as the centre of the ring.
    SetExplosionFinalPositions(rewardIndex, rewardAmount);
    reward->animExplosion = StartRoutine(Animation_Explosion(rewardIndex));
}

void UIRewardAnimation::SetExplosionFinalPositions(int rewardIndex, int rewardAmount) {
    Reward* reward = RewardAt(rewardIndex);
    if (!reward || rewardAmount < 1) return;
    // Four icons stand 90 degrees apart, at -180, -90, 0 and 90. With a distance of 100 and a
    // variation of 0.5, each axis draws its own radius between 50 and 150, which makes the ring
    // uneven. Icons beyond the amount get a place too, but they stay hidden.
    reward->singleRadius = 360.0f / static_cast<float>(rewardAmount);
    const float spread = explosionDistanceVariation;
    for (int index = 0; index < std::ssize(reward->elements); ++index) {
        RewardElement& element = reward->elements[static_cast<size_t>(index)];
        const float angle = (reward->singleRadius * static_cast<float>(index) - 180) * DegreesToRadians;
        const float r1 = Random::Range(1 - spread, 1 + spread), r2 = Random::Range(1 - spread, 1 + spread);
        const Vector2 from = element.layoutRect ? element.layoutRect->AnchoredPosition() : Vector2();
        element.explosionPosition =
            from + Vector2(std::cos(angle) * explosionDistance * r1, std::sin(angle) * explosionDistance * r2);
    }
}

void UIRewardAnimation::SetElementsActive(int rewardIndex, int amount, bool condition) {
    Reward* reward = RewardAt(rewardIndex);
    if (!reward) return;
    const int count = std::min({amount, reward->poolerSize, static_cast<int>(reward->elements.size())});
    for (int element = 0; element < count; ++element)
        SetShown(reward->elements[static_cast<size_t>(element)].sceneObject, condition);
}

void UIRewardAnimation::Animate_GoToTarget(int rewardIndex, int rewardAmount, Ref<SceneObject> target) {
    Reward* reward = RewardAt(rewardIndex);
    if (!reward) return;
    const int count = std::min(rewardAmount, static_cast<int>(reward->elements.size()));
    reward->initialGoToDelay = 0;
    // Set before the flights start, so that the first arrival already counts down from the full
    // number.
    reward->elementsToArriveTarget = count;
    for (int element = count - 1; element >= 0; --element)
        reward->elements[static_cast<size_t>(element)].animation =
            StartRoutine(Animation_GoingToTarget(rewardIndex, element));
    // The flights read this after their waits and not at their start, so it can be filled in last.
    _flightTargets[rewardIndex] = target;
}

Routine UIRewardAnimation::Animation_Explosion(int rewardIndex) {
    // The loop has no end of its own. It goes on through the flights and after the last arrival,
    // until the next `Reset` stops it or the component is destroyed.
    for (;;) {
        Reward& reward = *RewardAt(rewardIndex);
        // This is a share of the distance that is left, so the icons start fast and slow down near
        // their place. With a frame of 0.02 s and the default 0.2, each frame covers a tenth: 100
        // units left become 90, then 81.
        const float fraction = Time::Delta() / explosionTime;
        for (RewardElement& element : reward.elements)
            if (element.layoutRect)
                element.layoutRect->SetAnchoredPosition(
                    Vector2::Lerp(element.layoutRect->AnchoredPosition(), element.explosionPosition, fraction));
        co_await EndOfFrame{};
    }
}

Routine UIRewardAnimation::Animation_GoingToTarget(int rewardIndex, int index) {
    co_await Seconds{delayGoToTarget};
    // Each flight raises the shared delay when its first wait ends and then waits for the new
    // value. With the default 0.05, the first to get here waits 0.05 s, the next 0.1 and the third
    // 0.15, which spreads out the departures.
    RewardAt(rewardIndex)->initialGoToDelay += delayCollect;
    co_await Seconds{RewardAt(rewardIndex)->initialGoToDelay};

    // Looked up on every frame, so the flight follows a target that moves. An empty reference
    // sends the icon to the component's own position.
    const auto target = [this, rewardIndex] {
        const Ref<SceneObject> to = _flightTargets[rewardIndex];
        return to ? to->Position() : GetObject().Position();
    };
    const Ref<SceneObject> icon = RewardAt(rewardIndex)->elements.at(static_cast<size_t>(index)).sceneObject;
    // The fraction is held against `goToTargetTime` itself, so the flight takes a quarter of a second at 0.5.
    for (float elapsed = 0; elapsed < goToTargetTime;) {
        elapsed += Time::Delta() / goToTargetTime;
        icon->SetPosition(Vector3::Lerp(icon->Position(), target(), Math::SmoothStep(0, 1, elapsed)));
        co_await EndOfFrame{};
    }
    // With the default time the loop ends when the blend is about SmoothStep(0, 1, 0.5) = 0.5,
    // still short of the target. This step closes the gap, and the icon is seen there for a frame
    // before it hides.
    icon->SetPosition(target());
    co_await EndOfFrame{};
    // Fetched only now: `rewards()` hands out the vector itself, and a reference held across the
    // waits would dangle if it were reallocated.
    Reward& reward = *RewardAt(rewardIndex);
    RewardElement& element = reward.elements.at(static_cast<size_t>(index));
    SetShown(element.sceneObject, false);
    OnFinishElementAnimation(reward, element);
}

void UIRewardAnimation::OnFinishElementAnimation(Reward& reward, RewardElement& element) {
    SetShown(element.sceneObject, false);
    // The last icon reports the end of the run in place of its own arrival: with three icons,
    // `onFinishElementAnimation` runs twice and `onFinishEveryAnimation` once.
    if (--reward.elementsToArriveTarget < 1) return OnFinishEveryAnimation(reward);
    if (const auto audio = MenuAudioPlayer::Instance()) audio->RewardElementArrived();
    if (reward.onFinishElementAnimation) reward.onFinishElementAnimation();
}

void UIRewardAnimation::OnFinishEveryAnimation(Reward& reward) {
    // Cleared before the callback, so that a listener already sees `IsAnimating` as false.
    reward.animating = false;
    if (const auto audio = MenuAudioPlayer::Instance()) audio->RewardAnimationFinished();
    if (reward.onFinishEveryAnimation) reward.onFinishEveryAnimation();
}

void UIRewardAnimation::OnInterruptAnimation(Reward& reward) {
    reward.animating = false;
    if (reward.onInterruptAnimation) reward.onInterruptAnimation();
}

Routine UIRewardAnimation::PlayCachedDelayed(bool delayed) {
    playingCachedAnimations = true;
    // Clears the flag on every way out, since a flag left set would block the queue from then on.
    // The reference is tested because the component may be gone by that time.
    const ScopeExit done{[self = Ref(this)] {
        if (self) self->playingCachedAnimations = false;
    }};
    if (delayed) {
        // The menus appear when the change of scene that brought them is over, and not while the screen is black.
        while (App::IsValid() && App::Instance()->ChangingScene()) co_await NextFrame{};
        co_await Seconds{CachedStartDelay};
    }
    auto& queue = CachedAnimationEvents();
    while (!queue.empty()) {
        // Copied and removed before it plays, because the vector can grow or be cleared during the
        // wait, and a reference into it would dangle. Events added meanwhile are played by this
        // same loop.
        const UIRewardAnimationEvent next = queue.front();
        queue.erase(queue.begin());
        _Animate(next.rewardIndex, next.rewardAmount, next.origin, next.target);
        // The wait follows the last event too: with the default 0.5, three events start at 0, 0.5
        // and 1 s, and the flag clears at 1.5 s.
        co_await Seconds{delayBetweenCachedAnimaitons};
    }
}
