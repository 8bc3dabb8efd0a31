/*
 * Gives a flag's renderer the material for the viewer's side, and resets its cloth if it has one.
 */
#include "match/modes/FlagReferences.h"

#include "base/Fields.h"
#include "engine/render/Cloth.h"

DESCRIBE(FlagReferences, FIELDS(_cloth, _renderer, _flagBlue, _flagRed))

void FlagReferences::SetIsPlayerTeam(bool isPlayerTeam) {
    _renderer->SetMaterial(isPlayerTeam ? _flagBlue : _flagRed);
}

void FlagReferences::ClearClothSimulation() {
    if (_cloth) _cloth->Reset();
}
