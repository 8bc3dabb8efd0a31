/*
 * Registers the fields of a chat message, its emoji frames and the asset that lists the messages.
 */
#include "hud/chat/InGameChatMessagesData.h"

#include "base/Fields.h"
#include "core/localization/LocalizationKey.h"
#include "engine/ui/Sprite.h"

DESCRIBE(InGameChatMessage::EmojiFrame, FIELDS(sprite, holdTime))
DESCRIBE(InGameChatMessage, FIELDS(localizationKey, emojiFrames, targetTeam))
DESCRIBE(InGameChatMessagesData, FIELDS(messages))
