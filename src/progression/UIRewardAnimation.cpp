#include "progression/UIRewardAnimation.h"

#include "base/NotBuilt.h"

void UIRewardAnimation::CacheAnimation(UIRewardAnimationEvent) {
    NOT_BUILT("UIRewardAnimation::CacheAnimation");
}

void UIRewardAnimation::Animate(int, int, Ref<Engine::SceneObject>, Ref<Engine::SceneObject>) {
    NOT_BUILT("UIRewardAnimation::Animate");
}
