/*
 * Decides whether a quest skip is free, which it is from the very moment the cooldown since the
 * last skip runs out.
 */
#include "data/user/QuestList.h"

#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/PlayerServices.h"

bool QuestList::HasFreeSkip() const {
    return LastSkipped().AddSeconds(GameCatalog::Rules().quests.skipCooldown) <= PlayerServices::Current().UtcNow();
}
