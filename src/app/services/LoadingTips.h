#pragma once
#include "core/localization/LocalizationKey.h"

namespace Engine {
class Sprite;
}

/// One tip of the loading screen.
class LoadingMessageData final : public Engine::DataAsset {
    DESCRIBED(LoadingMessageData)

public:
    /// `Drag` and `Control` are fixed panels, which use neither message nor icon.
    enum class ExhibitionMode { TextAndIcon, Drag, Control, JustText };
    enum class SpecialRequirement { None, Touch3D };

    Ref<LocalizationKey> Message;
    Ref<Engine::Sprite> Icon;
    ExhibitionMode Mode = ExhibitionMode::TextAndIcon;
    SpecialRequirement requirement = SpecialRequirement::None;
    /// Shown in its place on a device that does not meet the requirement.
    Ref<LoadingMessageData> fallbackMessage;
};
ENUM_NAMES(LoadingMessageData::ExhibitionMode, TextAndIcon, Drag, Control, JustText)
ENUM_NAMES(LoadingMessageData::SpecialRequirement, None, Touch3D)

struct LoadingMessage {
    DESCRIBED(LoadingMessage)

    Ref<LoadingMessageData> Data;
    /// A share of 1.
    float ProbabilityToShow = 0;
};

/// The tips for players of some experience.
struct MessageGroup {
    DESCRIBED(MessageGroup)

    /// The group with the highest minimum that `totalBattles` reaches, else the first. Null when there is none.
    static const MessageGroup* For(const std::vector<MessageGroup>& groups, int totalBattles);
    /// `draw` is from 0 to 1; one beyond the sum of the probabilities gives the first message. Empty without messages.
    Ref<LoadingMessageData> GetMessage(float draw) const;

    int MininumOfBattlesToShow = 0;
    std::vector<LoadingMessage> Messages;
};
