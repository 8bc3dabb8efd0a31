/*
 * Declares a mode whose one setting is what a death is worth.
 */
#pragma once
#include "match/modes/GameModeController.h"

/// Team deathmatch: every death scores for the other team.
class DeathMatchController final : public GameModeController {
    ENGINE_COMPONENT(DeathMatchController)

public:
    float ScorePerKil() const { return _scorePerKill; }
    void SetScorePerKil(float points) { _scorePerKill = points; }
    // Multiplies the present value, so repeated calls add up: a rate of 2 applied twice turns 1
    // into 4.
    void ApplyScoreFillRate(float rate) override { _scorePerKill *= rate; }

    void OnStarted() override;

private:
    void PlayerEntered(Ref<PlayerController> player);
    void PlayerLeft(Ref<PlayerController> player);
    void PlayerKilled(Ref<PlayerController> player);

    float _scorePerKill = 1;
};
