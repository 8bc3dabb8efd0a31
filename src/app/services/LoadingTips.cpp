/*
 * Chooses a tip in two steps: the player's number of battles selects a group, then a random draw
 * selects a message within it.
 */
#include "app/services/LoadingTips.h"

#include "base/Fields.h"
#include "core/utils/Chance.h"
#include "engine/ui/Sprite.h"

DESCRIBE(LoadingMessageData, FIELDS(Mode, requirement), OPTIONAL(Message, Icon, fallbackMessage))
DESCRIBE(LoadingMessage, FIELDS(Data, ProbabilityToShow))
DESCRIBE(MessageGroup, FIELDS(MininumOfBattlesToShow, Messages))

const MessageGroup* MessageGroup::For(const std::vector<MessageGroup>& groups, int totalBattles) {
    // With minimums of 0, 10 and 50, 20 battles select 10. Of equal minimums the first wins.
    const MessageGroup* best = nullptr;
    for (const MessageGroup& group : groups)
        if (group.MininumOfBattlesToShow <= totalBattles &&
            (!best || group.MininumOfBattlesToShow > best->MininumOfBattlesToShow))
            best = &group;
    return best || groups.empty() ? best : &groups.front();
}

Ref<LoadingMessageData> MessageGroup::GetMessage(float draw) const {
    float sum = 0;
    for (const LoadingMessage& message : ExtensionMethods::Randomize(Messages)) {
        sum += message.ProbabilityToShow;
        // Shares of 0.25 and 0.75, met in that order, give the second message for a draw of 0.5.
        if (draw < sum) return message.Data;
    }
    return Messages.empty() ? nullptr : Messages.front().Data;
}
