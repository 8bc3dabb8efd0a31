/*
 * Turns the name carried by an animation event into calls of the actions stored on the receiver.
 * Each receiver pairs its words with its actions and hands them to RunMatching; resetting empties
 * the actions, so later events do nothing until they are filled again.
 */
#include "core/AnimationEvents.h"

#include "base/Fields.h"

DESCRIBE(WeaponAnimationEvents, METHODS(WeaponEvent))
DESCRIBE(UltimateAnimationEvents, METHODS(UltEv))
DESCRIBE(ConsumableAnimationEvents, METHODS(ConsEv))

namespace {

using Choice = std::pair<std::string_view, const AnimationAction&>;

// The search is case-sensitive and goes on after a match, in list order: "RecallFX1" runs recall
// and then fx1. Empty actions are skipped, since calling an empty std::function throws.
void RunMatching(std::string_view animationName, std::initializer_list<Choice> choices) {
    for (const auto& [word, action] : choices)
        if (action && animationName.find(word) != animationName.npos) action();
}

} // namespace

void WeaponAnimationEvents::WeaponEvent(const std::string& animationName) {
    RunMatching(animationName, {{"Shoot", shoot},
                                {"AfterShot", afterShot},
                                {"ReloadStart", reloadStart},
                                {"ReloadLoop", reloadLoop},
                                {"ReloadEnd", reloadEnd},
                                {"Recall", recall},
                                {"Knock", knock}});
}

void WeaponAnimationEvents::ResetAllEvents() {
    // Assigning null leaves each std::function empty, which RunMatching tests for.
    shoot = afterShot = reloadStart = reloadLoop = reloadEnd = recall = knock = nullptr;
}

void UltimateAnimationEvents::UltEv(const std::string& animationName) {
    RunMatching(animationName, {{"Shoot", shoot}, {"Recall", recall}, {"FX1", fx1}, {"FX2", fx2}, {"FX3", fx3}});
}

void UltimateAnimationEvents::ResetAllEvents() {
    shoot = recall = fx1 = fx2 = fx3 = nullptr;
}

void ConsumableAnimationEvents::ConsEv(const std::string& animationName) {
    RunMatching(animationName, {{"Shoot", shoot}, {"Recall", recall}, {"FX1", fx1}, {"FX2", fx2}});
}

void ConsumableAnimationEvents::ResetAllEvents() {
    shoot = recall = fx1 = fx2 = nullptr;
}
