/*
 * Lists the fields that make up the description of a game mode asset, each by its member name.
 */
#include "match/modes/GameModeData.h"

#include "base/Fields.h"
#include "core/localization/LocalizationKey.h"
#include "engine/ui/Sprite.h"
#include "match/modes/GameModeController.h"

DESCRIBE(GameModeData, FIELDS(_gameMode, _gameModeTemplate, _gameType, _titleKey, _titleAbbreviationKey,
                              _descriptionKey, _objectiveKey, _thumbnail))
