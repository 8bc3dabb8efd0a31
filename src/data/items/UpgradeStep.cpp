/*
 * Describes the fields that upgrade steps share, and tells whether the signed-in player's wallet
 * covers a price in soft currency.
 */
#include "data/items/UpgradeStep.h"

#include "base/Fields.h"
#include "data/PlayerServices.h"
#include "data/user/PrivateProfile.h"

DESCRIBE(UpgradeStep, FIELDS(id, level, buyInfo), MARKED("Viewer:UniqueIdViewer", id))

bool Upgrades::PlayerHasSoftCurrency(int amount) {
    const auto player = PlayerServices::Current().SignedInPlayer();
    return player && player->Wallet().HasEnoughSoftCurrency(amount);
}
