#include "progression/UIRewardAnimation.h"

#include "base/NotBuilt.h"

void UIRewardAnimation::CacheAnimation(UIRewardAnimationEvent) {
    NOT_BUILT("UIRewardAnimation::CacheAnimation");
}
