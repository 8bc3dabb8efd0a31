/*
 * Parses calibration texts and hands their records to the catalogue's definitions. `File::Inject`
 * calls the function pointer in the file's row of `AllFiles`; that is an instance of `To`, which
 * fetches the receivers from the catalogue, and their type picks a `Deliver` overload. A file for
 * a single asset is one record, while the others map ids to records and are matched against each
 * definition's id.
 */
#include "data/Calibration.h"

#include "base/JsonMapping.h"
#include "base/Log.h"
#include "data/BotData.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "data/LeagueData.h"
#include "data/QuestData.h"
#include "data/items/CharacterData.h"
#include "data/items/ChestData.h"
#include "data/items/ConsumableData.h"
#include "data/items/WeaponData.h"
#include "data/rewards/GameRewardData.h"
#include "data/store/StoreData.h"
#include "data/store/StorePackData.h"
#include "engine/assets/Resources.h"

namespace Calibration {
namespace {

// The whole file is one record, so there is no id to look up and the type name goes unused.
template <class Record> void Deliver(InjectReceiver<Record>& receiver, const Json& contents, std::string_view) {
    receiver.ReceiveData(FromJson<Record>(contents));
}

template <DictionaryInjectReceiver Asset>
void Deliver(const std::vector<Ref<Asset>>& receivers, const Json& contents, std::string_view recordType) {
    // Everything is converted before the first receiver is touched, so an exception here leaves
    // this file's definitions as they were.
    auto records = FromJson<OrderedMap<UniqueId, typename Asset::InfoType>>(contents);
    for (const Ref<Asset>& receiver : receivers) {
        // The record is moved out of the local map, so the receivers need distinct ids.
        if (auto* record = records.Find(receiver->GetUniqueId()))
            receiver->ReceiveData(std::move(*record));
        else
            Log::Error("id {} not found for item: {}", receiver->GetUniqueId(), recordType);
    }
}

template <class Asset>
void Deliver(const GameCatalog::Table<Asset>& receivers, const Json& contents, std::string_view recordType) {
    Deliver(std::vector(receivers.Values().begin(), receivers.Values().end()), contents, recordType);
}

// Fixing the getter as a template argument gives every instance the same plain signature, which
// `File::inject` can point to.
template <auto Receivers> void To(GameCatalog& catalog, const Json& contents, std::string_view recordType) {
    Deliver((catalog.*Receivers)(), contents, recordType);
}

constexpr File AllFiles[] = {
    {"game", "GameInfo", To<&GameCatalog::GetGameData>},
    {"store", "StoreInfo", To<&GameCatalog::GetStoreData>},
    {"weapons", "WeaponInfo", To<&GameCatalog::Weapons>},
    {"consumables", "ConsumableInfo", To<&GameCatalog::Consumables>},
    {"characters", "CharacterInfo", To<&GameCatalog::Characters>},
    {"packs", "PackInfo", To<&GameCatalog::Packs>},
    {"chests", "ChestInfo", To<&GameCatalog::ChestsData>},
    {"leagues", "LeagueInfo", To<&GameCatalog::Leagues>},
    {"prizes", "RewardInfo", To<&GameCatalog::RewardsData>},
    {"bots", "BotInfo", To<&GameCatalog::GetBotData>},
    {"quests", "QuestInfo", To<&GameCatalog::QuestsData>},
};

} // namespace

std::string File::PackagedText() const {
    // Parsed into the catalogue: the text itself need not stay loaded.
    return Engine::Resources::ReadText(ResourceName());
}

void File::Inject(std::string_view text) const {
    inject(GameCatalog::Get(), Json::Parse(text), recordType);
}

std::span<const File> Files() {
    return AllFiles;
}

// An exception from one file stops the loop; the files before it stay injected.
void InjectPackaged() {
    for (const File& file : Files()) file.Inject(file.PackagedText());
}

} // namespace Calibration
