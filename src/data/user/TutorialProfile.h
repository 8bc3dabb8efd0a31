#pragma once
#include "base/Event.h"
#include "base/OrderedMap.h"
#include "core/UniqueId.h"

namespace User {

class ChestInventory;

/// How far each guided menu tutorial has come while it runs. This is neither sent nor stored.
class TutorialStepper {
public:
    using States = OrderedMap<UniqueId, int>;

    const States& TutorialStepperStates() const { return _states; }
    void SetTutorialStepperStates(States states) { _states = std::move(states); }

    /// At step 0. Throws when it is running already.
    void Start(UniqueId tutorialId) { _states.Add(tutorialId, 0); }
    void Finish(UniqueId tutorialId) { _states.Remove(tutorialId); }
    /// Only from `currentStep`, so repeating the call advances once.
    void AdvanceCurrentStep(UniqueId tutorialId, int currentStep);
    void Back(UniqueId tutorialId);
    /// Whether it is running and at any of these steps.
    bool CheckCurrentStep(UniqueId tutorialId, std::initializer_list<int> currentStep) const;
    bool Started(UniqueId tutorialId) const { return _states.ValueOr(tutorialId, -1) >= 0; }

private:
    States _states;
};

/// Which of `Constants::TutorialSteps` a player has finished.
class TutorialProfile {
public:
    using TutorialStepper = User::TutorialStepper;

    explicit TutorialProfile(ChestInventory& chests) : _chests(chests) {}

    Event<UniqueId> OnFinishedTutorialStep;
    TutorialStepper tutorialStepper;

    /// Takes the game server's record, without events or chests.
    void SetFinishedSteps(OrderedMap<UniqueId, bool> steps) { _finishedTutorialSteps = std::move(steps); }
    std::vector<UniqueId> FinishedSteps() const;
    template <std::convertible_to<UniqueId>... Steps> bool IsStepFinished(const Steps&... steps) const {
        return (_finishedTutorialSteps.ValueOr(steps) && ...);
    }

    /// Nothing for a finished step. With `applyChest` the step's chest, if it has one, replaces what slot 0 holds.
    void FinishTutorialStep(UniqueId step, bool applyChest = true);
    void FinisTutorialSteps(const std::vector<UniqueId>& steps);
    /// Finishes every step without its chest.
    void SkipAllTutorial();

private:
    ChestInventory& _chests;
    OrderedMap<UniqueId, bool> _finishedTutorialSteps;
};

} // namespace User
