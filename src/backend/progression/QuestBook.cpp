/*
 * Keeps a player's quest slots in step with rank, VIP and time, counts matches towards them, and
 * works out the current quest chest. A slot's state lies in its id: one that the catalogue knows
 * is an active quest, any other is a waiting slot. Refresh adds, removes and fills slots, Count
 * raises their points, and Retire turns a slot back into a waiting one that a later Refresh fills.
 * Callers should refresh before they count or look up a slot, since nothing else here deals
 * quests.
 */
#include "backend/progression/QuestBook.h"

#include "backend/server/Refusal.h"
#include "base/Fields.h"
#include "data/ContentKey.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/QuestData.h"
#include "data/items/ChestDataItem.h"
#include "data/items/WeaponData.h"
#include "data/user/PrivateProfile.h"
#include "server/api/MatchReport.h"

#include <algorithm>

namespace Backend {

DESCRIBE(QuestBook, FIELDS(quests, unlockPoints, chestsOpened, lastSkipped, dealt))
namespace {

using HandlerResponses::QuestResponse;

// Gives null for an id that the catalogue lacks, which covers the empty id and the VIP waiting id.
// The other helpers rely on that to tell waiting slots from active ones.
Ref<QuestData> DefinitionOf(const QuestResponse& slot) {
    return GameCatalog::Get().Quests().ValueOr(slot.id);
}

// A slot whose quest has left the catalogue also counts as waiting. It carries no lock time, so
// Refresh can refill it at once.
bool IsWaiting(const QuestResponse& slot) {
    return !DefinitionOf(slot);
}

// An active slot takes its kind from its quest. A waiting one has no quest to ask, so a special id
// marks the VIP kind.
bool IsVipSlot(const QuestResponse& slot) {
    const Ref<QuestData> quest = DefinitionOf(slot);
    return quest ? quest->Info().IsVip() : slot.id == QuestBook::WaitingVipId();
}

// With no tutorial step configured, quests are open from the start.
bool QuestsOpen(const User::PrivateProfile& profile) {
    const UniqueId step = GameCatalog::Rules().quests.enableQuestAfterTutorial;
    return step.IsEmpty() || profile.Tutorial().IsStepFinished(step);
}

const GameInfo::PlayerRankInfo& RankOf(const User::PrivateProfile& profile) {
    const auto& ranks = GameCatalog::Rules().player.ranks;
    // A rank outside the table uses the nearest entry: with 10 ranks, 12 reads index 9 and -1
    // reads index 0. The table needs at least one entry.
    return ranks.at(static_cast<size_t>(std::clamp(profile.Rank(), 0, static_cast<int>(ranks.size()) - 1)));
}

/// Whether the kill feed entry meets the quest's conditions; an empty list allows anything.
bool Counts(const QuestInfo& quest, const MatchReport::KillFeed& kill) {
    const auto allows = [](const std::vector<UniqueId>& list, UniqueId id) {
        return list.empty() || std::ranges::count(list, id) > 0;
    };
    if (quest.headshot && !kill.isHeadshot) return false;
    if (!allows(quest.consumableOrUltimateID, kill.weaponId)) return false;
    if (!allows(quest.ownCharID, kill.ownCharId) || !allows(quest.targetCharID, kill.targetCharId)) return false;
    if (quest.weaponCategory.empty()) return true;
    // A kill made with something other than a catalogued weapon never meets a category condition.
    const Ref<WeaponData> weapon = GameCatalog::Get().Weapons().ValueOr(kill.weaponId);
    return weapon && std::ranges::count(quest.weaponCategory, weapon->Info().category) > 0;
}

// What one match adds to the quest, before the cap at its objective. A subtype not handled here
// adds nothing.
int Progress(const QuestInfo& quest, const MatchReport::Player& line, bool won) {
    if (quest.subType == "play") return 1;
    if (quest.subType == "win") return won ? 1 : 0;
    if (quest.subType == "kill") {
        // Without conditions the match's kill total is enough; the kill feed is searched only when
        // single kills must be judged.
        const bool plain = !quest.headshot && quest.weaponCategory.empty() && quest.consumableOrUltimateID.empty() &&
                           quest.ownCharID.empty() && quest.targetCharID.empty();
        if (plain) return line.kills;
        return static_cast<int>(
            std::ranges::count_if(line.killFeed, [&](const auto& kill) { return Counts(quest, kill); }));
    }
    // Adds up quantities, not entries: two matching entries of 2 and 3 give 5.
    if (quest.subType == "use") {
        int used = 0;
        for (const auto& consumable : line.usedConsumables)
            if (quest.consumableOrUltimateID.empty() ||
                std::ranges::count(quest.consumableOrUltimateID, consumable.consumableId) > 0)
                used += consumable.quantity;
        return used;
    }
    return 0;
}

} // namespace

// This id must not belong to a real quest, or waiting VIP slots would pass for active ones.
UniqueId QuestBook::WaitingVipId() {
    static const UniqueId id = ContentKey::IdOf("waiting/vip-quest");
    return id;
}

bool QuestBook::Refresh(const User::PrivateProfile& profile, DateTime now) {
    if (!QuestsOpen(profile)) return false;
    const GameInfo::PlayerRankInfo& rank = RankOf(profile);
    const bool vip = GameCatalog::Rules().featureToggle.vipEnabled && profile.HasVip();
    const auto wanted = [&](bool vipSlot) {
        // Without VIP, or with the feature off, the wanted number is zero, so the VIP slots go
        // along with their progress.
        return vipSlot ? (vip ? rank.unlockedVipQuests : 0) : rank.unlockedQuests;
    };
    bool changed = false;

    // Slots that the player no longer has go from the end of their kind.
    for (const bool vipSlot : {false, true}) {
        int have = static_cast<int>(
            std::ranges::count_if(quests, [&](const auto& slot) { return IsVipSlot(slot) == vipSlot; }));
        // Walks backwards and skips the other kind. With normal slots A, B, C, then VIP slot V,
        // and two normal slots wanted, it passes V, erases C and stops. The iterator that erase
        // returns is valid for the next step back.
        for (auto slot = quests.end(); have > wanted(vipSlot) && slot != quests.begin();)
            if (IsVipSlot(*--slot) == vipSlot) {
                slot = quests.erase(slot);
                --have, changed = true;
            }
        for (; have < wanted(vipSlot); ++have, changed = true) {
            // A new normal slot goes in front of the first VIP slot, which keeps the normal ones
            // first.
            const auto end = vipSlot ? quests.end() : std::ranges::find_if(quests, IsVipSlot);
            // The lock ends now, and only a later time counts as locked, so the loop below can
            // fill the slot in this same call.
            quests.insert(end, QuestResponse{vipSlot ? WaitingVipId() : UniqueId(), 0, now});
        }
    }

    for (QuestResponse& slot : quests) {
        if (!IsWaiting(slot) || (slot.lockedUntil && *slot.lockedUntil > now)) continue;
        const bool vipSlot = IsVipSlot(slot);
        // The list is built anew for each slot, so a quest just dealt to an earlier slot is
        // already held and not offered again.
        std::vector<Ref<QuestData>> offered;
        for (const Ref<QuestData> quest : GameCatalog::Get().QuestsData()) {
            const bool held = std::ranges::count(quests, quest->GetUniqueId(), &QuestResponse::id) > 0;
            if (quest->Info().IsVip() == vipSlot && !held) offered.push_back(quest);
        }
        // With nothing to offer, the slot stays waiting and the next Refresh tries again.
        if (offered.empty()) continue;
        // The running count picks the quest: with dealt at 7 and 5 on offer, index 2 is taken and
        // dealt becomes 8.
        slot = {offered[static_cast<size_t>(dealt++) % offered.size()]->GetUniqueId(), 0, std::nullopt};
        changed = true;
    }
    return changed;
}

void QuestBook::CompleteAll() {
    for (QuestResponse& slot : quests)
        if (const Ref<QuestData> quest = DefinitionOf(slot)) slot.questPoints = quest->Info().objective;
}

void QuestBook::Count(const MatchReport::Player& line, bool won) {
    for (QuestResponse& slot : quests)
        if (const Ref<QuestData> quest = DefinitionOf(slot)) {
            const QuestInfo& info = quest->Info();
            // Points stop at the objective: 8 of 10 plus 5 gives 10. Waiting slots are passed
            // over.
            slot.questPoints = std::min(info.objective, slot.questPoints + Progress(info, line, won));
        }
}

void QuestBook::Retire(size_t slot, DateTime now) {
    QuestResponse& retired = quests.at(slot);
    // The kind must be read before the id is overwritten, because it is derived from that id.
    const bool vipSlot = IsVipSlot(retired);
    retired = {vipSlot ? WaitingVipId() : UniqueId(), 0,
               now.AddSeconds(GameCatalog::Rules().quests.cooldownBetweenQuests)};
}

size_t QuestBook::SlotOf(UniqueId questId) const {
    const auto slot = std::ranges::find(quests, questId, &QuestResponse::id);
    // The waiting check matters because an empty id would otherwise match a waiting normal slot.
    Demand(slot != quests.end() && !IsWaiting(*slot), "The player has no such quest", Refusal::NotFound);
    return static_cast<size_t>(slot - quests.begin());
}

std::shared_ptr<ChestDataItem> QuestBook::QuestChest(const User::PrivateProfile& profile) const {
    const std::vector<UniqueId>& cycle = GameCatalog::Rules().chest.questCycle;
    // Chests repeat in a cycle: with 3 entries and 4 chests opened, index 1 comes next. The cycle
    // must not be empty.
    const UniqueId id = cycle.at(static_cast<size_t>(chestsOpened) % cycle.size());
    auto chest = std::make_shared<ChestDataItem>(GameCatalog::Get().Chests().At(id), profile.League());
    // The item is made anew on each call and only mirrors the points; changing it does not change
    // the book.
    chest->currentUnlockPoints = unlockPoints;
    return chest;
}

bool QuestBook::IsChestFull(const User::PrivateProfile& profile) const {
    return unlockPoints >= QuestChest(profile)->UnlockPoints();
}

HandlerResponses::QuestsResponse QuestBook::ToResponse() const {
    const std::vector<UniqueId>& cycle = GameCatalog::Rules().chest.questCycle;
    // The chest id follows the same formula as in QuestChest, and the two must stay alike, or the
    // client would be shown another chest than the one it opens.
    return {unlockPoints, cycle.at(static_cast<size_t>(chestsOpened) % cycle.size()), lastSkipped, quests};
}

} // namespace Backend
