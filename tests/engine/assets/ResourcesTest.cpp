/*
 * Puts a two-entry package built in memory behind AssetStore and reads it through Resources, so
 * lookup and type check are tested without files.
 */
#include "engine/assets/Resources.h"
#include "base/Error.h"
#include "engine/assets/AssetStore.h"
#include "support/TestScope.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

ArchiveEntry AssetEntry(std::string path, std::string type, std::string name) {
    return {.path = std::move(path), .kind = EntryKind::Asset, .type = std::move(type), .name = std::move(name)};
}

} // namespace

TEST(Resources, ReadsAStoredTextByPathOrNameAndRefusesWhatIsNone) {
    const TestScope scope;
    const std::string text = Json::Object({{"text", "{\"weapons\": []}"}}).ToBinary();
    const std::string clip = Json::Object().ToBinary();
    // The clip is there to be found but be of the wrong type, which must differ from not being
    // found.
    AssetStore::UsePackage(Archive::FromBytes(
        Archive::Write("test", {{AssetEntry("calibration/weapons", "Engine.TextAsset", "weapons"), text},
                                {AssetEntry("sounds/click", "Engine.AudioClip", ""), clip}})));

    EXPECT_EQ(Resources::ReadText("weapons"), "{\"weapons\": []}");
    EXPECT_EQ(Resources::ReadText("calibration/weapons"), "{\"weapons\": []}");
    // Gives an empty optional when the read succeeds, so an unexpected success fails the
    // comparison instead of passing unnoticed.
    const auto kindOf = [](std::string_view name) {
        try {
            Resources::ReadText(name);
            return std::optional<ErrorKind>();
        } catch (const Error& error) {
            return std::optional(error.Kind());
        }
    };
    EXPECT_EQ(kindOf("armour"), ErrorKind::KeyNotFound);
    EXPECT_EQ(kindOf("sounds/click"), ErrorKind::InvalidCast);
}
