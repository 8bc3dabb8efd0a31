/*
 * Tints the renderer's material once, at the start, with the ally or the opponent colour. Without
 * a match or a local profile the material keeps its colour.
 */
#include "player/view/TeamColorSetter.h"

#include "base/Fields.h"
#include "engine/render/Renderer.h"
#include "match/manager/MatchManager.h"

DESCRIBE(TeamColorSetter, FIELDS(_allyColor, _oponentColor, _team))

void TeamColorSetter::OnStarted() {
    const Ref<MatchManager> match = MatchManager::Instance();
    if (!match || !match->LocalProfile()) return;
    const Color color = _team == match->LocalPlayerTeam() ? _allyColor : _oponentColor;
    GetComponent<Engine::Renderer>()->OwnMaterial()->SetColor("_Color", color);
}
