/*
 * Shows on a flag which side dominates, as the local team sees it: blue for its own lead, red for
 * the enemy's. OnStarted removes the component outside domination and otherwise sets up a
 * repeating poll, which does nothing until SetObjective has supplied the controller.
 */
#include "match/markers/FlagController.h"

#include "base/Fields.h"
#include "engine/render/ParticleSystem.h"
#include "match/manager/MatchManager.h"
#include "match/modes/DominationController.h"

using namespace Engine;

DESCRIBE(FlagController, FIELDS(_flag, _whiteFlag, _redFlag, _blueFlag, _particle))

void FlagController::SetObjective(Ref<DominationController> objective, Team localTeam) {
    _objective = objective;
    _team = localTeam;
}

void FlagController::OnStarted() {
    const Ref<MatchManager> matches = MatchManager::Instance();
    if (!matches || matches->CurrentGameMode() != GameMode::Domination) {
        GetObject().SetActive(false);
        return Destroy(this);
    }
    _flag->SetMaterial(_whiteFlag);
    CallRepeating(5, 1, &FlagController::UpdateFlag);
}

void FlagController::UpdateFlag() {
    constexpr float clearLead = 0.5f;
    if (!_objective) return;
    // A negative weight is team A's lead. At -0.8, team A sees 0.8 and a blue flag, the other team
    // -0.8 and a red one; from -0.5 to 0.5 the last look stays.
    const float ownLead = _team == Team::A ? -_objective->DominationWeight() : _objective->DominationWeight();
    if (ownLead < -clearLead)
        Show(_redFlag, {1, 0, 0, 1});
    else if (ownLead > clearLead)
        Show(_blueFlag, {0, 0, 1, 1});
}

void FlagController::Show(Ref<Material> look, Color burst) {
    // The poll repeats the same look, so the burst plays only on a change.
    if (_flag->SharedMaterial() == look) return;
    _flag->SetMaterial(look);
    _particle->startColor = burst;
    _particle->Play();
}
