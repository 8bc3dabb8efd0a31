// The battle profile that a match server sends for every player. What is read must be usable, and write back stably.

#include "data/Calibration.h"
#include "data/GameCatalog.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PublicProfile.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using User::PublicProfile;

Bytes Written(const PublicProfile& profile) {
    Engine::NetworkWriter writer;
    PublicProfile::SerializeBattleProfile(writer, profile);
    // Copied out, since the writer ends with this call.
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

void Check(std::span<const uint8_t> bytes) {
    Engine::NetworkReader reader(bytes);
    std::shared_ptr<PublicProfile> profile;
    try {
        profile = PublicProfile::DeserializeBattleProfile(reader);
    } catch (const Engine::MalformedPacket&) {
        // Refusing malformed bytes is a valid outcome; another kind of exception is not caught
        // here and ends the run.
        return;
    }
    // Empty weapon slots pass, but a weapon that was read must have a product of clip size and
    // power above zero.
    for (const auto& weapon : profile->GetAllWeaponsInLoadouts())
        if (weapon && weapon->CurrentAttributes().clipSize * weapon->Power() <= 0) std::abort();
    const Bytes written = Written(*profile);
    Engine::NetworkReader again(written);
    // Compares the second writing with the first, not with the input, so reading may normalise
    // what it was given as long as the result then stays the same.
    if (Written(*PublicProfile::DeserializeBattleProfile(again)) != written) std::abort();
}

/// Chance never finds a known id, so the input is also laid over a profile that has some.
Bytes SoundProfile() {
    Calibration::InjectPackaged();
    const GameCatalog& catalog = GameCatalog::Get();
    PublicProfile profile;
    const auto loadout = profile.loadouts.emplace_back(User::Loadout::CreateEmpty());
    loadout->character = std::make_shared<CharacterDataItem>(catalog.Characters().begin()->second);
    loadout->weapons[0] = std::make_shared<WeaponDataItem>(catalog.Weapons().begin()->second);
    loadout->consumables[0] = std::make_shared<ConsumableDataItem>(catalog.Consumables().begin()->second);
    return Written(profile);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Bytes sound = SoundProfile();
    Check({data, size});
    // A fresh copy for each input, so that damage from one never carries over into the next.
    Bytes damaged = sound;
    // Bytes are taken in pairs, an offset and its new value: 5, 255, 7, 0 sets byte 5 to 255 and
    // byte 7 to 0. An odd last byte is ignored, and offsets reach no further than byte 255.
    for (size_t i = 0; i + 1 < size; i += 2) damaged[data[i] % damaged.size()] = data[i + 1];
    Check(damaged);
    return 0;
}
