#pragma once
#include "match/MatchState.h"
#include "presentation/shell/UiTypes.h"

namespace Engine {
class Renderer;
}

/// Shows what the mode asks of the player for a few seconds once the match starts.
class GameModeObjectiveController final : public Engine::Component {
    ENGINE_COMPONENT(GameModeObjectiveController)

public:
    void OnStarted() override;
    void OnDestroyed() override;

private:
    void OnMatchStateChanged(MatchState state, MatchState previous);
    void HidePanel();

    Ref<Engine::Label> _objective;
    Ref<Engine::SceneObject> _panel;
};

/// A path drawn on the map that fades in at the start of the match and, unless told otherwise, out again.
class PathIndicatorManager final : public Engine::Component {
    ENGINE_COMPONENT(PathIndicatorManager)

public:
    bool ShouldFadeOut() const { return _shouldFadeOut; }
    void SetShouldFadeOut(bool fadeOut);
    void FadeIn();
    void FadeOut();

    void OnStarted() override;
    void OnDestroyed() override;

private:
    void OnMatchStateChanged(MatchState state, MatchState previous);
    void StartFades();
    void ApplyAlpha();

    float _timeToFading = 5;
    bool _shouldFadeOut = true;
    Ref<Engine::Renderer> _rend;
    float _alpha = 0;
};
