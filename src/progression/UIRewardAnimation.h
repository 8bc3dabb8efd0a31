#pragma once
#include "engine/scene/Component.h"

#include <map>

namespace Engine {
class LayoutRect;
}

/// Flies the icons of a reward from where it was earned to the counter that receives it: they burst into a ring and
/// then leave for the target one after another. One lives on the menu's canvas. Reward indices: 1 hard currency,
/// 2 soft currency, 3 trophies, 4 quest points.
class UIRewardAnimation final : public Engine::Component {
    ENGINE_COMPONENT(UIRewardAnimation)

public:
    struct UIRewardAnimationEvent {
        int rewardIndex = 0;
        int rewardAmount = 0;
        /// None, or one that is gone by then, is the animation's own place or the reward's default target.
        Ref<Engine::SceneObject> origin, target;
    };

    struct RewardElement {
        DESCRIBED(RewardElement)
        Ref<Engine::SceneObject> sceneObject;
        Ref<Engine::LayoutRect> layoutRect;
        /// Its place in the ring, in the pool's anchored space.
        Vector2 explosionPosition;
        RoutineHandle animation;
    };

    using OnFinishElementEvent = std::function<void()>;
    using OnFinishEveryAnimationEvent = std::function<void()>;
    using OnInterruptAnimationEvent = std::function<void()>;

    /// What one reward index flies with.
    struct Reward {
        DESCRIBED(Reward)
        int poolerSize = 0;
        Ref<Engine::SceneObject> rewardTemplate;
        Ref<Engine::SceneObject> target;

        RoutineHandle animExplosion;
        OnFinishElementEvent onFinishElementAnimation;
        OnFinishEveryAnimationEvent onFinishEveryAnimation;
        OnInterruptAnimationEvent onInterruptAnimation;
        bool animating = false;
        int index = 0;
        int elementsToArriveTarget = 0;
        float singleRadius = 0;
        float initialGoToDelay = 0;
        Ref<Engine::SceneObject> origin;
        Ref<Engine::SceneObject> rewardPool;
        std::vector<RewardElement> elements;
    };

    /// Plays at once on the live instance, if there is one.
    static void Animate(int rewardIndex, int rewardAmount, Ref<Engine::SceneObject> origin,
                        Ref<Engine::SceneObject> target = nullptr);
    /// Queues it until the menu is shown, or until `PlayCachedAnimations`.
    static void CacheAnimation(UIRewardAnimationEvent animEvent);
    /// `delayed` waits until the menus are on screen, and a second more. Nothing while the queue is being played or
    /// there is no instance.
    static void PlayCachedAnimations(bool delayed);
    static int CachedAnimationCount() { return static_cast<int>(CachedAnimationEvents().size()); }
    /// Drops the flights still waiting for the menu; the queue outlives scenes, so a fresh start begins with this.
    static void ForgetCachedAnimations() { CachedAnimationEvents().clear(); }

    std::vector<Reward>& rewards() { return _rewards; }
    bool IsAnimating(int rewardIndex) const;

    // NOLINTNEXTLINE(readability-identifier-naming): the design's name
    void _Animate(int rewardIndex, int rewardAmount, Ref<Engine::SceneObject> origin, Ref<Engine::SceneObject> target);
    void InstantiatePools();
    void Reset(int rewardIndex);
    void Animate_Explode(int rewardIndex, int rewardAmount, Ref<Engine::SceneObject> origin);
    void Animate_GoToTarget(int rewardIndex, int rewardAmount, Ref<Engine::SceneObject> target);
    void SetExplosionFinalPositions(int rewardIndex, int rewardAmount);
    void SetElementsActive(int rewardIndex, int amount, bool condition);

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDestroyed() override;

    float explosionDistance = 100;
    float explosionTime = 0.2f;
    float goToTargetTime = 0.5f;
    float delayGoToTarget = 0.3f;
    float delayCollect = 0.05f;
    float explosionDistanceVariation = 0.5f;
    float delayBetweenCachedAnimaitons = 0.5f;
    bool playingCachedAnimations = false;

private:
    static std::vector<UIRewardAnimationEvent>& CachedAnimationEvents();

    Routine Animation_Explosion(int rewardIndex);
    Routine Animation_GoingToTarget(int rewardIndex, int element);
    Routine PlayCachedDelayed(bool delayed);
    void OnFinishElementAnimation(Reward& reward, RewardElement& element);
    void OnFinishEveryAnimation(Reward& reward);
    void OnInterruptAnimation(Reward& reward);
    Reward* RewardAt(int rewardIndex);

    static inline Ref<UIRewardAnimation> _instance;
    std::vector<Reward> _rewards;
    /// Where each reward index's icons are flying now.
    std::map<int, Ref<Engine::SceneObject>> _flightTargets;
};
