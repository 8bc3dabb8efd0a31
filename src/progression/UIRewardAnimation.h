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
};
