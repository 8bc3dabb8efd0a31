#pragma once
#include "base/DateTime.h"

#include <memory>
#include <vector>

class ChestDataItem;
class QuestDataItem;

/// A player's quests, as the game server last sent them.
class QuestList {
public:
    struct QuestlistContent {
        /// Null until the first list arrives.
        std::shared_ptr<ChestDataItem> questChest;
        /// In the server's order, waiting slots included.
        std::vector<std::shared_ptr<QuestDataItem>> questSlots;
        DateTime lastSkipped;
    };

    const std::shared_ptr<ChestDataItem>& QuestChest() const { return _content.questChest; }
    const std::vector<std::shared_ptr<QuestDataItem>>& QuestSlots() const { return _content.questSlots; }
    DateTime LastSkipped() const { return _content.lastSkipped; }

    void UpdateQuestList(QuestlistContent content) { _content = std::move(content); }
    void UpdateQuestChest(std::shared_ptr<ChestDataItem> chest) { _content.questChest = std::move(chest); }
    bool HasFreeSkip() const;

private:
    QuestlistContent _content;
};
