#pragma once
#include "engine/scene/Component.h"

/// Flies the icons of a reward to their counter in the menu.
class UIRewardAnimation final : public Engine::Component {
public:
    struct UIRewardAnimationEvent {
        int rewardIndex = 0;
        int rewardAmount = 0;
        Ref<Engine::SceneObject> origin, target;
    };

    /// Queues it until the menu is shown.
    static void CacheAnimation(UIRewardAnimationEvent animEvent);
    /// Flies `amount` icons of that kind from `origin`; without a target, to the kind's own counter.
    static void Animate(int rewardIndex, int amount, Ref<Engine::SceneObject> origin, Ref<Engine::SceneObject> target);
};
