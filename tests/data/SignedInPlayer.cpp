/*
 * Builds a ready player for tests by turning a hand-written login answer into a profile through
 * the response type. The constructor fixes the surroundings first, then shares one profile between
 * the fixture and the installed services. Requests to these services finish before they return, so
 * a test can look at the records straight away.
 */
#include "data/SignedInPlayer.h"

#include "base/JsonMapping.h"
#include "data/Calibration.h"
#include "server/api/UserProfileResponse.h"

namespace {

Json Entry(std::string_view key) {
    return Json::Object(
        {{"itemId", Id(key).ToString()}, {"quantity", 1}, {"metadata", Json::Object({{"isOwned", true}})}});
}

} // namespace

Framework::TaskPtrOf<bool> RecordingServices::StartUnlockingChestSlot(int slot) {
    requests.push_back(fmt::format("startunlocking {}", slot));
    return Framework::ActionTaskOf<bool>::Completed(true);
}

PlayerServices::OpeningTask RecordingServices::Open(const char* route, const OnOpened& onOpened) {
    requests.emplace_back(route);
    const auto answer = std::make_shared<HandlerResponses::OpenChestResponse>();
    answer->reward = chestReward;
    // The callback runs before the task is returned, and both get the same answer object. A
    // `chestReward` left unset reaches them as null.
    onOpened(answer);
    return Framework::ActionTaskOf<Answer>::Completed(answer);
}

SignedInPlayer::SignedInPlayer() {
    // The clock, calibration and services are in place before LogIn builds the profile.
    Clock::Freeze(DateTime(2030, 3, 6, 12));
    Calibration::InjectPackaged();
    PlayerServices::Install(services);
    player = services->player = LogIn();
}

SignedInPlayer::~SignedInPlayer() {
    PlayerServices::Install(nullptr);
}

std::shared_ptr<User::PrivateProfile> SignedInPlayer::LogIn() {
    const Json hero = Entry("hero/rockets");
    const Json weapons = Json::Array({Entry("weapon/carbine"), Entry("weapon/pistol")});
    const Json consumables = Json::Array({Entry("consumable/grenade"), Entry("consumable/medkit")});
    Json answer = Json::Parse(R"({
        "player": {"publicId": "00000000-0000-0000-0000-000000000001", "name": "Ana", "level": 0,
                   "softCurrency": 1000, "hardCurrency": 100, "seasonReset": {"currentSeason": {"maxElo": 0}}},
        "chestSlots": {"dailyChest": {}, "freeChest": {}}})");
    answer.Find("player")->Set(
        "loadouts",
        Json::Array({Json::Object({{"character", hero}, {"weapons", weapons}, {"consumables", consumables}})}));
    // Reuses the entries of the loadout, so what it equips is also owned.
    answer.Set("characters", Json::Array({hero}));
    answer.Set("weapons", weapons);
    answer.Set("consumables", consumables);
    return FromJson<HandlerResponses::UserProfileResponse>(answer).CreatePrivateProfile();
}
