#pragma once
#include "base/DateTime.h"
#include "data/Definition.h"
#include "data/InjectReceiver.h"
#include "data/rewards/Reward.h"

class QuestDataItem;

/// Numbers of cards that the game server picks when the quest is claimed.
struct QuestDynamicReward {
    DESCRIBED(QuestDynamicReward)

    struct Cards {
        DESCRIBED(Cards)
        int quantity = 0;
    };
    std::optional<Cards> characters, weapons, consumables;
};

/// A quest's calibration record.
struct QuestInfo {
    DESCRIBED(QuestInfo)

    /// Internal, not localised.
    std::string name;
    std::string type;
    /// The points that complete the quest.
    int objective = 0;
    Reward reward;
    QuestDynamicReward dynamicReward;

    // What the game server counts. An empty list allows anything.
    std::string subType;
    bool headshot = false;
    std::vector<WeaponCategory> weaponCategory;
    std::vector<UniqueId> consumableOrUltimateID, targetCharID, ownCharID;

    bool IsVip() const { return type == "vip"; }
};

class QuestItemData : public Definition, public ITitled {
    DESCRIBED(QuestItemData)

public:
    std::string Title() const override { return _titleKey ? Localized(_titleKey) : _title; }
    /// Its parameter is the objective.
    Ref<Vexlo::Modules::LocalizationKey> Description() const { return _descriptionKey ? _descriptionKey : _titleKey; }
    Ref<Engine::Sprite> Icon() const { return _icon; }

private:
    std::string _title;
    Ref<Vexlo::Modules::LocalizationKey> _titleKey, _descriptionKey;
    Ref<Engine::Sprite> _icon;
};

/// A kind of quest. The two that stand for waiting slots never receive a record.
class QuestData final : public QuestItemData, public InjectReceiver<QuestInfo> {
    DESCRIBED(QuestData)

public:
    using QuestInfo = ::QuestInfo;
    using QuestItem = QuestDataItem;
};

/// One slot of a player's quest list.
class QuestDataItem {
public:
    explicit QuestDataItem(Ref<QuestData> data) : _data(data) {}

    std::optional<DateTime> lockedUntil;
    int currentQuestPoints = 0;

    Ref<QuestData> Data() const { return _data; }
    UniqueId GetUniqueId() const { return _data->GetUniqueId(); }
    /// An empty record for a waiting slot.
    const QuestInfo& Info() const;
    bool IsComplete() const { return Info().objective != 0 && currentQuestPoints >= Info().objective; }

private:
    Ref<QuestData> _data;
};
