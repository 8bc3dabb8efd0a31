/*
 * Draws one beam from the drone to a point and runs its hum; Init must come before the first
 * UpdateLaser.
 */
#include "combat/ultimates/LaserBeam.h"

#include "base/Fields.h"
#include "engine/render/LineRenderer.h"
#include "match/manager/MatchManager.h"
#include "presentation/audio/UltimatePropAudio.h"

DESCRIBE(LaserBeam, FIELDS(_lineRenderer, _particle, _enemyColor, _teamColor, audioPlayer))

void LaserBeam::Init(Team ownerTeam) {
    _lineRenderer->SetColor(ownerTeam == MatchManager::Instance()->LocalPlayerTeam() ? _teamColor : _enemyColor);
    _lineRenderer->GetObject().SetActive(false);
    audioIsPlaying = false;
}

void LaserBeam::UpdateLaser(Vector3 position, bool renderLaser) {
    // A hidden beam keeps its end, and its hum, where it last burnt.
    if (renderLaser) {
        // The start is read anew on each visible update, so the beam follows its moving parent.
        _lineRenderer->SetPoints({GetObject().Parent()->Position(), position});
        _particle->SetPosition(position);
    }
    _lineRenderer->GetObject().SetActive(renderLaser);
    // The exchange returns the old flag, so only the first call starts the hum.
    if (std::exchange(audioIsPlaying, true)) return;
    audioPlayer->StartLaserShoot(_particle);
}

void LaserBeam::OnDestroyed() {
    // A beam that was never updated has no hum to stop.
    if (audioIsPlaying) audioPlayer->StopLaserShoot(_particle);
}
