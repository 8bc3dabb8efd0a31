#pragma once
#include "engine/assets/DataAsset.h"
#include "match/GameMode.h"

namespace Engine {
class Sprite;
}

class GameModeData final : public Engine::DataAsset {
public:
    GameType GetGameType() const { return _gameType; }
    Ref<Engine::Sprite> Thumbnail() const { return _thumbnail; }

private:
    GameType _gameType = GameType::Ranked;
    Ref<Engine::Sprite> _thumbnail;
};
