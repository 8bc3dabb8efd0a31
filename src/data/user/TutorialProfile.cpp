/*
 * Moves running menu tutorials between their steps and records which tutorial steps a player has
 * finished. Finishing one step, several or all of them goes through FinishTutorialStep, which
 * marks the step, places a chest if asked to, and raises the event last, so listeners find the
 * rest done.
 */
#include "data/user/TutorialProfile.h"

#include "core/TutorialSteps.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/user/ChestInventory.h"

#include <algorithm>

namespace User {

void TutorialStepper::AdvanceCurrentStep(UniqueId tutorialId, int currentStep) {
    if (CheckCurrentStep(tutorialId, {currentStep})) ++_states.At(tutorialId);
}

void TutorialStepper::Back(UniqueId tutorialId) {
    // From step 0 this goes to -1, which Started takes as not started. A tutorial that is not
    // running is left alone.
    if (int* step = _states.Find(tutorialId)) --*step;
}

bool TutorialStepper::CheckCurrentStep(UniqueId tutorialId, std::initializer_list<int> currentStep) const {
    // A tutorial that is not running has no entry, so the answer is false whichever steps are
    // asked for.
    const int* step = _states.Find(tutorialId);
    return step && std::ranges::find(currentStep, *step) != currentStep.end();
}

std::vector<UniqueId> TutorialProfile::FinishedSteps() const {
    std::vector<UniqueId> steps;
    for (const auto& [step, finished] : _finishedTutorialSteps)
        if (finished) steps.push_back(step);
    return steps;
}

void TutorialProfile::FinishTutorialStep(UniqueId step, bool applyChest) {
    if (IsStepFinished(step)) return;
    // Marked before the event is raised, so a listener that finishes the same step again is
    // stopped by the test above.
    _finishedTutorialSteps.Set(step, true);
    const GameInfo::Step* definition = applyChest ? GameCatalog::Rules().tutorial.GetStep(step) : nullptr;
    if (definition && !definition->possibleChests.empty())
        _chests.AddChestToSlot(_chests.CreateChestItem(definition->possibleChests.front()), 0);
    OnFinishedTutorialStep.Raise(step);
}

void TutorialProfile::FinisTutorialSteps(const std::vector<UniqueId>& steps) {
    for (const UniqueId step : steps) FinishTutorialStep(step, true);
}

void TutorialProfile::SkipAllTutorial() {
    for (const UniqueId step : Constants::TutorialSteps::Steps()) FinishTutorialStep(step, false);
}

} // namespace User
