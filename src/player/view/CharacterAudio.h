#pragma once
#include "engine/scene/Component.h"

class PlayerController;

/// Plays a player's steps and voice lines on the two audio players beside it (heroes/<key>/audio).
class CharacterAudio final : public Engine::Component {
    ENGINE_COMPONENT(CharacterAudio)

public:
    /// Once the player has its body.
    void Setup(Ref<PlayerController> player);
};
