/*
 * Checks each frame until the match, its local player and that player's camera exist, then makes
 * the swap once; from then on IsFollowing ends each frame early.
 */
#include "devtools/SandboxHeadBob.h"

#include "base/Fields.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/view/HeadBobCamera.h"
#include "player/view/HeadBobController.h"

DESCRIBE(SandboxHeadBob, FIELDS(_headBob))

void SandboxHeadBob::OnFrame() {
    if (_headBob->IsFollowing() || !MatchManager::IsValid()) return;
    const Ref<PlayerController> player = MatchManager::Instance()->LocalPlayer();
    if (!player || !player->FpsCamera()) return;
    const Ref<HeadBobController> ownBob = player->FpsCamera();
    // Switched off before the other takes over, so that two head bobs do not move the same rig.
    ownBob->SetEnabled(false);
    _headBob->Follow(player, Ref(&ownBob->GetObject()));
}
