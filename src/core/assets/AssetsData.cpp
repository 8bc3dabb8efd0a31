/*
 * Reads the catalogue records and derives the file names under which bundles are stored. A file
 * name carries the hash and checksum, so two versions of a bundle with different hashes get
 * different files. The variant is split off first and put back at the end, where it serves as the
 * extension.
 */
#include "core/assets/AssetsData.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/JsonMapping.h"
#include "engine/assets/Resources.h"

#include <algorithm>

namespace AssetSystem {
namespace {

// "ui", "ab12" and 7 give "ui_ab12_7".
std::string VersionedName(const std::string& name, const std::string& hash, uint32_t crc) {
    return name + "_" + hash + "_" + std::to_string(crc);
}

std::string VariantSuffix(const AssetsData::AssetBundleInfo& bundle) {
    return bundle.hasVariant ? "." + bundle.VariantName() : "";
}

} // namespace

DESCRIBE(AssetsDataId, FIELD_AS(_hash, "_hash"), FIELD_AS(_crc, "_crc"))
DESCRIBE(AssetInfo, FIELDS(name, guid, fileIds))
DESCRIBE(AssetsData::AssetBundleInfo, FIELDS(name, hash, crc, size, hasVariant, isScene, dependenciesIndexes, assets))
DESCRIBE(AssetsData, FIELDS(internalHash, assetBundlesInfos))
DESCRIBE(BuildAssetsData::StreamingBundle, FIELDS(name, hash))
DESCRIBE(BuildAssetsData, FIELDS(streamingAssetBundles))

AssetsDataId AssetsDataId::LoadFromResources() {
    const auto stored = Engine::Resources::Load<Engine::TextAsset>(DefaultName);
    // Without a stored id the result has an empty hash and a checksum of 0.
    return stored ? LoadFromJson(stored->text) : Invalid();
}

AssetsDataId AssetsDataId::LoadFromJson(std::string_view json) {
    return FromJson<AssetsDataId>(Json::Parse(json));
}

void AssetsDataId::SaveToJson(const std::filesystem::path& path) const {
    Files::WriteAtomically(path, ToJson(*this).ToString());
}

std::string AssetsDataId::AssetBundleFileName() const {
    return VersionedName(AssetBundleName, _hash, _crc);
}

std::string AssetsDataId::ToString() const {
    return Format("{0} [Hash={1}, Crc={2}]", "AssetSystem.AssetsDataId", _hash, _crc);
}

std::string AssetsData::AssetBundleInfo::BaseName() const {
    // Cuts at the last dot, so "ui.menu.hd" has the base name "ui.menu" and the variant "hd".
    // Without the flag, dots are part of the name.
    return hasVariant ? name.substr(0, name.rfind('.')) : name;
}

std::string AssetsData::AssetBundleInfo::VariantName() const {
    return hasVariant ? name.substr(name.rfind('.') + 1) : "";
}

std::string AssetsData::AssetBundleInfo::BuiltName() const {
    return BaseName() + VariantSuffix(*this);
}

std::string AssetsData::AssetBundleInfo::FileName() const {
    // For "ui.hd" with hash "ab12" and checksum 7 this is "ui_ab12_7.hd".
    return VersionedName(BaseName(), hash, crc) + VariantSuffix(*this);
}

Ref<BuildAssetsData> BuildAssetsData::LoadFromResources() {
    return Engine::Resources::Load<BuildAssetsData>(DefaultName);
}

// Name and hash must both match: a newer version of a shipped bundle does not count as streaming.
bool BuildAssetsData::IsStreamingAssetBundle(std::string_view name, std::string_view hash) const {
    return std::ranges::any_of(streamingAssetBundles, [&](const StreamingBundle& bundle) {
        return bundle.name == name && bundle.hash == hash;
    });
}

} // namespace AssetSystem
