/*
 * Holds one game mode as a data asset: the enumerators that identify it, the controller template
 * with its rules, and the texts and picture for display. The accessors hand out the described
 * private fields, and the class has no setters.
 */
#pragma once
#include "core/GameMode.h"
#include "core/UniqueId.h"
#include "engine/assets/DataAsset.h"

class GameModeController;
namespace Engine {
class Sprite;
}
namespace Vexlo::Modules {
class LocalizationKey;
}

/// A game mode: its rules, and what the menus show of it.
class GameModeData final : public Engine::DataAsset {
    DESCRIBED(GameModeData)

public:
    using Text = Ref<Vexlo::Modules::LocalizationKey>;

    // The id is made from the enumerator's name, so the same name gives the same id, and renaming
    // the enumerator changes it.
    UniqueId GetUniqueId() const { return UniqueId::GenerateName(UniqueId::NamespaceOID, EnumName(_gameMode)); }
    GameMode GetGameMode() const { return _gameMode; }
    GameType GetGameType() const { return _gameType; }
    Ref<GameModeController> GameModeTemplate() const { return _gameModeTemplate; }
    Text TitleKey() const { return _titleKey; }
    Text TitleAbbreviationKey() const { return _titleAbbreviationKey; }
    Text DescriptionKey() const { return _descriptionKey; }
    Text ObjectiveKey() const { return _objectiveKey; }
    Ref<Engine::Sprite> Thumbnail() const { return _thumbnail; }

private:
    GameMode _gameMode{};
    Ref<GameModeController> _gameModeTemplate;
    GameType _gameType = GameType::Casual;
    Text _titleKey, _titleAbbreviationKey, _descriptionKey, _objectiveKey;
    Ref<Engine::Sprite> _thumbnail;
};
