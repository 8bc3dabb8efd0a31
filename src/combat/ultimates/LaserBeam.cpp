#include "combat/ultimates/LaserBeam.h"

#include "base/Fields.h"
#include "engine/render/LineRenderer.h"
#include "match/manager/MatchManager.h"
#include "presentation/audio/UltimatePropAudio.h"

DESCRIBE(LaserBeam, FIELDS(_lineRenderer, _particle, _enemyColor, _teamColor, audioPlayer))

void LaserBeam::Init(Team ownerTeam) {
    _lineRenderer->SetColor(ownerTeam == MatchManager::Instance()->LocalPlayerTeam() ? _teamColor : _enemyColor);
    Hide();
}

void LaserBeam::PointAt(Vector3 position) {
    _lineRenderer->SetPoints({GetObject().Parent()->Position(), position});
    _particle->SetPosition(position);
    _lineRenderer->GetObject().SetActive(true);
    SetSounding(true);
}

void LaserBeam::Hide() {
    SetSounding(false);
    _lineRenderer->GetObject().SetActive(false);
}

void LaserBeam::SetSounding(bool sounding) {
    if (std::exchange(audioIsPlaying, sounding) == sounding) return;
    if (sounding)
        audioPlayer->StartLaserShoot(_particle);
    else
        audioPlayer->StopLaserShoot(_particle);
}
