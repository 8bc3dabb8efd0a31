#pragma once
#include "server/api/Responses.h"

class ChestDataItem;
namespace MatchReport {
struct Player;
}
namespace User {
class PrivateProfile;
}

namespace Backend {

/// A player's quests as the back end keeps them: the slots in a stable order (the client matches them by index),
/// normal slots first and then VIP ones, and the quest chest's points.
struct QuestBook {
    DESCRIBED(QuestBook)

    std::vector<HandlerResponses::QuestResponse> quests;
    int unlockPoints = 0;
    int chestsOpened = 0;
    DateTime lastSkipped = DateTime::MinValue();
    /// How many quests were handed out: it picks the next one in turn.
    int dealt = 0;

    /// Gives the player as many slots as their rank and VIP allow, and fills the slots whose wait is over.
    /// True when something changed.
    bool Refresh(const User::PrivateProfile& profile, DateTime now);
    /// Counts one match for every quest that it advances.
    void Count(const MatchReport::Player& line, bool won);
    /// Brings every quest to its objective, as the operator may for a test.
    void CompleteAll();
    /// Empties the slot, which waits for its next quest.
    void Retire(size_t slot, DateTime now);

    /// Refuses an id that no active slot holds.
    size_t SlotOf(UniqueId questId) const;
    std::shared_ptr<ChestDataItem> QuestChest(const User::PrivateProfile& profile) const;
    bool IsChestFull(const User::PrivateProfile& profile) const;
    HandlerResponses::QuestsResponse ToResponse() const;

    static UniqueId WaitingVipId();
};

} // namespace Backend
