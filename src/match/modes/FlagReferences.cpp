#include "match/modes/FlagReferences.h"

#include "base/Fields.h"
#include "engine/render/Renderer.h"

DESCRIBE(FlagReferences, FIELDS(_renderer, _flagBlue, _flagRed))

void FlagReferences::SetIsPlayerTeam(bool isPlayerTeam) {
    _renderer->SetMaterial(isPlayerTeam ? _flagBlue : _flagRed);
}
