/*
 * Puts the body picture of a league, looked up by number in the game catalog, on the badge's
 * image.
 */
#include "progression/LeagueBadgeController.h"

#include "base/Fields.h"
#include "data/GameCatalog.h"
#include "data/LeagueData.h"
#include "engine/ui/Image.h"

DESCRIBE(LeagueBadgeController, FIELDS(_leagueBadgeBody))

void LeagueBadgeController::UpdateBadge(int league) {
    if (const Ref<LeagueData> data = GameCatalog::Get().FindLeague(league))
        _leagueBadgeBody->SetSprite(data->PictureBody());
}
