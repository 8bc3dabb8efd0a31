#pragma once
#include "base/Enum.h"
#include "engine/assets/DataAsset.h"

namespace Engine {
class Sprite;
}
namespace Vexlo::Modules {
class LocalizationKey;
}

/// One of the things that a player can say in a match.
struct InGameChatMessage {
    DESCRIBED(InGameChatMessage)

    enum class TargetTeam { All = 0, Mine = 1 };

    struct EmojiFrame {
        DESCRIBED(EmojiFrame)
        Ref<Engine::Sprite> sprite;
        float holdTime = 0;
    };

    Ref<Vexlo::Modules::LocalizationKey> localizationKey;
    std::vector<EmojiFrame> emojiFrames;
    TargetTeam targetTeam = TargetTeam::All;
};
ENUM_NAMES(InGameChatMessage::TargetTeam, All, Mine)

class InGameChatMessagesData final : public Engine::DataAsset {
    DESCRIBED(InGameChatMessagesData)

public:
    /// A message travels as its index.
    std::vector<InGameChatMessage> messages;
};
