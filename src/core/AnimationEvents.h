#pragma once
#include "engine/scene/Component.h"

// Receivers of a model's animation events, whose actions an audio player fills. An event runs every action whose word
// its name contains: "Shoot", "AfterShot", "ReloadStart", "ReloadLoop", "ReloadEnd", "Recall", "Knock", "FX1" to "FX3".

using AnimationAction = std::function<void()>;

/// Calls the method for as long as its object exists.
template <class T> AnimationAction ActionOf(T* target, void (T::*method)()) {
    return [target = Ref<T>(target), method] {
        if (target) ((*target).*method)();
    };
}

class WeaponAnimationEvents final : public Engine::Component {
    ENGINE_COMPONENT(WeaponAnimationEvents)

public:
    AnimationAction shoot, afterShot, reloadStart, reloadLoop, reloadEnd, recall, knock;

    void WeaponEvent(const std::string& animationName);
    void ResetAllEvents();
};

class UltimateAnimationEvents final : public Engine::Component {
    ENGINE_COMPONENT(UltimateAnimationEvents)

public:
    AnimationAction shoot, recall, fx1, fx2, fx3;

    void UltEv(const std::string& animationName);
    void ResetAllEvents();
};

class ConsumableAnimationEvents final : public Engine::Component {
    ENGINE_COMPONENT(ConsumableAnimationEvents)

public:
    AnimationAction shoot, recall, fx1, fx2;

    void ConsEv(const std::string& animationName);
    void ResetAllEvents();
};
