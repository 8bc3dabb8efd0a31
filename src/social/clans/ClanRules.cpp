/*
 * Answers questions that several clan screens share, from the game data, the signed-in player and
 * this device's preferences. The cooldown is a stored send time that CooldownLeft compares with
 * the present.
 */
#include "social/clans/ClanRules.h"

#include "app/App.h"
#include "data/FlagData.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "data/GameInfo.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Preferences.h"

namespace ClanRules {

const GameInfo::GameClan& Rules() {
    return GameCatalog::Rules().clan;
}

DateTime LastMessageSent() {
    const std::string text = Engine::Preferences::GetText(messageCooldowKey);
    // The minimum date lies so far back that the cooldown counts as over.
    return DateTime::TryParseIso(text).value_or(DateTime::MinValue());
}

void StoreMessageSent(DateTime utc) {
    Engine::Preferences::SetText(messageCooldowKey, utc.ToIso());
    Engine::Preferences::Save();
}

double CooldownLeft(DateTime lastSent, DateTime now) {
    // With a cooldown of 3600 seconds and a message sent 600 seconds ago, 3000 are left; after
    // 4000 seconds the result is -400.
    return Rules().clanMessageCooldown - (now - lastSent).TotalSeconds();
}

std::string CountryName(const std::string& code) {
    for (const Ref<FlagData>& country : App::GetGameData().Countries())
        if (country && country->Code() == code) return country->DisplayName();
    return "";
}

std::string MemberCount(int count) {
    return std::to_string(count) + "/" + std::to_string(Rules().maxMembers);
}

bool InClan() {
    const auto player = App::PrivateUser();
    return player && !player->ClanId().IsEmpty();
}

bool RankAllowsClans() {
    const auto player = App::PrivateUser();
    // Without a player the answer is no.
    return player && player->Rank() >= Rules().minRankToCreateClan;
}

} // namespace ClanRules
